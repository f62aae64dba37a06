#!/usr/bin/env python3
"""Draws the driver installer's icon (icon resource 128 of pardrvinst.exe).

    tools/art/make_pardrvinst_icon.py [output file]   (default: src/pardrvinst/res/pardrvinst.ico)

A parallel-port plug (a grey 25-pin shell with yellow pins) with a driver
chip on its cable, at 32x32 and 16x16 in the 16 standard colours, so every
Windows shows it the same. Standard library only; every run draws the same
file.
"""

import os
import struct
import sys

# The 16 standard VGA colours, in their usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
    (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
    (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, NAVY, GREY, SILVER, YELLOW, BLUE, WHITE = 0, 4, 8, 7, 11, 12, 15
CLEAR = None


# Where things go on each size, in whole pixels: the chip's outline box,
# its legs' columns, the plug's top and bottom rows and how far its sides
# slope in, and the pin rows (row, first column, count).
LAYOUT = {
    32: dict(chip=(8, 1, 24, 11), legs=(10, 13, 16, 19, 22), plug=(14, 28, 4),
             pins=((18, 3, 13), (23, 4, 12))),
    16: dict(chip=(4, 1, 12, 6), legs=(5, 8, 10), plug=(8, 15, 2), pins=((10, 2, 6), (12, 3, 5))),
}


def draw(size):
    """Rows of palette indices (CLEAR: transparent), top row first."""
    lay = LAYOUT[size]
    px = [[CLEAR] * size for _ in range(size)]

    def rect(x0, y0, x1, y1, colour):  # x1, y1 excluded
        for y in range(y0, y1):
            for x in range(x0, x1):
                px[y][x] = colour

    cx0, cy0, cx1, cy1 = lay["chip"]
    top, bottom, slope = lay["plug"]
    # The cable from the chip down into the plug.
    mid = size // 2
    rect(mid - 1, cy1, mid + 1, top, BLACK)
    # The driver chip: a blue body in a dark outline, silver legs, a white notch.
    rect(cx0, cy0, cx1, cy1, NAVY)
    rect(cx0 + 1, cy0 + 1, cx1 - 1, cy1 - 1, BLUE)
    rect(cx0 + 1, cy0 + 1, cx0 + 1 + size // 16, cy0 + 1 + size // 16, WHITE)
    for x in lay["legs"]:
        px[cy0 - 1][x] = SILVER
        px[cy1][x] = SILVER
    # The plug: a shell narrowing downwards, outlined in black, lit on top.
    for y in range(top, bottom):
        inset = (y - top) * slope // (bottom - top - 1)
        x0, x1 = inset, size - inset
        for x in range(x0, x1):
            edge = x in (x0, x1 - 1) or y in (top, bottom - 1)
            px[y][x] = BLACK if edge else (SILVER if y <= top + size // 16 else GREY)
    # Pins one pixel apart: 13 above and 12 below on the full-size icon.
    for y, first, count in lay["pins"]:
        for i in range(count):
            rect(first + 2 * i, y, first + 2 * i + 1, y + size // 16 + 1, YELLOW)
    return px


def bitmap(px):
    """BITMAPINFOHEADER, palette, 4-bit colours and the 1-bit mask."""
    size = len(px)
    xor_stride = ((size * 4 + 31) // 32) * 4
    and_stride = ((size + 31) // 32) * 4
    xor = bytearray()
    mask = bytearray()
    for row in reversed(px):  # bottom-up
        line = bytearray(xor_stride)
        bits = bytearray(and_stride)
        for x, c in enumerate(row):
            value = 0 if c is CLEAR else c
            line[x // 2] |= value << (4 if x % 2 == 0 else 0)
            if c is CLEAR:
                bits[x // 8] |= 0x80 >> (x % 8)
        xor += line
        mask += bits
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(mask), 0, 0, 16, 0)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    return header + palette + bytes(xor) + bytes(mask)


def icon(sizes=(32, 16)):
    images = [bitmap(draw(n)) for n in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for n, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", n, n, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    return out + b"".join(images)


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src", "pardrvinst", "res",
                                                                 "pardrvinst.ico")
    with open(target, "wb") as f:
        f.write(icon())
    print(target)


if __name__ == "__main__":
    main()
