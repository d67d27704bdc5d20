#!/usr/bin/env bash
# Builds what the device needs (its programs, modules, tools and viewer; not
# the tests or benchmarks) and runs the main job on the default device: starts
# the device (in a viewer window when a display is present, headless
# otherwise), starts the host program on it and, headless, takes a short tour
# of the sample pages with a screenshot of each step. Each stage says one
# line; the tools' full output goes to log files under build/.
set -eu
cd "$(dirname "$0")/.."
. scripts/build-steps.sh
scripts/install-deps.sh build/install-deps.log
echo "configuring build/run"
ce_configure build/run -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCE_BUILD_BENCH=OFF
# cedev depends on everything a device image holds, on the server and on the viewer.
ce_build build/run cedev
echo "starting the device"

cedev=build/run/device/cli/cedev
host='\program files\kelvastra\vantoro\vantoro.exe'
tour=build/run/tour

# A fresh start of the default device at 240 x 320 with what was just built:
# the host, gdiplus.dll, the sample plugins, notes.exe and the sample
# pictures, and the three sample pages in the registry.
"$cedev" stop >/dev/null 2>&1 || true
"$cedev" init >/dev/null
mode=--headless
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then mode=--window; fi
"$cedev" start "$mode" --screen 240x320
"$cedev" reg import plugins/default-items.reg
"$cedev" run "$host"
"$cedev" wait-idle || true

if [ "$mode" = --window ]; then
  echo "The host runs on the default device, in its viewer window."
  echo "Tap a coloured band on the left edge to open a page; $cedev --help lists every command."
  exit 0
fi

# Headless: a short tour of the three pages and of the settings applet, one
# screenshot per step. On the 240 x 320 screen the strip is 16 pixels wide
# and 117 high, at y 88 to 204 (the 294 pixels below the taskbar, less its
# height, halved); its three bands are 39 pixels high. The panel beside it
# has its item row at y 120 to 172. The sheet's page lies at y 26 to 268,
# its tabs below (Items at x 87 to 134), the ok button at the taskbar's right.
rm -rf "$tour"
mkdir -p "$tour"
step=0
shot() {
  step=$((step + 1))
  "$cedev" wait-idle --timeout 5000 >/dev/null || echo "tour: the device was still busy before step $step"
  "$cedev" screenshot "$tour/$(printf '%02d' "$step")-$1.png"
}
shot strip
"$cedev" tap 8 146;                 shot pictures        # the second band: the pictures page
"$cedev" key right;                 shot next-picture
"$cedev" swipe 200 146 40 146 300;  shot flicked
"$cedev" key down;                  shot calendar        # the third band's page
"$cedev" key enter;                 shot next-month      # the panel stays open
"$cedev" key escape;                shot closed
"$cedev" tap 8 107;                 shot programs        # the first band
"$cedev" key enter;                 shot notes           # starts the chosen program
"$cedev" key escape;                shot notes-closed
# On into the settings applet: the programs page starts "Vantoro Settings",
# whose sheet turns the strip to the right edge and to the large size, moves
# the last page up on its Items tab and, closed with "ok", has the host
# reload. A step of several commands lets the device settle after each.
act() { "$cedev" "$@" >/dev/null; "$cedev" wait-idle --timeout 5000 >/dev/null || true; }
# The programs page lists Notes, Settings and Vantoro Settings, by name.
act tap 8 107; act key right; act key right; act key enter
                                    shot settings        # the sheet on Appearance
act tap 163 87; act tap 163 118;    shot right-edge      # Tab Alignment: Right
act tap 163 113; act tap 163 157;   shot large           # Tab Size: Large
act tap 110 281;                    shot items           # the Items tab
act tap 90 80;                      shot last-selected   # the last page, Calendar
act tap 201 48;                     shot moved-up        # Move Up
act tap 219 12;                     shot reloaded        # the taskbar's ok: the host reloads
echo "The tour's screenshots are in $tour; the device still runs with the host."
echo "Drive it with $cedev (tap X Y, key down, swipe, screenshot FILE, ps, stop); $cedev --help lists every command."
