"""Wizard pages under Xvfb.

The page look and the buttons are checked on every dialog template through
page_probe.exe (the product's page backend with a page of its own that logs
where the page and its controls are); the wizard itself is then walked with
real clicks and photographed page by page in English and French, and the
engine's setup-path prompt is photographed in both languages too.
"""

import glob
import os
import shutil
import subprocess
import time
import unittest

import engine_media as em
import harness as h
from harness import WineTestCase

PROBE_EXE = os.path.join(h.BUILD, "win32", "bin", "page_probe.exe")
ART = os.path.join(h.ROOT, "src", "resources", "art")
TEMPLATES = (1, 2, 3, 5, 6, 7, 8, 12, 15)


class Image:
    """The pixels of a screenshot, read once through ImageMagick."""

    def __init__(self, png):
        data = subprocess.run(["convert", png, "-depth", "8", "ppm:-"], stdout=subprocess.PIPE,
                              check=True, timeout=60).stdout
        fields = []
        pos = 0
        while len(fields) < 4:  # P6 width height maxval, then one blank
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        self.w, self.h = int(fields[1]), int(fields[2])
        self.data = data[pos + 1:]

    def at(self, x, y):
        i = (y * self.w + x) * 3
        return tuple(self.data[i:i + 3])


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


def check_page(tc, img, log, page, picture):
    """The page's painting on the screenshot: centred, button face, edges,
    separator, and the picture exactly as drawn in its frame (or none)."""
    x0, y0, w, hgt = log.client[page]
    face, shadow, light = log.colours[page]

    def at(x, y):
        return img.at(x0 + x, y0 + y)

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
    bw, bh, rows = read_bmp(os.path.join(ART, "page%d.bmp" % page))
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

    def __init__(self, xvfb, medium, pages):
        shutil.copy(PROBE_EXE, medium.path("install.exe"))
        super().__init__(xvfb, medium, ["+page=%s" % p for p in pages])
        self.opened = {}

    def wait_page(self, page, name, timeout=60):
        """Waits until page `page` opens (once more) and is painted; returns
        (Image, ProbeLog) with the place of this opening."""
        self.opened[page] = self.opened.get(page, 0) + 1
        deadline = time.time() + timeout
        while time.time() < deadline:
            result = self.log()
            if result.lines.count("page %d" % page) >= self.opened[page]:
                log = ProbeLog(result)
                break
            time.sleep(0.3)
        else:
            raise AssertionError("page %d never opened: %s" % (page, self.log().lines))
        x, y, w, hgt = log.client[page]
        _, shadow, light = log.colours[page]

        def painted(png):
            img = Image(png)
            return img.at(x + w // 2, y + hgt - 60) == shadow and img.at(x + w // 2, y + hgt - 59) == light

        return Image(self.wait_for(painted, name, timeout)), log

    def wait_line(self, line, count=1, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.log().lines.count(line) >= count:
                return
            time.sleep(0.3)
        raise AssertionError("never logged %r: %s" % (line, self.log().lines))


class PageLookTest(WineTestCase):
    def setUp(self):
        super().setUp()
        if not os.path.exists(PROBE_EXE):
            self.skipTest("page_probe.exe is not built")

    def test_every_template_is_centred_and_painted_around_its_picture(self):
        pages = [str(p) for p in TEMPLATES] + ["7:nopicture", "15:nopicture"]
        with h.Xvfb() as x, ProbeRun(x, self.medium, pages) as run:
            for spec in pages:
                page = int(spec.split(":")[0])
                picture = "nopicture" not in spec
                name = "page-probe-%d%s" % (page, "" if picture else "-nopicture")
                img, log = run.wait_page(page, name)
                check_page(self, img, log, page, picture)
                run.key("Escape")
                run.wait_line("end %d 2" % page, run.opened[page])
            result = run.wait_exit()
        self.assertEqual(result.exit_line(), 0)

    def test_buttons_keys_and_closing_reach_the_page(self):
        with h.Xvfb() as x, ProbeRun(x, self.medium, ["1", "3", "12", "15", "6"]) as run:
            def click(page, ctl):
                cx, cy, _, _ = ProbeLog(run.log()).controls[(page, ctl)]
                run.click(cx, cy)
                time.sleep(0.5)

            run.wait_page(1, "buttons-1")
            log = ProbeLog(run.log())
            self.assertEqual(log.controls[(1, 101)][2:], (True, False))  # Back disabled
            click(1, 101)
            click(1, 104)
            run.wait_line("command 1 104")
            click(1, 102)
            run.wait_line("end 1 102")

            run.wait_page(3, "buttons-3")
            click(3, 105)
            run.wait_line("command 3 105")
            run.key("Return")  # Next is the default button
            run.wait_line("end 3 102")

            run.wait_page(12, "buttons-12")
            log = ProbeLog(run.log())
            self.assertFalse(log.controls[(12, 101)][2])
            self.assertFalse(log.controls[(12, 102)][2])
            self.assertTrue(log.controls[(12, 103)][2])
            click(12, 102)  # hidden: nothing there to press
            click(12, 103)
            run.wait_line("end 12 103")

            run.wait_page(15, "buttons-15")
            run.key("Return")
            run.wait_line("end 15 1")

            run.wait_page(6, "buttons-6")
            run.key("alt+F4")  # closing the window is a Cancel
            run.wait_line("end 6 2")
            result = run.wait_exit()
        commands = [l for l in result.lines if l.startswith(("command", "end"))]
        self.assertEqual(commands, [
            "command 1 104", "command 1 102", "end 1 102",
            "command 3 105", "command 3 102", "end 3 102",
            "command 12 103", "end 12 103",
            "command 15 1", "end 15 1",
            "command 6 2", "end 6 2"])

    def quiet_program(self):
        """D:\\quiet.exe: a windowless program, so nothing covers a link that opened it."""
        quiet = self.medium.path("quiet.exe")
        src = quiet[:-4] + ".c"
        with open(src, "w") as f:
            f.write("#include <windows.h>\nint WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d)"
                    " { return 0; }\n")
        subprocess.run(["i686-w64-mingw32-gcc", "-mwindows", "-s", "-o", quiet, src], check=True)

    def test_link_turns_purple_only_when_the_shell_opens_it(self):
        blue, purple = (0, 0, 255), (128, 0, 128)
        self.quiet_program()
        pages = ["12:link=D:\\no-such-program.exe", "12:link=D:\\quiet.exe"]
        seen = []
        with h.Xvfb() as x, ProbeRun(x, self.medium, pages) as run:
            for n in range(2):
                img, log = run.wait_page(12, "link-%d" % n)
                cx, cy, visible, _ = log.controls[(12, 777)]
                self.assertTrue(visible)
                region = (300, 14, cx - 150, cy - 7)
                self.assertGreater(h.count_colour(run.xvfb.screenshot("link-%d-before" % n), blue, region), 20)
                run.click(cx - 40, cy)
                time.sleep(3)
                after = run.xvfb.screenshot("link-%d-after" % n)
                seen.append((h.count_colour(after, blue, region), h.count_colour(after, purple, region)))
                run.key("Escape")
                run.wait_line("end 12 2", n + 1)
            run.wait_exit()
        (blue0, purple0), (blue1, purple1) = seen
        self.assertGreater(blue0, 20)
        self.assertEqual(purple0, 0)
        self.assertEqual(blue1, 0)
        self.assertGreater(purple1, 20)

    def test_link_stays_purple_until_its_address_is_set_again(self):
        blue, purple = (0, 0, 255), (128, 0, 128)
        self.quiet_program()
        with h.Xvfb() as x, ProbeRun(x, self.medium, ["3:link=D:\\quiet.exe"]) as run:
            img, log = run.wait_page(3, "link-reset")
            cx, cy, _, _ = log.controls[(3, 777)]
            hx, hy, _, _ = log.controls[(3, 104)]
            region = (300, 14, cx - 150, cy - 7)
            run.click(cx - 10, cy)
            time.sleep(3)
            clicked = run.xvfb.screenshot("link-reset-clicked")
            run.click(hx, hy)  # the probe points the link at its address again
            run.wait_line("command 3 104")
            time.sleep(1)
            reset = run.xvfb.screenshot("link-reset-after")
            run.key("Escape")
            run.wait_exit()
        self.assertGreater(h.count_colour(clicked, purple, region), 20)
        self.assertEqual(h.count_colour(clicked, blue, region), 0)
        self.assertGreater(h.count_colour(reset, blue, region), 20)
        self.assertEqual(h.count_colour(reset, purple, region), 0)


# The page each wizard state shows.
STATE_PAGES = {0: 1, 1: 2, 2: 3, 3: 6, 4: 5, 5: 7, 6: 8, 8: 12}
_geometry = {}


def template_geometry(xvfb):
    """Where each page template and its controls appear on the screen, as
    page_probe reports them: the wizard's pages open in the same place."""
    if not _geometry:
        medium = h.Medium()
        try:
            pages = sorted(set(STATE_PAGES.values()) | {15})
            with ProbeRun(xvfb, medium, [str(p) for p in pages]) as run:
                for page in pages:
                    run.wait_page(page, "geometry-%d" % page)
                    run.key("Escape")
                    run.wait_line("end %d 2" % page)
                _geometry["log"] = ProbeLog(run.wait_exit())
        finally:
            medium.cleanup()
    return _geometry["log"]


class WizardRun(h.GuiRun):
    """install.exe with its pages, driven by clicks on their buttons."""

    def __init__(self, xvfb, medium, geometry, lang=h.LANG_ENGLISH):
        super().__init__(xvfb, medium, lang=lang)
        self.geometry = geometry

    def wait_state(self, state, count=1, timeout=60):
        """Waits until the wizard runs `state` for the count-th time and its
        page is painted; returns the screenshot's Image."""
        deadline = time.time() + timeout
        while self.log().states().count(state) < count:
            if time.time() > deadline:
                raise AssertionError("state %d never ran: %s" % (state, self.log().lines))
            time.sleep(0.3)
        page = STATE_PAGES[state]
        x, y, w, hgt = self.geometry.client[page]
        face, shadow, light = self.geometry.colours[page]

        def painted(png):
            img = Image(png)
            return (img.at(x + w // 2, y + hgt - 60) == shadow and img.at(x + w // 2, y + hgt - 59) == light
                    and img.at(x + 2, y + 2) == face)

        return Image(self.wait_for(painted, "wizard-state-%d" % state, timeout))

    def press(self, state, ctl):
        """A real click on button `ctl` of the page that `state` shows."""
        cx, cy, visible, enabled = self.geometry.controls[(STATE_PAGES[state], ctl)]
        self.click(cx, cy)
        time.sleep(0.7)

    def press_and_wait_window(self, state, ctl, name, timeout=30):
        """Presses a button that opens a window over the page (a question,
        the folder browser) and waits until it shows."""
        before = Image(self.xvfb.screenshot(name + "-before"))
        self.press(state, ctl)
        wx, wy, ww, wh = self.geometry.window[STATE_PAGES[state]]
        deadline = time.time() + timeout
        while True:
            after = Image(self.xvfb.screenshot(name))
            changed = sum(1 for y in range(wy, wy + wh, 3) for x in range(wx, wx + ww, 3)
                          if before.at(x, y) != after.at(x, y))
            if changed > 300:
                return
            if time.time() > deadline:
                raise AssertionError(name + ": nothing opened over the page")
            time.sleep(0.5)


def full_edition_medium(medium):
    """A full edition in English and French: every page of the wizard shows.
    The full edition's components are empty scripts, in both languages: the
    installation phase takes them from the language the Type of Setup page
    chose."""
    medium.code("INSTLUMO.INI", "31")
    for name in ("Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Lumo_5", "Version", "Debug"):
        for lang in ("English", "French"):
            for ext in ("INS", "DAT"):
                medium.write("%s/%s.%s" % (lang, name, ext), "")


class WizardTest(WineTestCase):
    def setUp(self):
        super().setUp()
        if not os.path.exists(PROBE_EXE):
            self.skipTest("page_probe.exe is not built")
        full_edition_medium(self.medium)

    def test_every_page_in_english_and_french(self):
        shots = {}
        with h.Xvfb() as x:
            geometry = template_geometry(x)
            for lang, tag in ((h.LANG_ENGLISH, "en"), (h.LANG_FRENCH, "fr")):
                with WizardRun(x, self.medium, geometry, lang) as run:
                    for state in (0, 1, 2, 3, 4, 5, 6, 8):
                        img = run.wait_state(state)
                        page = STATE_PAGES[state]
                        png = x.screenshot("wizard-%s-page%d" % (tag, page))
                        shots[(tag, page)] = Image(png)
                        check_page(self, shots[(tag, page)], geometry, page, True)
                        # Next everywhere; the Readme page is left with Skip
                        # (its Next opens the readme) and Finish with Exit.
                        run.press(state, {2: 105, 8: 103}.get(state, 102))
                    result = run.wait_exit()
                self.assertEqual(result.exit_line(), 0, result.log_text)
                self.assertEqual(result.states(), [0, 1, 2, 3, 4, 5, 6, 7, 8])
        # Each page's texts are its language's: the two screenshots of a page
        # differ inside the page, in its text area right of the picture.
        for page in sorted(set(STATE_PAGES.values())):
            x0, y0, w, hgt = geometry.client[page]
            en, fr = shots[("en", page)], shots[("fr", page)]
            differing = sum(1 for y in range(y0 - 20, y0 + hgt) for xx in range(x0 + 150, x0 + w, 2)
                            if en.at(xx, y) != fr.at(xx, y))
            self.assertGreater(differing, 100, page)

    def test_setup_path_prompt_in_english_and_french(self):
        # The engine asks for a component the medium lacks; engine_probe
        # installs it without the wizard's pages before it.
        shutil.copy(em.PROBE_EXE, self.medium.path("install.exe"))
        prompts = {}
        with h.Xvfb() as x:
            geometry = template_geometry(x)
            x0, y0, w, hgt = geometry.client[15]
            _, shadow, light = geometry.colours[15]
            for lang, tag in ((h.LANG_ENGLISH, "en"), (h.LANG_FRENCH, "fr")):
                with h.GuiRun(x, self.medium, ["+prepare", "+install=absent"], lang=lang) as run:
                    png = run.wait_for(lambda p: Image(p).at(x0 + w // 2, y0 + hgt - 60) == shadow and
                                       Image(p).at(x0 + w // 2, y0 + hgt - 59) == light,
                                       "prompt-%s-page15" % tag)
                    check_page(self, Image(png), geometry, 15, True)
                    cx, cy, _, _ = geometry.controls[(15, 2)]
                    run.click(cx, cy)  # Cancel
                    result = run.wait_exit()
                prompts[tag] = result.lines_starting("prompt ")
                self.assertIn("component absent 0", result.lines)
        self.assertEqual(len(prompts["en"]), 1, prompts)
        self.assertTrue(prompts["en"][0].startswith("prompt CANCEL Please insert absent disk"), prompts)
        self.assertEqual(len(prompts["fr"]), 1, prompts)
        self.assertTrue(prompts["fr"][0].startswith("prompt CANCEL Veuillez insérer la disquette absent"), prompts)

    def test_clicking_through_the_wizard(self):
        def desktop_lumo():
            return [p for p in glob.glob(h.drive_c("users", "*", "Desktop", "*"))
                    if os.path.basename(p).lower() == "lumo" and os.path.isdir(p)]

        for p in desktop_lumo():
            shutil.rmtree(p)
        self.addCleanup(lambda: [shutil.rmtree(p, ignore_errors=True) for p in desktop_lumo()])
        user_key = r"HKLM\Software\CORVANE\Lumo\6.1\User Info\Registration"
        with h.Xvfb() as x:
            geometry = template_geometry(x)
            with WizardRun(x, self.medium, geometry) as run:
                run.wait_state(0)
                run.press(0, 101)  # disabled: nothing happens
                run.press(0, 102)
                run.wait_state(1)
                run.press(1, 102)  # I accept
                run.wait_state(2)
                run.press(2, 101)
                run.wait_state(1, 2)
                run.press(1, 102)
                run.wait_state(2, 2)
                run.press(2, 105)  # Skip
                run.wait_state(3)
                x.xdotool("type", "--delay", "50", "Ada Tester")
                run.press(3, 102)
                run.wait_state(4)
                run.press(4, 107)  # French components
                run.press(4, 102)
                run.wait_state(5)
                # The folder browser's preselected folder is the desktop:
                # OK makes the destination its LUMO folder.
                run.press_and_wait_window(5, 106, "wizard-browse-folder")
                run.key("Return")
                time.sleep(1)
                run.press(5, 101)
                run.wait_state(4, 2)
                run.press(4, 102)
                run.wait_state(5, 2)
                run.press(5, 102)
                run.wait_state(6)
                # Exit asks first; Cancel keeps the page.
                run.press_and_wait_window(6, 103, "wizard-exit-question")
                run.key("Escape")
                deadline = time.time() + 30
                while not run.log().boxes():
                    self.assertLess(time.time(), deadline, "the Exit question was never answered")
                    time.sleep(0.3)
                run.wait_state(6)
                run.press(6, 102)
                run.wait_state(8)
                run.press(8, 103)  # Exit: no question after the installation
                result = run.wait_exit()
        self.assertEqual(result.states(), [0, 1, 2, 1, 2, 3, 4, 5, 4, 5, 6, 7, 8], result.log_text)
        self.assertEqual([b[:2] for b in result.boxes()], [(1063, "CANCEL")])
        self.assertEqual(result.exit_line(), 0)
        self.assertEqual(h.reg_query(user_key, "Name"), "Ada Tester")
        # The destination is prepared where the browser pointed, on every
        # closing of its page, and the default was never used.
        self.assertEqual(len(desktop_lumo()), 1)
        self.assertFalse(os.path.exists(h.drive_c("LUMO")))


if __name__ == "__main__":
    unittest.main()
