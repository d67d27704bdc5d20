#!/usr/bin/env bash
# Builds everything and runs the main job on the default device: starts the
# device (in a viewer window when a display is present, headless otherwise),
# starts the host program on it and, headless, saves a screenshot.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build/run -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/run -j "$(nproc)"

cedev=build/run/device/cli/cedev
host='\program files\kelvastra\vantoro\vantoro.exe'
mode=--headless
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then mode=--window; fi

"$cedev" start "$mode"
"$cedev" run "$host"
"$cedev" wait-idle
mkdir -p build/run/screens
"$cedev" screenshot build/run/screens/host.png
echo "The host runs on the default device; its screen is in build/run/screens/host.png."
echo "Drive it with $cedev (tap X Y, key down, screenshot FILE, ps, stop); $cedev --help lists every command."
echo "The tab strip's drawing, the content panel and the sample plugins are still to come."
