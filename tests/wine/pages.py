"""Wizard pages on the screen, for the GUI tests.

page_probe.exe shows dialog templates through the product's page backend and
logs where each page and its controls are and when the page is on the
screen ("shown"). The wizard's pages, and the engine's setup-path prompt,
open in the same places, so the probe's log tells the tests where to look
and to click on them too.
"""

import functools
import os
import shutil

import harness as h

PROBE_EXE = os.path.join(h.BUILD, "win32", "bin", "page_probe.exe")
ART = os.path.join(h.ROOT, "src", "resources", "art")


@functools.lru_cache(maxsize=None)
def read_bmp(path):
    """(width, height, rows of (r, g, b)) of a 4-bit bottom-up bitmap."""
    with open(path, "rb") as f:
        data = f.read()
    offset = int.from_bytes(data[10:14], "little")
    w = int.from_bytes(data[18:22], "little")
    hgt = int.from_bytes(data[22:26], "little")
    assert int.from_bytes(data[28:30], "little") == 4, path
    pal = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(16)]
    stride = ((w + 1) // 2 + 3) & ~3
    rows = []
    for y in range(hgt):
        row = data[offset + (hgt - 1 - y) * stride:]
        rows.append([pal[(row[x // 2] >> (0 if x % 2 else 4)) & 15] for x in range(w)])
    return w, hgt, rows


def page_picture(page):
    return read_bmp(os.path.join(ART, "page%d.bmp" % page))


def colour(hex_text):
    return tuple(int(hex_text[i:i + 2], 16) for i in (0, 2, 4))


class ProbeLog:
    """What page_probe logged about each page it showed."""

    def __init__(self, result):
        self.lines = result.lines
        self.window, self.client, self.colours, self.controls = {}, {}, {}, {}
        for line in self.lines:
            parts = line.split()
            if parts[0] in ("window", "client"):
                getattr(self, parts[0])[int(parts[1])] = tuple(int(v) for v in parts[2:6])
            elif parts[0] == "colours":
                self.colours[int(parts[1])] = tuple(colour(v) for v in parts[2:5])
            elif parts[0] == "control":
                page, ctl, x, y, visible, enabled = (int(v) for v in parts[1:7])
                self.controls[(page, ctl)] = (x, y, bool(visible), bool(enabled))


def painted(frame, log, page, picture=True):
    """Whether the frame shows the page painted: its separator, its face at
    the corner, and its own picture in place (or no picture)."""
    x0, y0, w, hgt = log.client[page]
    face, shadow, light = log.colours[page]
    if (frame.at(x0 + w // 2, y0 + hgt - 60) != shadow or frame.at(x0 + w // 2, y0 + hgt - 59) != light
            or frame.at(x0 + 2, y0 + 2) != face):
        return False
    bw, bh, rows = page_picture(page)
    if picture:
        return all(frame.at(x0 + 20 + x, y0 + 27 + y) == rows[y][x] for y in range(0, bh, 3) for x in range(bw))
    return frame.count(face, (bw, bh, x0 + 20, y0 + 27)) == bw * bh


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


class ProbeRun(h.GuiRun):
    """page_probe.exe in place of install.exe on the medium."""

    def __init__(self, desktop, medium, pages):
        shutil.copy(PROBE_EXE, medium.path("install.exe"))
        super().__init__(desktop, medium, ["+page=%s" % p for p in pages])
        self.opened = {}

    def wait_page(self, page, name, picture=True, timeout=60):
        """Waits until page `page` is shown (once more) and painted on the
        screen; returns (Frame, ProbeLog) with the place of this opening."""
        self.opened[page] = self.opened.get(page, 0) + 1
        log = ProbeLog(self.wait_line("shown %d" % page, self.opened[page], timeout))
        return self.desktop.wait_screen(lambda f: painted(f, log, page, picture), name, timeout), log

    def click(self, page, ctl):
        """A real click on control `ctl` of the page shown now."""
        cx, cy, _, _ = ProbeLog(self.log()).controls[(page, ctl)]
        self.desktop.click(cx, cy)


_geometry = {}


def template_geometry(desktop, templates):
    """Where the templates and their controls appear on the screen, as
    page_probe reports them; each template is shown once per test module."""
    missing = sorted(set(templates) - set(_geometry))
    if missing:
        medium = h.Medium()
        try:
            with ProbeRun(desktop, medium, [str(p) for p in missing]) as run:
                for page in missing:
                    run.wait_page(page, "geometry-%d" % page)
                    desktop.key("Escape")
                    run.wait_line("end %d 2" % page)
                log = ProbeLog(run.wait_exit())
        finally:
            medium.cleanup()
        for page in missing:
            _geometry[page] = log
    logs = {_geometry[p] for p in templates}
    if len(logs) == 1:
        return logs.pop()
    merged = ProbeLog(h.RunResult(None, ""))
    for log in logs:
        for part in ("window", "client", "colours", "controls"):
            getattr(merged, part).update(getattr(log, part))
    return merged
