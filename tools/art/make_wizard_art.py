#!/usr/bin/env python3
"""Draws the wizard's pictures, the Finish page's icon and the uninstaller's icon.

    tools/art/make_wizard_art.py [output directory]   (default: src/resources/art)

Each page picture is a circuit board with the kit's controller chip on it,
the board in a colour of its own per page, as a 16-colour bitmap
(page<N>.bmp for bitmap resource N). The icon (finish.ico, resource 642)
is the same chip with a tick over it; the uninstaller's icon
(uninstall.ico, PAVORMV.EXE's first icon) is the chip with a red "remove"
sign. Standard library only; every run draws the same files, so redrawing
changes only what the script changed.
"""

import os
import struct
import sys

PAGE_SIZE = (120, 200)
PROMPT_SIZE = (64, 80)

# Board colour of each picture, by resource id.
BOARD = {
    1: (24, 120, 72),    # Presentation
    2: (36, 84, 150),    # License Agreement
    3: (20, 120, 128),   # Readme Information
    4: (110, 112, 40),
    5: (104, 60, 140),   # Type of Setup
    6: (60, 72, 150),    # User Information
    7: (140, 52, 60),    # Destination Location
    8: (170, 96, 30),    # Setup Settings
    9: (70, 90, 110),
    10: (120, 80, 50),
    11: (30, 60, 110),
    12: (40, 130, 40),   # Finish
    13: (30, 110, 150),
    15: (96, 100, 108),  # setup-path prompt
}

# Palette slots.
BLACK, WHITE, BG0, BG1, BG2, BOARD_DARK, BOARD_MID, BOARD_LIGHT = range(8)
COPPER, PAD, CHIP, CHIP_LIGHT, PIN, PIN_DARK, LABEL, ACCENT = range(8, 16)

BAYER4 = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def palette(board):
    white = (255, 255, 255)
    return [
        (0, 0, 0), white,
        mix(board, white, 0.88), mix(board, white, 0.74), mix(board, white, 0.58),
        mix(board, (0, 0, 0), 0.45), board, mix(board, white, 0.35),
        (206, 160, 64), (240, 210, 116),
        (38, 40, 48), (84, 88, 102), (200, 204, 212), (118, 122, 132), (226, 228, 234),
        mix(board, (255, 220, 120), 0.7),
    ]


class Canvas:
    def __init__(self, w, h, fill=0):
        self.w, self.h = w, h
        self.px = [[fill] * w for _ in range(h)]

    def put(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def rect(self, x, y, w, h, c):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, c)

    def disc(self, cx, cy, r, c):
        for yy in range(cy - r, cy + r + 1):
            for xx in range(cx - r, cx + r + 1):
                if (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r + r:
                    self.put(xx, yy, c)

    def line(self, points, c, width=1):
        """A polyline of horizontal, vertical and 45-degree segments."""
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            n = max(abs(x1 - x0), abs(y1 - y0))
            for i in range(n + 1):
                x = x0 + (x1 - x0) * i // max(n, 1)
                y = y0 + (y1 - y0) * i // max(n, 1)
                self.rect(x, y, width, width, c)


# A 3x5 font for the chip's marking.
GLYPHS = {
    "P": ["111", "101", "111", "100", "100"],
    "A": ["010", "101", "111", "101", "101"],
    "V": ["101", "101", "101", "101", "010"],
    "O": ["111", "101", "101", "101", "111"],
    "6": ["111", "100", "111", "101", "111"],
    "1": ["010", "110", "010", "010", "111"],
    ".": ["000", "000", "000", "000", "010"],
}


def text(cv, x, y, s, c):
    for ch in s:
        for dy, row in enumerate(GLYPHS[ch]):
            for dx, bit in enumerate(row):
                if bit == "1":
                    cv.put(x + dx, y + dy, c)
        x += 4


def background(cv):
    # A soft vertical ramp over three tints, ordered-dithered.
    for y in range(cv.h):
        t = y / max(cv.h - 1, 1) * 2
        lo = BG0 if t < 1 else BG1
        hi = BG1 if t < 1 else BG2
        frac = t if t < 1 else t - 1
        for x in range(cv.w):
            cv.px[y][x] = hi if frac * 16 > BAYER4[y % 4][x % 4] + 0.5 else lo


def chip(cv, x, y, size, pins, marking=True):
    """A square flat package with `pins` leads on every side."""
    pitch = (size - 4) // pins
    first = x + (size - pitch * (pins - 1)) // 2 - 1
    for i in range(pins):
        p = first + i * pitch
        q = y + (size - pitch * (pins - 1)) // 2 - 1 + i * pitch
        cv.rect(p, y - 4, 2, 4, PIN)            # top
        cv.rect(p, y + size, 2, 4, PIN_DARK)    # bottom
        cv.rect(x - 4, q, 4, 2, PIN)            # left
        cv.rect(x + size, q, 4, 2, PIN_DARK)    # right
    cv.rect(x, y, size, size, CHIP)
    cv.rect(x, y, size, 1, CHIP_LIGHT)
    cv.rect(x, y, 1, size, CHIP_LIGHT)
    cv.disc(x + 5, y + 5, 1, CHIP_LIGHT)
    if marking:
        text(cv, x + size // 2 - 7, y + size // 2 - 6, "PAVO", LABEL)
        text(cv, x + size // 2 - 5, y + size // 2 + 2, "6.1", LABEL)
    return first, pitch


def page_picture(board):
    w, h = PAGE_SIZE
    cv = Canvas(w, h)
    background(cv)
    bx, by, bw, bh = 8, 18, 104, 164
    # Board with a bevel and cut corners; its shadow falls to the lower right.
    cv.rect(bx + 3, by + 3, bw, bh, BG2)
    cv.rect(bx, by, bw, bh, BOARD_MID)
    cv.rect(bx, by, bw, 1, BOARD_LIGHT)
    cv.rect(bx, by, 1, bh, BOARD_LIGHT)
    cv.rect(bx, by + bh - 1, bw, 1, BOARD_DARK)
    cv.rect(bx + bw - 1, by, 1, bh, BOARD_DARK)
    for cx, cy in ((bx, by), (bx + bw - 1, by), (bx, by + bh - 1), (bx + bw - 1, by + bh - 1)):
        cv.put(cx, cy, BG0 if cy == by else BG2)
    for cx, cy in ((bx + 7, by + 7), (bx + bw - 8, by + 7), (bx + 7, by + bh - 22), (bx + bw - 8, by + bh - 22)):
        cv.disc(cx, cy, 3, PAD)
        cv.disc(cx, cy, 1, BG1)

    # Edge connector along the bottom of the board.
    for i in range(12):
        cv.rect(bx + 10 + i * 7, by + bh - 12, 4, 10, PAD)

    cx, cy, size, pins = 36, 72, 48, 8
    # Traces first, so the chip's leads lie over them.
    pitch = (size - 4) // pins
    first = cx + (size - pitch * (pins - 1)) // 2 - 1
    for i in range(pins):
        p = first + i * pitch
        q = cy + (size - pitch * (pins - 1)) // 2 - 1 + i * pitch
        # up to a row of vias
        top = by + 18 + (i % 2) * 8
        cv.line([(p, cy - 4), (p, top)], COPPER)
        cv.disc(p, top, 1, PAD)
        # down to the edge connector, fanning out
        target = bx + 11 + i * 7 * 11 // (pins - 1)
        mid = cy + size + 10 + abs(target - p) // 3
        cv.line([(p, cy + size + 3), (p, mid - abs(target - p)), (target, mid), (target, by + bh - 13)], COPPER)
        # sideways to the board's edges
        cv.line([(cx - 4, q), (bx + 12 + (i % 2) * 5, q)], COPPER)
        cv.disc(bx + 12 + (i % 2) * 5, q, 1, PAD)
        cv.line([(cx + size + 3, q), (bx + bw - 13 - (i % 2) * 5, q)], COPPER)
        cv.disc(bx + bw - 13 - (i % 2) * 5, q, 1, PAD)
    chip(cv, cx, cy, size, pins)

    # A crystal and two small parts near the top.
    cv.rect(bx + 18, by + 40, 14, 6, PIN)
    cv.rect(bx + 18, by + 40, 14, 1, WHITE)
    cv.rect(bx + 66, by + 38, 10, 4, ACCENT)
    cv.rect(bx + 66, by + 38, 2, 4, PIN_DARK)
    cv.rect(bx + 74, by + 38, 2, 4, PIN_DARK)
    cv.rect(bx + 80, by + 45, 4, 8, CHIP)
    # The kit's name under the board.
    text(cv, 44, by + bh + 8, "PAVO", BOARD_DARK)
    text(cv, 62, by + bh + 8, "6.1", BOARD_DARK)
    return cv


def prompt_picture(board):
    w, h = PROMPT_SIZE
    cv = Canvas(w, h)
    background(cv)
    # A diskette: the medium the prompt asks for.
    x, y, s = 8, 14, 48
    cv.rect(x, y, s, s, BOARD_MID)
    cv.rect(x, y, s, 1, BOARD_LIGHT)
    cv.rect(x, y, 1, s, BOARD_LIGHT)
    cv.rect(x, y + s - 1, s, 1, BOARD_DARK)
    cv.rect(x + s - 1, y, 1, s, BOARD_DARK)
    cv.rect(x + 12, y, 24, 14, PIN)
    cv.rect(x + 28, y + 2, 5, 10, PIN_DARK)
    cv.rect(x + 7, y + 22, 34, 26, LABEL)
    for i in range(4):
        cv.rect(x + 10, y + 27 + i * 5, 28, 1, BG2)
    text(cv, x + 12, y + 52 - 30, "PAVO", BOARD_DARK)
    return cv


def write_bmp(path, cv, pal):
    """A 4-bit bottom-up BMP with a 16-entry palette."""
    stride = ((cv.w + 1) // 2 + 3) & ~3
    rows = []
    for y in range(cv.h - 1, -1, -1):
        row = bytearray()
        line = cv.px[y] + [0]
        for x in range(0, cv.w, 2):
            row.append((line[x] << 4) | line[x + 1])
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in pal)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, cv.w, cv.h, 1, 4, 0, len(pixels), 2835, 2835, 16, 16)
    with open(path, "wb") as f:
        f.write(header + info + colours + pixels)


def icon_image(size):
    """The chip with a green tick, on a transparent ground: (canvas, mask)."""
    cv = Canvas(size, size, fill=BLACK)
    mask = [[1] * size for _ in range(size)]
    inner = size * 5 // 8
    off = (size - inner) // 2
    chip(cv, off, off, inner, 4 if size >= 32 else 3, marking=False)
    for y in range(size):
        for x in range(size):
            if cv.px[y][x] != BLACK:
                mask[y][x] = 0
    # The tick, drawn thick, from lower left to upper right.
    s = size / 32
    pts = [(int(7 * s), int(17 * s)), (int(13 * s), int(23 * s)), (int(26 * s), int(8 * s))]
    width = max(2, int(3 * s))
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        n = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(n + 1):
            x = x0 + (x1 - x0) * i // n
            y = y0 + (y1 - y0) * i // n
            for dy in range(-1, width):
                for dx in range(-1, width):
                    c = ACCENT if (dx < 0 or dy < 0 or dx == width - 1 or dy == width - 1) else BOARD_MID
                    xx, yy = x + dx, y + dy
                    if 0 <= xx < size and 0 <= yy < size:
                        if c == BOARD_MID or mask[yy][xx]:
                            cv.px[yy][xx] = c
                            mask[yy][xx] = 0
    return cv, mask


def remove_icon_image(size):
    """The chip with a red disc and a white bar at its lower right: (canvas, mask)."""
    cv = Canvas(size, size, fill=BLACK)
    mask = [[1] * size for _ in range(size)]
    inner = size * 5 // 8
    off = (size - inner) // 2 - size // 16
    chip(cv, off, off, inner, 4 if size >= 32 else 3, marking=False)
    r = size * 9 // 32
    cx = cy = size - r - 1
    for y in range(size):
        for x in range(size):
            d = (x - cx) ** 2 + (y - cy) ** 2
            if d <= r * r + r:
                cv.px[y][x] = BOARD_DARK if d > (r - 1) ** 2 + (r - 1) else BOARD_MID
    bar = max(2, size // 10)
    cv.rect(cx - r + max(2, size // 10), cy - bar // 2, 2 * (r - max(2, size // 10)) + 1, bar, WHITE)
    for y in range(size):
        for x in range(size):
            if cv.px[y][x] != BLACK:
                mask[y][x] = 0
    return cv, mask


def write_ico(path, sizes, pal, image=icon_image):
    images = []
    for size in sizes:
        cv, mask = image(size)
        xor = bytearray()
        for y in range(size - 1, -1, -1):
            row = bytearray()
            for x in range(0, size, 2):
                row.append((cv.px[y][x] << 4) | cv.px[y][x + 1])
            row += b"\0" * ((-len(row)) % 4)
            xor += row
        andm = bytearray()
        for y in range(size - 1, -1, -1):
            row = bytearray()
            for x in range(0, size, 8):
                byte = 0
                for b in range(8):
                    byte = (byte << 1) | mask[y][x + b]
                row.append(byte)
            row += b"\0" * ((-len(row)) % 4)
            andm += row
        colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in pal)
        info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
        images.append((size, info + colours + bytes(xor) + bytes(andm)))
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in images:
        out += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(data for _, data in images))


def main():
    root = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "src", "resources", "art")
    os.makedirs(out, exist_ok=True)
    for rid, board in BOARD.items():
        cv = prompt_picture(board) if rid == 15 else page_picture(board)
        write_bmp(os.path.join(out, "page%d.bmp" % rid), cv, palette(board))
    write_ico(os.path.join(out, "finish.ico"), (32, 16), palette(BOARD[12]))
    write_ico(os.path.join(out, "uninstall.ico"), (32, 16), palette((190, 36, 36)), remove_icon_image)


if __name__ == "__main__":
    main()
