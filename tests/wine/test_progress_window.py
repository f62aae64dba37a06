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

    def test_gauge_and_status_are_drawn_while_a_long_component_runs(self):
        # 3,000 files whose percent climbs from 0 to 99: a gauge partly
        # filled, with the status line written, can only be a screen of the
        # running component, never of its end.
        files = 3000
        manifest = "md BIN\n" + "".join("file f%d.txt BIN percent %d\n" % (i, i * 100 // files)
                                        for i in range(files))
        em.full_edition(self.medium)
        em.component(self.medium, "long", manifest, {"f%d.txt" % i: "x" for i in range(files)})
        shutil.copy(em.PROBE_EXE, self.medium.path("install.exe"))
        release = h.drive_c("lumo-release")
        with contextlib.suppress(FileNotFoundError):
            os.remove(release)
        self.addCleanup(lambda: os.path.exists(release) and os.remove(release))
        with h.GuiRun(self.desktop, self.medium, ["+prepare", "+install=long", r"+hold=C:\lumo-release"]) as run:
            middle = self.desktop.wait_screen(lambda f: 0 < gauge_fill(f) < 60 and status_written(f),
                                              "progress-mid-run", timeout=120)
            run.wait_line("hold", timeout=300)
            end = self.desktop.wait_screen(lambda f: gauge_fill(f) >= 95, "progress-end")
            open(release, "w").close()
            result = run.wait_exit()
        self.assertIn("component long 1", result.lines)
        self.assertTrue(status_written(middle))
        self.assertGreaterEqual(gauge_fill(end), 95)


# The gauge is drawn in the selection colour that the active caption has
# too, from its left end.
GAUGE_ROWS = range(400, 520, 2)
GAUGE_WIDTH = 328  # pixels of the full gauge in the 1024x768 desktop


def gauge_fill(frame):
    """How full the gauge looks, in percent of its widest filled row at the
    end of a run (the gauge's inner width), from the row drawn fullest."""
    caption = frame.at(512, 300)
    best = 0
    for y in GAUGE_ROWS:
        run = [x for x in range(262, 762) if max(abs(a - b) for a, b in zip(frame.at(x, y), caption)) <= 8]
        best = max(best, len(run))
    return best * 100 // GAUGE_WIDTH


def status_written(frame):
    """Dark text pixels in the status line's band above the gauge (inside
    the window: the backdrop's red is never that dark)."""
    return any(sum(frame.at(x, y)) < 150 for y in range(330, 420, 2) for x in range(360, 664, 2))



if __name__ == "__main__":
    unittest.main()
