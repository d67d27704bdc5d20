#!/usr/bin/env bash
# Builds everything and runs every test: a warnings-as-errors build and its
# tests, an install of that build (the plugin template built against it, a
# device run from it, its Debian package), an AddressSanitizer +
# UndefinedBehaviorSanitizer build and its tests, the ThreadSanitizer build of
# the threading tests, and the 32-bit layout check of the plugin SDK. Ends with one summary line; exits non-zero on any failure.
set -u
cd "$(dirname "$0")/.."
root=$(pwd)
. scripts/build-steps.sh
scripts/install-deps.sh build/install-deps.log || { echo "tests: 0 passed, 1 failed"; exit 1; }

jobs=$(nproc)
passed=0
failed=0
declare -a problems=()

# ctest prints "NN% tests passed, F tests failed out of T".
count_ctest() {
  local log=$1 line total fails
  line=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" "$log" | tail -n 1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    return 1
  fi
  total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
  fails=$(sed -E 's/.* ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + total - fails))
  failed=$((failed + fails))
  [ "$fails" -eq 0 ]
}

# suite NAME BUILD-DIR "CMAKE ARGS" "BUILD TARGETS" "CTEST ARGS"
suite() {
  local name=$1 dir=$2 cmake_args=$3 targets=$4 ctest_args=$5
  echo "== $name"
  # shellcheck disable=SC2086
  if ! ce_configure "$dir" $cmake_args; then
    problems+=("$name: configure failed"); failed=$((failed + 1)); return
  fi
  # shellcheck disable=SC2086
  if ! ce_build "$dir" $targets; then
    problems+=("$name: build failed ($dir.build.log)"); failed=$((failed + 1)); return
  fi
  # shellcheck disable=SC2086
  (cd "$dir" && ctest --output-on-failure -j "$jobs" $ctest_args) >"$dir.test.log" 2>&1
  if ! count_ctest "$dir.test.log"; then
    grep -E "^\s*[0-9]+ - |Failed|\*\*\*" "$dir.test.log" | head -n 40
    problems+=("$name: tests failed ($dir.test.log)")
  fi
  grep -E "tests passed" "$dir.test.log" | tail -n 1
}

mkdir -p build
suite "warnings as errors" build/werror "-DCE_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo" "" ""
echo "== install, the SDK outside the tree, the Debian package"
if bash scripts/test-install.sh build/werror >build/install-test.log 2>&1; then
  passed=$((passed + 1)); tail -n 1 build/install-test.log
else
  failed=$((failed + 1)); tail -n 5 build/install-test.log; problems+=("install test failed (build/install-test.log)")
fi
suite "address + undefined sanitizers" build/asan \
  "-DCE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCE_SANITIZE=address,undefined -DCE_BUILD_BENCH=OFF" "" ""
# The ThreadSanitizer runtime of this compiler needs the classic address-space
# layout; setarch -R gives it without touching the machine's settings.
suite "thread sanitizer (threading tests)" build/tsan \
  "-DCE_WERROR=ON -DCMAKE_BUILD_TYPE=Debug -DCE_SANITIZE=thread -DCE_BUILD_BENCH=OFF" "threading_tests" \
  "-L threading"

if [ -f sdk/layout_check.cpp ]; then
  echo "== 32-bit layout check of the plugin SDK"
  if g++ -m32 -ffreestanding -fsyntax-only -std=c++20 -Wall -Wextra -Werror -Isdk -Iplatform/include \
      sdk/layout_check.cpp; then
    passed=$((passed + 1)); echo "layout check passed"
  else
    failed=$((failed + 1)); problems+=("32-bit layout check failed")
  fi
fi

for p in "${problems[@]+"${problems[@]}"}"; do echo "FAILED: $p"; done
echo "tests: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
