#!/usr/bin/env python3
"""Writes the icon of notes.exe (resource 101) as an .ico file of PNG images
of 32, 48 and 64 pixels: a pale yellow note pad with a few ruled lines and
its top right corner folded down, on a transparent ground. Standard library only; the
output is deterministic, so the checked-in files can be compared with a
fresh run.

    python3 make_notes_icon.py [output folder]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "scripts", "icons"))
import icon_png  # noqa: E402

SIZES = (32, 48, 64)
PAGE = (0xFF, 0xF3, 0xA6)
FOLD = (0xE0, 0xC8, 0x5A)
RULE = (0x7A, 0x9C, 0xC6)
EDGE = (0xB8, 0x96, 0x2E)


def colour_at(x, y, size):
    """The colour of the point (x, y) in pixels, or None outside the pad."""
    left, right = size * 0.19, size * 0.81
    top, bottom = size * 0.09, size * 0.91
    fold = size * 0.22
    edge = size / 32.0
    if not (left <= x < right and top <= y < bottom):
        return None
    # The folded corner: the triangle beyond the diagonal is gone, the one
    # before it is the back of the page.
    into_corner = (x - (right - fold)) + (top + fold - y)
    if into_corner > fold:
        return None
    if x >= right - fold and y < top + fold:
        return FOLD if into_corner >= fold - edge * 1.5 or x - (right - fold) > top + fold - y else PAGE
    if x < left + edge or x >= right - edge or y < top + edge or y >= bottom - edge:
        return EDGE
    for line in range(4):
        ruled = top + size * (0.38 + 0.13 * line)
        if ruled <= y < ruled + edge and left + size * 0.1 <= x < right - size * 0.1:
            return RULE
    return PAGE


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    icon_png.write_ico(os.path.join(folder, "notes_icon.ico"), SIZES, colour_at)


if __name__ == "__main__":
    main()
