"""The engine's progress window under Xvfb: centred over the backdrop,
status text and gauge of the last file, kept while the setup works."""

import contextlib
import os
import shutil
import unittest

import engine_media as em
import harness as h
from harness import GuiTestCase

BAND = (150, 0, 0)


class ProgressWindowTest(GuiTestCase):
    def test_window_is_centred_and_shows_the_gauge(self):
        em.full_edition(self.medium)
        em.component(self.medium, "core", "md BIN\nfile a.txt BIN percent 0\n", {"a.txt": "a"})
        em.component(self.medium, "full", "md BIN\nfile b.txt BIN percent 100\n", {"b.txt": "b"})
        # The probe stands in for install.exe: the same code, its own steps.
        # It holds the window, as the component left it, until it is released.
        shutil.copy(em.PROBE_EXE, self.medium.path("install.exe"))
        release = h.drive_c("lumo-release")
        shots = {}
        for name in ("core", "full"):
            with contextlib.suppress(FileNotFoundError):
                os.remove(release)
            self.addCleanup(lambda: os.path.exists(release) and os.remove(release))
            with h.GuiRun(self.desktop, self.medium, ["+prepare", "+install=" + name, r"+hold=C:\lumo-release"]) as run:
                run.wait_line("hold")
                shots[name] = self.desktop.wait_screen(
                    lambda f: f.at(1000, 700) == BAND and f.at(512, 384) != BAND, "progress-" + name)
                open(release, "w").close()
                result = run.wait_exit()
            self.assertEqual(result.exit_line(), 0, result.log_text)
            self.assertIn("component %s 1" % name, result.lines)
        # Centred: the window covers the middle but not the corners.
        for frame in shots.values():
            for corner in ((20, 700), (1000, 700), (20, 740)):
                self.assertEqual(frame.at(*corner), BAND)
            self.assertNotEqual(frame.at(512, 384), BAND)

        # The gauge is drawn in the selection colour that the active
        # caption has too: full after a file at 100 %, empty at 0 %.
        def gauge_filled(frame):
            caption = frame.at(512, 300)
            return any(max(abs(a - b) for a, b in zip(frame.at(512, y), caption)) <= 8
                       for y in range(400, 520, 4))

        self.assertTrue(gauge_filled(shots["full"]))
        self.assertFalse(gauge_filled(shots["core"]))


if __name__ == "__main__":
    unittest.main()
