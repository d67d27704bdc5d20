#!/usr/bin/env python3
"""Writes the host's default item icon (resource 102) as PNG files of 32, 48
and 64 pixels: four rounded tiles in a 2 x 2 grid, light on a transparent
ground so that it reads on the black tile of an item cell. Standard library
only; the output is deterministic, so the checked-in files can be compared
with a fresh run.

    python3 make_default_icon.py [output folder]
"""
import os
import struct
import sys
import zlib

SIZES = (32, 48, 64)
SUPERSAMPLE = 4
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


def render(size):
    boxes = tiles(size)
    rows = []
    step = 1.0 / SUPERSAMPLE
    for y in range(size):
        row = bytearray([0])  # filter type: none
        for x in range(size):
            hits = [0, 0, 0, 0]
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    px = x + (sx + 0.5) * step
                    py = y + (sy + 0.5) * step
                    for box in boxes:
                        if rounded_box_contains(px, py, *box[:5]):
                            hits[0] += box[5][0]
                            hits[1] += box[5][1]
                            hits[2] += box[5][2]
                            hits[3] += 1
                            break
            covered = hits[3]
            if covered == 0:
                row += bytes(4)
                continue
            alpha = round(255 * covered / SUPERSAMPLE ** 2)
            row += bytes([hits[0] // covered, hits[1] // covered, hits[2] // covered, alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size):
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(render(size), 9))
            + chunk(b"IEND", b""))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for size in SIZES:
        with open(os.path.join(folder, "default_icon_%d.png" % size), "wb") as out:
            out.write(png(size))


if __name__ == "__main__":
    main()
