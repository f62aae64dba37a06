"""Answer files under Wine: an interactive run, clicked through under Xvfb,
records its answers (-SAVEANSWERS); the machine is cleared, and the file
replayed unattended (-SILENT -ANSWERS) gives the same files and registry."""

import os
import unittest

import harness as h
import pages
from harness import GuiTestCase
from pages import STATE_PAGES, WizardRun

ANSWERS_WIN = r"C:\lumo-answers.ini"
COMPONENTS = ("Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Lumo_5", "Version", "Debug")
LUMO_ENGLISH_FRENCH = "31"


def installation():
    """The installed files with their contents, and the product's keys."""
    files = {}
    root = h.drive_c("LUMO")
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, root).lower()] = f.read()
    keys = {}
    for key in (r"HKLM\Software\CORVANE", r"HKCU\Software\CORVANE"):
        out = h.drive_c("lumo-export.reg")
        h.run_captured([h.WINE, "reg", "export", key, r"C:\lumo-export.reg", "/y"])
        with open(out, "rb") as f:
            keys[key] = f.read().decode("utf-16")
        os.remove(out)
    return files, keys


class AnswerFileTest(GuiTestCase):
    def setUp(self):
        super().setUp()
        if not os.path.exists(pages.PROBE_EXE):
            self.skipTest("page_probe.exe is not built")
        # A full edition in English and French whose components differ by
        # language, so the Type of Setup page's answer shows in the files.
        self.medium.code("INSTLUMO.INI", LUMO_ENGLISH_FRENCH)
        for lang in ("English", "French"):
            for name in COMPONENTS:
                h.component(self.medium, name, "md BIN\nfile %s.txt BIN\n" % name.lower(),
                            {"%s.txt" % name.lower(): "%s %s" % (name, lang)}, lang=lang)
        answers = h.host_path(ANSWERS_WIN)
        self.addCleanup(lambda: os.path.exists(answers) and os.remove(answers))

    def test_interactive_run_recorded_and_replayed_unattended(self):
        geometry = pages.template_geometry(self.desktop, STATE_PAGES.values())
        with WizardRun(self.desktop, self.medium, geometry, args=["-SAVEANSWERS=" + ANSWERS_WIN]) as run:
            run.wait_state(0)
            run.press(0, 102)
            run.wait_state(1)
            run.press(1, 102)  # I accept
            run.wait_state(2)
            run.press(2, 105)  # Skip
            run.wait_state(3)
            self.desktop.type("Ada Tester")
            run.press(3, 102)
            run.wait_state(4)
            run.press(4, 107)  # French components
            run.press(4, 102)
            run.wait_state(5)
            run.press(5, 102)
            run.wait_state(6)
            # Exit asks first; Cancel keeps the page. The replay never sees
            # this question, and its recorded answer is ignored.
            run.press_and_wait_window(6, 103, "answers-exit-question")
            self.desktop.key("Escape")
            run.wait_log(lambda r: r.boxes(), "the answer to the Exit question")
            run.press(6, 102)
            run.wait_state(8)
            run.press(8, 103)
            recorded_run = run.wait_exit()
        self.assertEqual(recorded_run.exit_line(), 0, recorded_run.log_text)
        with open(h.host_path(ANSWERS_WIN), "rb") as f:
            text = f.read().decode("cp1252")
        for line in ("AcceptLicense=1", "User=Ada Tester", "Language=FRENCH", r"Dir=c:\LUMO", "1063=CANCEL"):
            self.assertIn(line, text.splitlines())
        recorded = installation()
        self.assertEqual(recorded[0]["bin/lumo_1.txt"], b"Lumo_1 French")

        h.reset_machine()
        self.assertFalse(os.path.exists(h.drive_c("LUMO")))
        replay = h.run_install(self.medium, ["-ANSWERS=" + ANSWERS_WIN])
        self.assertEqual(replay.returncode, 0, replay.log_text)
        self.assertEqual(replay.states(), [0, 1, 2, 3, 4, 5, 6, 7, 8])
        self.assertEqual(replay.box_ids(), [])
        self.assertEqual(installation(), recorded)


if __name__ == "__main__":
    unittest.main()
