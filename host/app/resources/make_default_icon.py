#!/usr/bin/env python3
"""Writes the host's default item icon (resource 102) as an .ico file of PNG
images of 32, 48 and 64 pixels: four rounded tiles in a 2 x 2 grid, light on a transparent
ground so that it reads on the black tile of an item cell. Standard library
only; the output is deterministic, so the checked-in files can be compared
with a fresh run.

    python3 make_default_icon.py [output folder]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "scripts", "icons"))
import icon_png  # noqa: E402

SIZES = (32, 48, 64)
# RGB of the tiles: the first (top left) is the accent.
ACCENT = (0x6C, 0xC4, 0xFF)
TILE = (0xF4, 0xF4, 0xF4)


def rounded_box_contains(x, y, left, top, right, bottom, radius):
    if not (left <= x < right and top <= y < bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def tiles(size):
    """The four tiles as (left, top, right, bottom, radius, colour) in pixels."""
    margin = size * 0.125
    gap = size * 0.0625
    side = (size - 2 * margin - gap) / 2
    radius = side * 0.22
    boxes = []
    for row in range(2):
        for column in range(2):
            left = margin + column * (side + gap)
            top = margin + row * (side + gap)
            colour = ACCENT if (row, column) == (0, 0) else TILE
            boxes.append((left, top, left + side, top + side, radius, colour))
    return boxes


def colour_at(x, y, size):
    """The colour of the first tile holding the point (x, y), or None."""
    for box in tiles(size):
        if rounded_box_contains(x, y, *box[:5]):
            return box[5]
    return None


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    icon_png.write_ico(os.path.join(folder, "default_icon.ico"), SIZES, colour_at)


if __name__ == "__main__":
    main()
