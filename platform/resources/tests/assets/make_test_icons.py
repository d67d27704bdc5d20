#!/usr/bin/env python3
"""Writes the test module's icons. test_icon.ico holds the three PNG files
beside it (16, 32 and 48 pixels: red, green and blue). test_icon_dib.ico
holds DIB images in the three forms the loader reads, each a square of one
colour whose top left pixel is clear: 16 pixels at 4 bits per pixel with a
palette (red), 24 pixels at 24 bits (blue), both clear through their mask,
and 32 pixels at 32 bits clear through their own alpha (green).

    python3 make_test_icons.py
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "scripts", "icons"))
import icon_png  # noqa: E402

RED, GREEN, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)


def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def dib(side, bits, colour):
    """An icon DIB: header (height counting the mask), palette, colour rows
    and mask rows, bottom-up; the top left pixel is clear."""
    palette = b""
    if bits == 4:
        palette = bytes([0, 0, 0, 0, colour[2], colour[1], colour[0], 0]) + bytes(4 * 14)
    header = struct.pack("<IiiHHIIiiII", 40, side, 2 * side, 1, bits, 0, 0, 0, 0, 16 if bits == 4 else 0, 0)
    rows, mask = b"", b""
    for y in reversed(range(side)):
        row, mask_row = bytearray(), bytearray(stride(side, 1))
        for x in range(side):
            clear = x == 0 and y == 0
            if bits == 4:
                if x % 2 == 0:
                    row.append(0)
                row[-1] |= (0 if clear else 1) << (4 if x % 2 == 0 else 0)
            elif bits == 24:
                row += bytes([colour[2], colour[1], colour[0]])
            else:
                row += bytes([0, 0, 0, 0]) if clear else bytes([colour[2], colour[1], colour[0], 255])
            if clear and bits != 32:
                mask_row[x // 8] |= 0x80 >> (x % 8)
        rows += bytes(row) + bytes(stride(side, bits) - len(row))
        mask += bytes(mask_row)
    return header + palette + rows + mask


def main():
    pngs = []
    for side in (16, 32, 48):
        with open(os.path.join(HERE, "test_icon_%d.png" % side), "rb") as f:
            pngs.append((side, 32, f.read()))
    with open(os.path.join(HERE, "test_icon.ico"), "wb") as out:
        out.write(icon_png.ico(pngs))
    dibs = [(16, 4, dib(16, 4, RED)), (24, 24, dib(24, 24, BLUE)), (32, 32, dib(32, 32, GREEN))]
    with open(os.path.join(HERE, "test_icon_dib.ico"), "wb") as out:
        out.write(icon_png.ico(dibs))


if __name__ == "__main__":
    main()
