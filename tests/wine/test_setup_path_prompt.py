"""The setup-path prompt under Xvfb: painted like the pages in English and
French, a component that is not where the medium should have it is looked
for where the user says, and Cancel (the button or Escape) abandons it.
Driven through engine_probe.exe, which runs one component without the
wizard's pages."""

import os
import shutil
import unittest

import engine_media as em
import harness as h
import pages
from harness import GuiTestCase
from pages import check_page


class SetupPathPromptTest(GuiTestCase):
    def setUp(self):
        super().setUp()
        em.full_edition(self.medium)
        # The component lives on a second "disk": a folder the setup does not look in.
        os.makedirs(self.medium.path("DISK2", "English"))
        em.component(self.medium, "disk2", "md BIN\nfile notes.txt BIN\n",
                     {"notes.txt": "from the second disk"}, lang=os.path.join("DISK2", "English"))
        shutil.copy(em.PROBE_EXE, self.medium.path("engine_probe.exe"))
        # The prompt opens where page_probe shows its template, over the
        # progress window: it is up once its own picture is.
        self.geometry = pages.template_geometry(self.desktop, [15])

    def run_prompt(self, name, answer, lang=h.LANG_ENGLISH):
        """Runs the component until the prompt shows, checks the prompt's
        painting, then answers it with answer(); returns the RunResult."""
        with h.GuiRun(self.desktop, self.medium, ["-DIR=C:\\LUMO", "+prepare", "+install=disk2"],
                      lang=lang, exe_name="engine_probe.exe") as run:
            frame = self.desktop.wait_screen(lambda f: pages.painted(f, self.geometry, 15), name)
            check_page(self, frame, self.geometry, 15, True)
            answer()
            return run.wait_exit()

    def test_another_location_is_searched(self):
        r = self.run_prompt("prompt-other-location", lambda: self.desktop.key(
            "D", "colon", "backslash", "D", "I", "S", "K", "2", "Return"))
        self.assertEqual(r.exit_line(), 0, r.log_text)
        prompts = r.lines_starting("prompt ")
        self.assertEqual(len(prompts), 1, r.log_text)
        self.assertTrue(prompts[0].startswith("prompt OK "), prompts[0])
        # the typed path got its trailing backslash
        self.assertTrue(prompts[0].endswith("[D:\\DISK2\\]"), prompts[0])
        self.assertIn("component disk2 1", r.lines)
        self.assertEqual(em.read_text(h.drive_c("LUMO", "BIN", "notes.txt")), "from the second disk")

    def test_prompt_in_english_and_french_and_cancel_abandons_the_component(self):
        cx, cy, _, _ = self.geometry.controls[(15, 2)]
        for lang, tag, answer, text in (
                (h.LANG_ENGLISH, "en", lambda: self.desktop.click(cx, cy), "Please insert disk2 disk"),
                (h.LANG_FRENCH, "fr", lambda: self.desktop.key("Escape"), "Veuillez insérer la disquette disk2")):
            with self.subTest(tag):
                r = self.run_prompt("prompt-%s-page15" % tag, answer, lang)
                self.assertEqual(r.exit_line(), 2, r.log_text)
                prompts = r.lines_starting("prompt ")
                self.assertEqual(len(prompts), 1, r.log_text)
                self.assertTrue(prompts[0].startswith("prompt CANCEL " + text), prompts)
                self.assertIn("component disk2 0", r.lines)
                self.assertIsNone(h.find_case_insensitive(h.drive_c("LUMO", "BIN", "notes.txt")))


if __name__ == "__main__":
    unittest.main()
