"""A small real AVI for the progress window's animation control: 8-bit
palette frames, uncompressed (BI_RGB), which the animation control plays.

The picture: a chip whose pins light up one after another, copied to the
destination a byte at a time, the way the setup installs the kit."""

import struct

WIDTH, HEIGHT, FRAMES, FPS = 160, 40, 12, 8

# Palette: 0 face grey (drawn transparent: it is the first pixel), 1 black,
# 2 chip dark grey, 3 pin silver, 4 lit pin gold, 5 white, 6 blue trail.
PALETTE = [(0xC0, 0xC0, 0xC0), (0, 0, 0), (0x40, 0x40, 0x48), (0xA8, 0xA8, 0xB0),
           (0xF0, 0xC0, 0x20), (0xFF, 0xFF, 0xFF), (0x30, 0x60, 0xD0)]


def _frame(n):
    px = [[0] * WIDTH for _ in range(HEIGHT)]

    def rect(x0, y0, x1, y1, c):
        for y in range(max(0, y0), min(HEIGHT, y1)):
            for x in range(max(0, x0), min(WIDTH, x1)):
                px[y][x] = c

    # The chip and its eight pins a side.
    rect(20, 10, 60, 30, 2)
    rect(22, 12, 26, 16, 5)
    for i in range(8):
        x = 22 + i * 5
        lit = i == n % 8
        rect(x, 5, x + 2, 10, 4 if lit else 3)
        rect(x, 30, x + 2, 35, 4 if lit else 3)
    # A byte travelling to the destination, with its trail.
    travel = 64 + (n * 80) // FRAMES
    rect(64, 19, travel, 21, 6)
    rect(travel, 16, travel + 6, 24, 4)
    # The destination: a folder.
    rect(146, 14, 156, 30, 4)
    rect(146, 12, 151, 14, 4)
    rect(146, 14, 156, 15, 1)
    # Rows bottom-up, each padded to four bytes (WIDTH already is).
    return b"".join(bytes(row) for row in reversed(px))


def _chunk(fourcc, data):
    pad = b"\0" if len(data) % 2 else b""
    return fourcc + struct.pack("<I", len(data)) + data + pad


def _list(kind, body):
    return _chunk(b"LIST", kind + body)


def make_avi(path):
    frame_size = WIDTH * HEIGHT
    avih = struct.pack("<IIIIIIIIIIIIII", 1000000 // FPS, frame_size * FPS, 0, 0x10,  # HASINDEX
                       FRAMES, 0, 1, frame_size, WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = (b"vids" + b"\0\0\0\0" + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, FPS, 0, FRAMES,
                                               frame_size, 0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT))
    bih = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, frame_size, 0, 0,
                      len(PALETTE), len(PALETTE))
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    hdrl = _list(b"hdrl", _chunk(b"avih", avih) +
                 _list(b"strl", _chunk(b"strh", strh) + _chunk(b"strf", bih + pal)))
    frames = [_chunk(b"00db", _frame(n)) for n in range(FRAMES)]
    movi = _list(b"movi", b"".join(frames))
    index, offset = b"", 4
    for f in frames:
        index += b"00db" + struct.pack("<III", 0x10, offset, frame_size)  # AVIIF_KEYFRAME
        offset += len(f)
    body = b"AVI " + hdrl + movi + _chunk(b"idx1", index)
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)
