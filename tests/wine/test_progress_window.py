"""The engine's progress window under Xvfb: centred over the backdrop,
status text and gauge of the last file, kept while the setup works."""

import shutil
import unittest

import engine_media as em
import harness as h
from harness import WineTestCase

BAND = (150, 0, 0)


class ProgressWindowTest(WineTestCase):
    def test_window_is_centred_and_shows_the_gauge(self):
        em.full_edition(self.medium)
        em.component(self.medium, "core", "md BIN\nfile a.txt BIN percent 0\n", {"a.txt": "a"})
        em.component(self.medium, "full", "md BIN\nfile b.txt BIN percent 100\n", {"b.txt": "b"})
        # The probe stands in for install.exe: the same code, its own steps.
        shutil.copy(em.PROBE_EXE, self.medium.path("install.exe"))
        shots = {}
        for name in ("core", "full"):
            with h.Xvfb() as x, h.GuiRun(x, self.medium, ["+prepare", "+install=" + name, "+hold=6"]) as run:
                shots[name] = run.wait_for(
                    lambda p: h.pixel(p, 1000, 700) == BAND and h.pixel(p, 512, 384) != BAND,
                    "progress-" + name)
                result = run.wait_exit(timeout=30)
            self.assertEqual(result.exit_line(), 0, result.log_text)
            self.assertIn("component %s 1" % name, result.lines)
        # Centred: the window covers the middle but not the corners.
        for png in shots.values():
            for corner in ((20, 700), (1000, 700), (20, 740)):
                self.assertEqual(h.pixel(png, *corner), BAND)
            face = h.pixel(png, 512, 384)
            self.assertNotEqual(face, BAND)
        # The gauge is drawn in the selection colour that the active
        # caption has too: full after a file at 100 %, empty at 0 %.
        def gauge_filled(png):
            caption = h.pixel(png, 512, 300)
            return any(max(abs(a - b) for a, b in zip(h.pixel(png, 512, y), caption)) <= 8
                       for y in range(400, 520, 4))
        self.assertTrue(gauge_filled(shots["full"]))
        self.assertFalse(gauge_filled(shots["core"]))

if __name__ == "__main__":
    unittest.main()
