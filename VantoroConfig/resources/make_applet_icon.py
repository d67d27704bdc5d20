#!/usr/bin/env python3
"""Writes the settings applet's icon (resource 100) as an .ico file of PNG
images of 16, 32 and 48 pixels: a dark rounded tile holding three slider
tracks, each with its knob at another place, the middle knob in the accent
colour. Standard library only; the output is deterministic, so the
checked-in file can be compared with a fresh run.

    python3 make_applet_icon.py [output folder]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "icons"))
import icon_png  # noqa: E402

SIZES = (16, 32, 48)
TILE = (0x2B, 0x3A, 0x4F)
TRACK = (0x9A, 0xA8, 0xB8)
KNOB = (0xF4, 0xF4, 0xF4)
ACCENT = (0xFF, 0xA8, 0x30)
# Where each slider's knob sits along its track, from 0 (left) to 1 (right).
KNOBS = (0.25, 0.7, 0.45)


def inside_rounded(x, y, left, top, right, bottom, radius):
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def slider_colour(x, y, size, row):
    """The colour of slider `row` at (x, y), or None where it is not."""
    left, right = size * 0.22, size * 0.78
    centre_y = size * (0.3 + 0.2 * row)
    knob_x = left + (right - left) * KNOBS[row]
    knob_radius = size * 0.085
    if (x - knob_x) ** 2 + (y - centre_y) ** 2 <= knob_radius ** 2:
        return ACCENT if row == 1 else KNOB
    if left <= x < right and abs(y - centre_y) <= max(size * 0.03, 0.5):
        return TRACK
    return None


def colour_at(x, y, size):
    if not inside_rounded(x, y, 0, 0, size, size, size * 0.2):
        return None
    for row in range(3):
        colour = slider_colour(x, y, size, row)
        if colour:
            return colour
    return TILE


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    icon_png.write_ico(os.path.join(folder, "applet_icon.ico"), SIZES, colour_at)


if __name__ == "__main__":
    main()
