#!/usr/bin/env bash
# What a plugin author and a user do with an install, tried on a build tree
# (the first argument, already built): install it into a temporary prefix,
# build the plugin template against that prefix alone (through its CMake
# package and, separately, through pkg-config), start a device with the
# installed cedev, put the template on it and see the host load it; then make
# the Debian package and check that it holds exactly what the install holds.
# Prints one line per stage; exits non-zero at the first failure, saying why.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
prefix=$work/prefix
export CEDEV_DEVICE=$work/device
cedev=$prefix/bin/cedev

cleanup() {
  "$cedev" stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

echo "installing into a temporary prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install failed ($(tail -n 3 "$work/install.log"))"
sed "s|^$prefix/||" "$build/install_manifest.txt" | sort >"$work/manifest.txt"
for f in bin/cedev bin/cedevd bin/cedev-view lib/libce.so include/ce/ce.h include/vantoro/VantoroPlugin.h \
    lib/pkgconfig/libce.pc lib/pkgconfig/vantoro-sdk.pc lib/cmake/VantoroSdk/VantoroSdkConfig.cmake \
    share/vantoro/cedev-install.txt; do
  [ -e "$prefix/$f" ] || fail "the install lacks $f"
done
if find "$prefix" -name '*test*' -o -name '*bench*' -o -name '*probe*' | grep -q .; then
  fail "the install holds test files: $(find "$prefix" -name '*test*' -o -name '*bench*' -o -name '*probe*')"
fi

echo "building the plugin template against the prefix (CMake package)"
cmake -S examples/plugin-template -B "$work/template-cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF "-DCMAKE_CXX_FLAGS=-Wall -Wextra -Werror" >"$work/template.log" 2>&1 &&
  cmake --build "$work/template-cmake" >>"$work/template.log" 2>&1 ||
  fail "the template does not build through find_package ($work/template.log: $(tail -n 5 "$work/template.log"))"
[ -f "$work/template-cmake/template.dll" ] || fail "the CMake build made no template.dll"

echo "building the plugin template against the prefix (pkg-config)"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
pc() { pkg-config "$@" || fail "pkg-config $* failed"; }
out=$work/template-pc
mkdir -p "$out"
# shellcheck disable=SC2046
$(pc --variable=windres libce) $(pc --variable=windresflags libce) --include-dir=examples/plugin-template \
  -i examples/plugin-template/template.rc -o "$out/template.res" || fail "windres failed on template.rc"
cmake -DINPUT="$out/template.res" -DOUTPUT="$out/template.res.cpp" -DSCRIPT=template.rc \
  -P "$(pc --variable=embedresources libce)" >/dev/null || fail "embedding the resources failed"
# shellcheck disable=SC2046
g++ -shared -fPIC -fvisibility=hidden -Wall -Wextra -Werror -Iexamples/plugin-template \
  examples/plugin-template/template.cpp "$out/template.res.cpp" $(pc --cflags --libs vantoro-sdk) \
  -o "$out/template.dll" || fail "the template does not compile through pkg-config"

echo "starting a device with the installed cedev"
"$cedev" init >/dev/null || fail "cedev init failed"
"$cedev" start --headless >/dev/null || fail "cedev start failed"
plugins=$CEDEV_DEVICE/fs/$(pc --variable=pluginsfsdir vantoro-sdk)
cp "$out/template.dll" "$plugins/template.dll"
cat >"$work/template.reg" <<'EOF'
REGEDIT4

[HKEY_CURRENT_USER\ControlPanel\Vantoro\Items\0]
"Name"="Template"
"Assembly"="template.dll"
"PluginId"=dword:00000000
"Color"=dword:000080ff

[HKEY_CURRENT_USER\ControlPanel\Vantoro\Items\0\Data]
EOF
"$cedev" reg import "$work/template.reg" >/dev/null || fail "cedev reg import failed"
host=$("$cedev" run '\program files\kelvastra\vantoro\vantoro.exe') || fail "the host did not start"
"$cedev" wait-idle >/dev/null || fail "the device did not become idle"
# The host is a process of this machine: what it has mapped is what it loaded.
maps=$(cat "/proc/$host/maps" 2>/dev/null) || fail "the host (pid $host) is not running"
grep -q "$plugins/template.dll" <<<"$maps" || fail "the host did not load template.dll"
grep -q "$prefix/lib/libce.so" <<<"$maps" || fail "the host does not run on the installed libce"
"$cedev" stop >/dev/null

echo "making the Debian package"
(cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 || fail "cpack failed ($work/cpack.log: $(tail -n 5 "$work/cpack.log"))"
deb=$(ls "$work"/package/*.deb)
dpkg-deb --field "$deb" Depends | grep -q libsqlite3 || fail "the package does not depend on libsqlite3: $(dpkg-deb --field "$deb" Depends)"
# The same files as the install, under /usr.
dpkg-deb --contents "$deb" | awk '$1 !~ /^d/' | sed 's|^.* \./usr/||' | sort >"$work/package.txt"
diff -u "$work/manifest.txt" "$work/package.txt" >"$work/contents.diff" ||
  fail "the package and the install differ: $(cat "$work/contents.diff")"
echo "install test passed: $(wc -l <"$work/manifest.txt") files installed and packaged"
