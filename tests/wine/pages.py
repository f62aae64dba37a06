"""Wizard pages on the screen, for the GUI tests: where they are (from
winekit.pages) and how each must look."""

import harness  # noqa: F401  (puts the tools on the path)
from winekit.pages import *  # noqa: F401,F403


def check_page(tc, frame, log, page, picture):
    """The page's painting on the frame: centred, button face, edges,
    separator, and the picture exactly as drawn in its frame (or none)."""
    x0, y0, w, hgt = log.client[page]
    face, shadow, light = log.colours[page]

    def at(x, y):
        return frame.at(x0 + x, y0 + y)

    # Centred on the 1024x768 screen.
    wx, wy, ww, wh = log.window[page]
    tc.assertEqual((wx, wy), ((1024 - ww) // 2, (768 - wh) // 2), page)
    # Button face with a light top and left edge and a dark bottom and
    # right edge; the separator 60 pixels above the bottom.
    for x, y in ((2, 2), (w - 3, hgt - 3), (8, hgt - 30), (w // 2, hgt - 62)):
        tc.assertEqual(at(x, y), face, (page, x, y))
    for x in (0, w // 2, w - 1):
        tc.assertEqual(at(x, 0), light, (page, x))
    for y in (1, hgt // 2, hgt - 1):
        tc.assertEqual(at(0, y), light, (page, y))
    for x in (1, w // 2, w - 2):
        tc.assertEqual(at(x, hgt - 1), shadow, (page, x))
    for y in (1, hgt // 2, hgt - 2):
        tc.assertEqual(at(w - 1, y), shadow, (page, y))
    for x in (3, w // 3, w - 2):
        tc.assertEqual(at(x, hgt - 60), shadow, (page, x))
        tc.assertEqual(at(x, hgt - 59), light, (page, x))
    bw, bh, rows = page_picture(page)
    pw, ph = bw + 10, bh + 14
    if picture:
        # The picture exactly as drawn, inside its engraved frame.
        wrong = sum(1 for y in range(bh) for x in range(bw) if at(20 + x, 27 + y) != rows[y][x])
        tc.assertEqual(wrong, 0, page)
        for x, y in ((15, 20), (15 + pw - 2, 20), (15, 20 + ph - 2)):
            tc.assertEqual(at(x, y), shadow, (page, x, y))
        for x, y in ((16, ph + 19), (16 + pw - 2, ph + 19), (pw + 14, 20), (pw + 14, 20 + ph - 2)):
            tc.assertEqual(at(x, y), light, (page, x, y))
    else:
        drawn = sum(1 for y in range(-7, bh + 7) for x in range(-5, bw + 5) if at(20 + x, 27 + y) != face)
        tc.assertEqual(drawn, 0, page)
