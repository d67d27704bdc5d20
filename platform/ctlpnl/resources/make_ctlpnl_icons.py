#!/usr/bin/env python3
"""Writes the two icons of the Settings program as .ico files of PNG images
of 16, 32 and 48 pixels: settings_icon.ico (resource 100), a steel-blue
toothed wheel around a clear hub, the program's own icon and the one shown
for an applet that brings none; unusable_icon.ico (resource 101), a grey
tile crossed by a red bar, for a module the program cannot use. Standard
library only; the output is deterministic, so the checked-in files can be
compared with a fresh run.

    python3 make_ctlpnl_icons.py [output folder]
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts", "icons"))
import icon_png  # noqa: E402

SIZES = (16, 32, 48)
WHEEL = (0x3C, 0x6E, 0xA8)
RIM = (0x24, 0x46, 0x70)
TILE = (0xB4, 0xB4, 0xB4)
EDGE = (0x78, 0x78, 0x78)
BAR = (0xD0, 0x30, 0x30)
TEETH = 8


def wheel_at(x, y, size):
    """A wheel of TEETH teeth: the body out to 0.34 of the size, the teeth
    to 0.46, the hub clear within 0.14."""
    cx = cy = size / 2.0
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy) / size
    if r < 0.14:
        return None
    angle = (math.atan2(dy, dx) / (2 * math.pi)) * TEETH % 1.0
    reach = 0.46 if angle < 0.5 else 0.34
    if r >= reach:
        return None
    return RIM if r >= reach - 0.05 or r < 0.19 else WHEEL


def unusable_at(x, y, size):
    """A grey tile with a red bar from its top left to its bottom right."""
    left, right = size * 0.12, size * 0.88
    if not (left <= x < right and left <= y < right):
        return None
    edge = size / 24.0
    if abs((x - left) - (y - left)) < size * 0.09:
        return BAR
    if x < left + edge or x >= right - edge or y < left + edge or y >= right - edge:
        return EDGE
    return TILE


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    icon_png.write_ico(os.path.join(folder, "settings_icon.ico"), SIZES, wheel_at)
    icon_png.write_ico(os.path.join(folder, "unusable_icon.ico"), SIZES, unusable_at)


if __name__ == "__main__":
    main()
