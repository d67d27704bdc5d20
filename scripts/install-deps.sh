#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the device need.
# Safe to run again: it asks apt only for what is missing. apt's own output
# goes to a log file (the first argument, else build/install-deps.log), so a
# first run says one line instead of pages.
set -eu
cd "$(dirname "$0")/.."
log=${1:-build/install-deps.log}

packages=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev sqlite3 nlohmann-json3-dev
  libcairo2-dev libpixman-1-dev libfreetype-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation libpng-dev
  libsdl2-dev xvfb libxtst-dev
  gcc-multilib g++-multilib
  binutils-mingw-w64-x86-64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

mkdir -p "$(dirname "$log")"
echo "installing packages: ${missing[*]} (apt's output: $log)"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
if ! { "${sudo_cmd[@]}" apt-get update -qq &&
       DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"; } >"$log" 2>&1; then
  echo "installing packages failed; the last lines of $log:" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
