"""What the icon scripts share: a supersampled rendering of a colour function
into 8-bit RGBA rows, the PNG file around them, and the .ico file that holds
an icon's sizes for a resource script's ICON statement. Standard library only and
deterministic, so checked-in icons can be compared with a fresh run."""
import os
import struct
import zlib

SUPERSAMPLE = 4


def render(size, colour_at):
    """colour_at(x, y, size) gives the RGB of a point in pixels, or None where
    the icon is clear; each pixel averages SUPERSAMPLE x SUPERSAMPLE points."""
    rows = []
    step = 1.0 / SUPERSAMPLE
    for y in range(size):
        row = bytearray([0])  # filter type: none
        for x in range(size):
            sums = [0, 0, 0]
            covered = 0
            for sy in range(SUPERSAMPLE):
                for sx in range(SUPERSAMPLE):
                    colour = colour_at(x + (sx + 0.5) * step, y + (sy + 0.5) * step, size)
                    if colour is None:
                        continue
                    covered += 1
                    for i in range(3):
                        sums[i] += colour[i]
            if covered == 0:
                row += bytes(4)
                continue
            alpha = round(255 * covered / SUPERSAMPLE ** 2)
            row += bytes([sums[0] // covered, sums[1] // covered, sums[2] // covered, alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(size, colour_at):
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(render(size, colour_at), 9)) + chunk(b"IEND", b""))


def ico(images):
    """An .ico file of the images, each (side, bits per pixel, bytes) with the
    bytes a PNG file or an icon DIB: ICONDIR, one ICONDIRENTRY per image,
    then the images."""
    header = struct.pack("<HHH", 0, 1, len(images))
    offset = len(header) + 16 * len(images)
    entries, data = b"", b""
    for side, bits, image in images:
        entries += struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, bits, len(image), offset + len(data))
        data += image
    return header + entries + data


def write_ico(path, sizes, colour_at):
    """Writes one .ico file with a PNG image of each size."""
    with open(path, "wb") as out:
        out.write(ico([(size, 32, png(size, colour_at)) for size in sizes]))
