"""The wizard's pages on the screen, for the Wine tests and the demo's gallery.

page_probe.exe shows dialog templates through the product's page backend and
logs where each page and its controls are and when the page is on the
screen ("shown"). The wizard's pages, and the engine's setup-path prompt,
open in the same places, so the probe's log tells where to look and to
click on them too.
"""

import functools
import os
import shutil

from winekit.media import Medium, RunResult
from winekit.prefix import BUILD, LANG_ENGLISH, ROOT
from winekit.screen import GuiRun

PROBE_EXE = os.path.join(BUILD, "win32", "bin", "page_probe.exe")
ART = os.path.join(ROOT, "src", "resources", "art")
# The page each wizard state shows.
STATE_PAGES = {0: 1, 1: 2, 2: 3, 3: 6, 4: 5, 5: 7, 6: 8, 8: 12}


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


# The buttons every page may have at its foot (Back, Next, Exit, Help).
FOOT_BUTTONS = range(101, 105)


def painted(frame, log, page, picture=True):
    """Whether the frame shows the page painted: its separator, its face at
    the corner, a button's label (a page's controls paint after the page
    itself), and its own picture in place (or no picture)."""
    x0, y0, w, hgt = log.client[page]
    face, shadow, light = log.colours[page]
    if (frame.at(x0 + w // 2, y0 + hgt - 60) != shadow or frame.at(x0 + w // 2, y0 + hgt - 59) != light
            or frame.at(x0 + 2, y0 + 2) != face):
        return False
    # The template's buttons, some of which the wizard hides: one of them
    # drawn says the controls have painted.
    buttons = [(cx, cy) for (p, ctl), (cx, cy, visible, _) in log.controls.items()
               if p == page and visible and ctl in FOOT_BUTTONS]
    if buttons and all(frame.count(face, (30, 6, cx - 15, cy - 3)) == 180 for cx, cy in buttons):
        return False
    bw, bh, rows = page_picture(page)
    if picture:
        return all(frame.at(x0 + 20 + x, y0 + 27 + y) == rows[y][x] for y in range(0, bh, 3) for x in range(bw))
    return frame.count(face, (bw, bh, x0 + 20, y0 + 27)) == bw * bh


class ProbeRun(GuiRun):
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
        medium = Medium()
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
    merged = ProbeLog(RunResult(None, ""))
    for log in logs:
        for part in ("window", "client", "colours", "controls"):
            getattr(merged, part).update(getattr(log, part))
    return merged


class WizardRun(GuiRun):
    """install.exe with its pages, driven by clicks on their buttons."""

    def __init__(self, desktop, medium, geometry, lang=LANG_ENGLISH, args=()):
        super().__init__(desktop, medium, args, lang=lang)
        self.geometry = geometry

    def wait_state(self, state, count=1, timeout=60):
        """Waits until the wizard runs `state` for the count-th time and its
        page is whole on the screen (no page shows another's picture, and a
        window over it hides part of it); returns the Frame."""
        self.wait_log(lambda r: r.states().count(state) >= count, "state %d %d times" % (state, count), timeout)
        page = STATE_PAGES[state]
        return self.desktop.wait_screen(lambda f: painted(f, self.geometry, page), "wizard-state-%d" % state,
                                        timeout)

    def press(self, state, ctl):
        """A real click on button `ctl` of the page that `state` shows."""
        cx, cy, _, _ = self.geometry.controls[(STATE_PAGES[state], ctl)]
        self.desktop.click(cx, cy)

    def press_and_wait_window(self, state, ctl, name, timeout=60):
        """Presses a button that opens a window over the page (a question,
        the folder browser) and waits until it shows."""
        before = self.desktop.frame()
        self.press(state, ctl)
        wx, wy, ww, wh = self.geometry.window[STATE_PAGES[state]]
        self.desktop.wait_screen(lambda f: f.differing(before, (ww, wh, wx, wy)) > 2700, name, timeout)
