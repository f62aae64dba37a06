"""The setup-path prompt under Xvfb: a component that is not where the
medium should have it is looked for where the user says, and Cancel
abandons it. Driven through engine_probe.exe, which runs one component
without the wizard's pages."""

import os
import shutil
import unittest

import engine_media as em
import harness as h
import pages
from harness import GuiTestCase


class SetupPathPromptTest(GuiTestCase):
    def run_prompt(self, name, keys):
        em.full_edition(self.medium)
        # The component lives on a second "disk": a folder the setup does not look in.
        os.makedirs(self.medium.path("DISK2", "English"))
        em.component(self.medium, "disk2", "md BIN\nfile notes.txt BIN\n",
                     {"notes.txt": "from the second disk"}, lang=os.path.join("DISK2", "English"))
        shutil.copy(em.PROBE_EXE, self.medium.path("engine_probe.exe"))
        # The prompt opens where page_probe shows its template, over the
        # progress window: it is up once its own picture is.
        geometry = pages.template_geometry(self.desktop, [15])
        with h.GuiRun(self.desktop, self.medium, ["-DIR=C:\\LUMO", "+prepare", "+install=disk2"],
                      exe_name="engine_probe.exe") as run:
            self.desktop.wait_screen(lambda f: pages.painted(f, geometry, 15), name)
            self.desktop.key(*keys)
            return run.wait_exit()

    def test_another_location_is_searched(self):
        r = self.run_prompt("prompt-other-location",
                            ["D", "colon", "backslash", "D", "I", "S", "K", "2", "Return"])
        self.assertEqual(r.exit_line(), 0, r.log_text)
        prompts = r.lines_starting("prompt ")
        self.assertEqual(len(prompts), 1, r.log_text)
        self.assertTrue(prompts[0].startswith("prompt OK "), prompts[0])
        # the typed path got its trailing backslash
        self.assertTrue(prompts[0].endswith("[D:\\DISK2\\]"), prompts[0])
        self.assertIn("component disk2 1", r.lines)
        self.assertEqual(em.read_text(h.drive_c("LUMO", "BIN", "notes.txt")), "from the second disk")

    def test_cancel_abandons_the_component(self):
        r = self.run_prompt("prompt-cancel", ["Escape"])
        self.assertEqual(r.exit_line(), 2, r.log_text)
        self.assertTrue(r.lines_starting("prompt CANCEL "), r.log_text)
        self.assertIn("component disk2 0", r.lines)
        self.assertIsNone(h.find_case_insensitive(h.drive_c("LUMO", "BIN", "notes.txt")))


if __name__ == "__main__":
    unittest.main()
