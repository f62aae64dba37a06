"""Wizard pages under Xvfb.

The page look and the buttons are checked on every dialog template through
page_probe.exe (the product's page backend with a page of its own that logs
where the page and its controls are); the wizard itself is then walked with
real clicks and photographed page by page in English and French.
"""

import glob
import os
import shutil
import unittest

import harness as h
import pages
from harness import GuiTestCase
from pages import STATE_PAGES, ProbeRun, WizardRun, check_page

TEMPLATES = (1, 2, 3, 5, 6, 7, 8, 12, 15)
BLUE, PURPLE = (0, 0, 255), (128, 0, 128)
# The editable edit boxes and the licence list of each template.
INPUT_BOXES = {2: (105,), 6: (201, 202), 7: (206,), 15: (215,)}


def boxes_on_face(frame, log, page):
    """Whether the page's empty input boxes are painted on the page's face
    colour, like every other control (along their middle, clear of the caret)."""
    face = log.colours[page][0]
    return all(frame.at(cx + dx, cy) == face for ctl in INPUT_BOXES.get(page, ())
               for cx, cy, _, _ in [log.controls[(page, ctl)]] for dx in (-30, -10, 10, 30))


class PageLookTest(GuiTestCase):
    def setUp(self):
        super().setUp()
        if not os.path.exists(pages.PROBE_EXE):
            self.skipTest("page_probe.exe is not built")

    def test_every_template_is_centred_and_painted_around_its_picture(self):
        specs = [str(p) for p in TEMPLATES] + ["7:nopicture", "15:nopicture"]
        with ProbeRun(self.desktop, self.medium, specs) as run:
            for spec in specs:
                page = int(spec.split(":")[0])
                picture = "nopicture" not in spec
                name = "page-probe-%d%s" % (page, "" if picture else "-nopicture")
                frame, log = run.wait_page(page, name, picture)
                check_page(self, frame, log, page, picture)
                if page in INPUT_BOXES:
                    self.desktop.wait_screen(lambda f: boxes_on_face(f, log, page), name + "-boxes", 15)
                self.desktop.key("Escape")
                run.wait_line("end %d 2" % page, run.opened[page])
            result = run.wait_exit()
        self.assertEqual(result.exit_line(), 0)

    def test_buttons_keys_and_closing_reach_the_page(self):
        # Input reaches a page in order: a line logged for a later click or
        # key shows that the earlier ones were handled.
        with ProbeRun(self.desktop, self.medium, ["1", "3", "12", "15", "6"]) as run:
            _, log = run.wait_page(1, "buttons-1")
            self.assertEqual(log.controls[(1, 101)][2:], (True, False))  # Back disabled
            run.click(1, 101)
            run.click(1, 104)
            run.wait_line("command 1 104")
            run.click(1, 102)
            run.wait_line("end 1 102")

            run.wait_page(3, "buttons-3")
            run.click(3, 105)
            run.wait_line("command 3 105")
            self.desktop.key("Return")  # Next is the default button
            run.wait_line("end 3 102")

            _, log = run.wait_page(12, "buttons-12")
            self.assertFalse(log.controls[(12, 101)][2])
            self.assertFalse(log.controls[(12, 102)][2])
            self.assertTrue(log.controls[(12, 103)][2])
            run.click(12, 102)  # hidden: nothing there to press
            run.click(12, 103)
            run.wait_line("end 12 103")

            run.wait_page(15, "buttons-15")
            self.desktop.key("Return")
            run.wait_line("end 15 1")

            run.wait_page(6, "buttons-6")
            self.desktop.key("alt+F4")  # closing the window is a Cancel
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
        quiet = h.build_program(os.path.join(h.PROGRAM_CACHE, "quiet.exe"),
                                "#include <windows.h>\nint WINAPI WinMain(HINSTANCE a, HINSTANCE b, LPSTR c, int d)"
                                " { return 0; }\n")
        shutil.copy(quiet, self.medium.path("quiet.exe"))

    def link_region(self, log, page):
        cx, cy, visible, _ = log.controls[(page, 777)]
        self.assertTrue(visible)
        return (300, 14, cx - 150, cy - 7)

    def test_link_turns_purple_only_when_the_shell_opens_it(self):
        self.quiet_program()
        with ProbeRun(self.desktop, self.medium, ["3:link=D:\\no-such-program.exe", "12:link=D:\\quiet.exe"]) as run:
            # A program that is not there: the link stays blue. Help, clicked
            # after the link, takes the focus: once its new look is on the
            # screen, so is anything the click on the link painted before.
            shown, log = run.wait_page(3, "link-0-before")
            region = self.link_region(log, 3)
            self.assertGreater(shown.count(BLUE, region), 20)
            cx, cy, _, _ = log.controls[(3, 777)]
            hx, hy, _, _ = log.controls[(3, 104)]
            self.desktop.click(cx - 40, cy)
            self.desktop.click(hx, hy)
            run.wait_line("command 3 104")
            after = self.desktop.wait_screen(lambda f: f.differing(shown, (70, 20, hx - 35, hy - 10)) > 20,
                                             "link-0-after")
            self.assertGreater(after.count(BLUE, region), 20)
            self.assertEqual(after.count(PURPLE, region), 0)
            self.desktop.key("Escape")
            run.wait_line("end 3 2")

            # A program the shell starts: the link turns purple.
            shown, log = run.wait_page(12, "link-1-before")
            region = self.link_region(log, 12)
            self.assertGreater(shown.count(BLUE, region), 20)
            cx, cy, _, _ = log.controls[(12, 777)]
            self.desktop.click(cx - 40, cy)
            after = self.desktop.wait_screen(lambda f: f.count(PURPLE, region) > 20, "link-1-after")
            self.assertEqual(after.count(BLUE, region), 0)
            self.desktop.key("Escape")
            run.wait_line("end 12 2")
            run.wait_exit()

    def test_link_stays_purple_until_its_address_is_set_again(self):
        self.quiet_program()
        with ProbeRun(self.desktop, self.medium, ["3:relink:link=D:\\quiet.exe"]) as run:
            _, log = run.wait_page(3, "link-reset")
            region = self.link_region(log, 3)
            cx, cy, _, _ = log.controls[(3, 777)]
            self.desktop.click(cx - 10, cy)
            clicked = self.desktop.wait_screen(lambda f: f.count(PURPLE, region) > 20, "link-reset-clicked")
            self.assertEqual(clicked.count(BLUE, region), 0)
            run.click(3, 104)  # the probe points the link at its address again
            run.wait_line("command 3 104")
            reset = self.desktop.wait_screen(lambda f: f.count(BLUE, region) > 20, "link-reset-after")
            self.assertEqual(reset.count(PURPLE, region), 0)
            self.desktop.key("Escape")
            run.wait_exit()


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


class WizardTest(GuiTestCase):
    def setUp(self):
        super().setUp()
        if not os.path.exists(pages.PROBE_EXE):
            self.skipTest("page_probe.exe is not built")
        full_edition_medium(self.medium)

    def test_every_page_in_english_and_french(self):
        geometry = pages.template_geometry(self.desktop, STATE_PAGES.values())
        shots = {}
        for lang, tag in ((h.LANG_ENGLISH, "en"), (h.LANG_FRENCH, "fr")):
            with WizardRun(self.desktop, self.medium, geometry, lang) as run:
                for state in (0, 1, 2, 3, 4, 5, 6, 8):
                    page = STATE_PAGES[state]
                    frame = run.wait_state(state)
                    self.desktop.save("wizard-%s-page%d" % (tag, page), frame)
                    shots[(tag, page)] = frame
                    check_page(self, frame, geometry, page, True)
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
            differing = shots[("en", page)].differing(shots[("fr", page)], (w - 150, hgt + 20, x0 + 150, y0 - 20))
            self.assertGreater(differing, 200, page)

    def test_clicking_through_the_wizard(self):
        def desktop_lumo():
            return [p for p in glob.glob(h.drive_c("users", "*", "Desktop", "*"))
                    if os.path.basename(p).lower() == "lumo" and os.path.isdir(p)]

        for p in desktop_lumo():
            shutil.rmtree(p)
        self.addCleanup(lambda: [shutil.rmtree(p, ignore_errors=True) for p in desktop_lumo()])
        user_key = r"HKLM\Software\CORVANE\Lumo\6.1\User Info\Registration"
        geometry = pages.template_geometry(self.desktop, STATE_PAGES.values())
        # Clicks and keys reach the pages in order, so only the ones that
        # open a page or a window are waited for.
        with WizardRun(self.desktop, self.medium, geometry) as run:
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
            self.desktop.type("Ada Tester")
            run.press(3, 102)
            run.wait_state(4)
            run.press(4, 107)  # French components
            run.press(4, 102)
            run.wait_state(5)
            # The folder browser's preselected folder is the desktop:
            # OK makes the destination its LUMO folder. The browser hides
            # part of the page until it closes.
            run.press_and_wait_window(5, 106, "wizard-browse-folder")
            self.desktop.key("Return")
            run.wait_state(5)
            run.press(5, 101)
            run.wait_state(4, 2)
            run.press(4, 102)
            run.wait_state(5, 2)
            run.press(5, 102)
            run.wait_state(6)
            # Exit asks first; Cancel keeps the page.
            run.press_and_wait_window(6, 103, "wizard-exit-question")
            self.desktop.key("Escape")
            run.wait_log(lambda r: r.boxes(), "the answer to the Exit question")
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
