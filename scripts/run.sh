#!/usr/bin/env bash
# Builds everything and runs the main job on the default device.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/run -j "$(nproc)"
if [ -x build/run/device/cedev ]; then
  exec build/run/device/cedev start
fi
echo "Built the platform layer (build/run/platform/libce.so)."
echo "The device server and the host program are not built yet: there is no device to start."
