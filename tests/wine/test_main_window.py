"""The maximized backdrop under Xvfb: band colour, white centred title in
English and French, and a refusal box over it."""

import unittest

import harness as h
from harness import GuiTestCase

BAND = (150, 0, 0)
WHITE = (255, 255, 255)


def title_pixels(frame):
    # the title is drawn in the top part of the 1024x768 desktop
    return frame.count(WHITE, (1024, 200, 0, 0))


class MainWindowTest(GuiTestCase):
    def show_refusal(self, name, codes, lang=h.LANG_ENGLISH):
        """Runs a medium that is refused: the box, shown once the backdrop
        has its title, waits over it while the screen is looked at; then
        Enter closes it."""
        for ini, value in codes.items():
            self.medium.code(ini, value)
        with h.GuiRun(self.desktop, self.medium, lang=lang) as run:
            frame = self.desktop.wait_screen(
                lambda f: f.at(1000, 700) == BAND and f.at(512, 384) != BAND and title_pixels(f) > 500, name)
            self.desktop.key("Return")
            result = run.wait_exit()
        return frame, result

    def test_english_title_over_the_band_colour(self):
        frame, result = self.show_refusal("backdrop-en", {"INSTADON.INI": "4"})
        self.assertEqual(result.exit_line(), 1)
        self.assertEqual(result.box_ids(), [1095])
        # the band colour fills the client area down to the bottom rows
        for x, y in ((2, 300), (1020, 760), (512, 600)):
            self.assertEqual(frame.at(x, y), BAND, (x, y))
        # the title is centred: as many white pixels left and right of the middle
        left = frame.count(WHITE, (512, 200, 0, 0))
        right = frame.count(WHITE, (512, 200, 512, 0))
        self.assertGreater(left, 200)
        self.assertLess(abs(left - right), (left + right) // 4)

    def test_title_follows_the_loaded_configuration(self):
        # A tool release over an installed IDE on a system the setup refuses:
        # the refusal comes after the configuration is loaded, so the
        # backdrop already shows the release title in the system's language.
        h.reg_add(r"HKLM\Software\CORVANE\Lumo\6.1\Default Directories", "PavoInst", r"C:\PAVO")
        h.set_windows_version("win31")
        self.addCleanup(h.set_windows_version, None)
        shots = {}
        for name, lang, codes in (("backdrop-fr-release", h.LANG_FRENCH, {"INSTLUMO.INI": "8"}),
                                  ("backdrop-en-release", h.LANG_ENGLISH, {"INSTLUMO.INI": "8"}),
                                  ("backdrop-en", h.LANG_ENGLISH, {"INSTLUMO.INI": "0"})):
            frame, result = self.show_refusal(name, codes, lang)
            self.assertEqual(result.box_ids(), [1065], name)
            shots[name] = title_pixels(frame)
        self.assertEqual(len(set(shots.values())), 3, shots)


if __name__ == "__main__":
    unittest.main()
