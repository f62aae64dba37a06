"""Unattended (-SILENT) runs of the whole wizard under Wine: which states run
for which medium, the exit codes and the reasons the log gives, the values
the pages store (destination, user data) and the patch path with its
build-number extension."""

import os
import re
import shutil
import unittest

import engine_media as em
import harness as h
from harness import WineTestCase

LUMO_KEY = r"HKLM\Software\CORVANE\Lumo\6.1"
DIRS_KEY = LUMO_KEY + r"\Default Directories"
MISC_KEY = LUMO_KEY + r"\Miscellaneous"
USER_KEY = LUMO_KEY + r"\User Info"

# Feature bits of INSTLUMO.INI's CODE.
LUMO, RELEASE, ENGLISH, FRENCH, TEST = 0x1, 0x8, 0x10, 0x20, 0x1000

FULL_EDITION_COMPONENTS = ("Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Lumo_5", "Version", "Debug")


def edition(medium, bits):
    medium.code("INSTLUMO.INI", "%X" % bits)


def full_edition_medium(medium, bits, lang="English"):
    """A LUMO edition with every component its media check asks for."""
    edition(medium, bits)
    for name in FULL_EDITION_COMPONENTS:
        em.component(medium, name, "md BIN\nfile %s.txt BIN\n" % name.lower(),
                     {"%s.txt" % name.lower(): name}, lang=lang)


def install_ide(dest=r"C:\LUMO"):
    """An earlier installation that packages without a LUMO edition need."""
    h.reg_add(DIRS_KEY, "PavoInst", dest)
    h.make_versioned_exe(h.host_path(dest + r"\bin\Lumo.exe"), "6.10")


def patch_medium(medium, disk="SP1", build="B5", mask="1", medium_bn="B7", component=True):
    """A service pack for build `build`: one component named `disk` and the
    medium's own build number `medium_bn`."""
    edition(medium, ENGLISH)
    medium.ini("PATCH.INI", {"INSTALL": {"PATCH": mask, "BN": build, "DISK": disk, "Desc": "Service Pack 1"}})
    medium.ini("BUILD.INI", {"BuildNumber": {"BN": medium_bn, "DATE": "2026-12-10"}})
    if component:
        em.component(medium, disk, "md DOC\nfile sp1notes.txt DOC\n",
                     {"sp1notes.txt": "What the service pack changes."})


def reg_values(key):
    """{name: text} of a key's string values, read through an export so that
    non-ASCII text survives (reg query prints in the console code page)."""
    out = h.drive_c("lumo-test-export.reg")
    r = h.run_captured([h.WINE, "reg", "export", key, r"C:\lumo-test-export.reg", "/y"])
    if r.returncode != 0:
        return None
    with open(out, "rb") as f:
        text = f.read().decode("utf-16")
    os.remove(out)
    values = {}
    for line in text.splitlines():
        if line.startswith('"') and '"="' in line:
            name, value = line[1:-1].split('"="', 1)
            values[name] = re.sub(r"\\(.)", r"\1", value)
    return values


class SilentWizardTestCase(WineTestCase):
    def fresh(self):
        """A clean machine and a new medium, for one case of a table."""
        h.reset_machine()
        self.medium = h.Medium()
        self.addCleanup(self.medium.cleanup)
        return self.medium


class StateSequenceTest(SilentWizardTestCase):
    def test_states_and_exit_codes_per_medium(self):
        cases = [
            # (what, medium maker, extra args, expected states, exit code)
            ("tool release", lambda m: (install_ide(), edition(m, RELEASE)),
             ["-ACCEPTLICENSE"], [0, 1, 3, 5, 6, 7, 8], 0),
            # only an explicit request ends the Windows session, and the run still ends well
            ("tool release with -RESTART", lambda m: (install_ide(), edition(m, RELEASE)),
             ["-ACCEPTLICENSE", "-RESTART"], [0, 1, 3, 5, 6, 7, 8], 0),
            # a distribution system's restart-required code instead of 0
            ("tool release with -RESTARTEXITCODE=3010", lambda m: (install_ide(), edition(m, RELEASE)),
             ["-ACCEPTLICENSE", "-RESTARTEXITCODE=3010"], [0, 1, 3, 5, 6, 7, 8], 3010),
            ("English-only LUMO edition", lambda m: full_edition_medium(m, LUMO | ENGLISH),
             ["-ACCEPTLICENSE"], [0, 1, 2, 3, 5, 6, 7, 8], 0),
            ("bilingual LUMO edition", lambda m: full_edition_medium(m, LUMO | ENGLISH | FRENCH),
             ["-ACCEPTLICENSE"], [0, 1, 2, 3, 4, 5, 6, 7, 8], 0),
            # no licence page, so no -ACCEPTLICENSE needed
            ("test medium", lambda m: (install_ide(), edition(m, TEST | RELEASE)), [], [7, 8], 0),
        ]
        for what, make, args, states, code in cases:
            with self.subTest(what):
                make(self.fresh())
                r = h.run_install(self.medium, args)
                self.assertEqual(r.states(), states, r.log_text)
                # Wine gives a Unix parent only the exit code's low byte; the
                # log (and a Windows parent, test_deploy) sees all of it.
                self.assertEqual(r.returncode, code & 0xFF, r.log_text)
                self.assertEqual(r.exit_line(), code)
                self.assertNotIn(1063, r.box_ids())
                self.assertEqual("logoff requested" in r.lines, "-RESTART" in args)
                # every run here reaches the Finish page, which would end the session
                self.assertEqual("restart needed" in r.lines, "-RESTART" not in args)


class PatchPathTest(SilentWizardTestCase):
    def setUp(self):
        super().setUp()
        install_ide()
        h.reg_add(MISC_KEY, "BuildNumber", "6.1-B5")
        with open(h.drive_c("LUMO", "BUILD.INI"), "wb") as f:
            f.write(b"[BuildNumber]\r\nBN=6.1-B5\r\nDATE=2026-12-01\r\n")

    def test_patch_runs_the_presentation_then_its_component_then_the_finish(self):
        patch_medium(self.medium)
        r = h.run_install(self.medium)  # no licence page: no -ACCEPTLICENSE
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.states(), [0, 8])
        self.assertEqual(r.lines_starting("component "), ["component sp1 1"])
        self.assertEqual(em.read_text(h.drive_c("LUMO", "DOC", "SP1NOTES.TXT")), "What the service pack changes.")
        self.assertEqual(r.box_ids(), [])

    def test_build_number_is_extended_by_the_patch(self):
        cases = [
            # (installed build number, the one after the patch)
            ("6.1-B5", "6.1-B5 + B7-SP1"),
            ("6.1-B5 SP1", "6.1-B5 SP1 + B7"),  # the disk name is there already
            ("6.1-B5 + B7-SP1", "6.1-B5 + B7-SP1"),  # the patch is there already
        ]
        for installed, after in cases:
            with self.subTest(installed=installed):
                patch_medium(self.fresh())
                install_ide()
                h.reg_add(MISC_KEY, "BuildNumber", installed)
                with open(h.drive_c("LUMO", "BUILD.INI"), "wb") as f:
                    f.write(b"[BuildNumber]\r\nBN=%s\r\nDATE=2026-12-01\r\n" % installed.encode())
                r = h.run_install(self.medium)
                self.assertEqual(r.returncode, 0, r.log_text)
                manifest = em.read_text(h.drive_c("LUMO", "BUILD.INI"))
                self.assertIn("BN=%s\r\n" % after, manifest)
                # the dates are joined without looking at what is there
                self.assertIn("DATE=2026-12-01 + 2026-12-10\r\n", manifest)
                self.assertEqual(h.reg_query(MISC_KEY, "BuildNumber"), after)

    def test_broken_patch_component_ends_incomplete(self):
        patch_medium(self.medium, component=False)
        em.component(self.medium, "SP1", "md BIN\nunchecked copy A.TXT BIN L4\n")
        r = h.run_install(self.medium)
        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertEqual(r.states(), [0, 9])
        self.assertEqual(r.box_ids(), [1069, 1063])
        self.assertEqual(r.lines_starting("component "), ["component sp1 0"])

    def test_missing_patch_component_fails_the_media_check(self):
        patch_medium(self.medium, component=False)
        r = h.run_install(self.medium)
        self.assertEqual(r.returncode, 1, r.log_text)
        self.assertEqual(r.box_ids(), [1104])
        self.assertEqual(r.states(), [])


class UnattendedValuesTest(SilentWizardTestCase):
    def setUp(self):
        super().setUp()
        install_ide()
        edition(self.medium, RELEASE)

    def test_licence_must_be_accepted(self):
        r = h.run_install(self.medium)
        self.assertEqual(r.returncode, 3, r.log_text)
        self.assertEqual(r.exit_line(), 3)
        self.assertEqual(r.states(), [0, 1])
        stops = r.lines_starting("silent stop on page 2: ")
        self.assertEqual(len(stops), 1, r.log_text)
        self.assertIn("not accepted", stops[0])
        self.assertIn("-ACCEPTLICENSE", stops[0])
        self.assertFalse(os.path.exists(h.drive_c("LUMO", "uninst.ins")))

    def test_user_data_goes_to_the_registry(self):
        r = h.run_install(self.medium, ["-ACCEPTLICENSE", "-USER=Ana Ferr\u00e9", "-COMPANY=Corvane Labs"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertTrue(h.reg_key_exists(USER_KEY))
        self.assertEqual(reg_values(USER_KEY + r"\Registration"),
                         {"Name": "Ana Ferr\u00e9", "Company": "Corvane Labs"})

    def test_destination_switch(self):
        cases = [
            # (what, -DIR value, XE tools, stored destination or the refusal's reason, boxes)
            ("trailing backslash removed", "C:\\WizTest\\Target\\", False, r"C:\WizTest\Target", []),
            ("only one backslash removed", "C:\\WizTest\\Target\\\\", False, "C:\\WizTest\\Target\\", []),
            ("empty", "", False, "the destination directory is empty", [1062]),
            ("lone backslash", "\\", False, "the destination directory is empty", [1062]),
            ("long existing path with the XE tools", r"C:\WizTest\Long Directory Name", True,
             "the XE tools need an 8.3 destination path", [1248, 1062]),
            ("long path not yet there with the XE tools", r"C:\WizTest\Not Yet There", True,
             r"C:\WizTest\Not Yet There", []),
            # Folders the uninstaller would empty the drive or the system from,
            # named as Windows resolves them.
            ("a drive's root", "C:\\", False, "a drive's root", [1249, 1062]),
            ("the Windows folder through ..", "C:\\WizTest\\..\\WINDOWS\\", False, "the Windows folder",
             [1249, 1062]),
            ("inside the system folder", r"c:\windows\system32\Pavo", False, "the system folder", [1249, 1062]),
        ]
        for what, value, xe, expected, boxes in cases:
            with self.subTest(what):
                m = self.fresh()
                shutil.rmtree(h.drive_c("WizTest"), ignore_errors=True)
                self.addCleanup(shutil.rmtree, h.drive_c("WizTest"), True)
                os.makedirs(h.drive_c("WizTest", "Long Directory Name"))
                install_ide()
                edition(m, RELEASE)
                if xe:
                    # The XE8000 writer's components; they make no directory
                    # of their own, so the log holds the finishing files only.
                    m.code("INSTXE.INI", "1")
                    for name in ("simxe", "toolsxe", "monxe", "docxe"):
                        em.component(m, name, "raw ; %s\n" % name, lang=None)
                    h.keep_system_environment(self)
                r = h.run_install(m, ["-ACCEPTLICENSE", "-DIR=" + value])
                self.assertEqual(r.box_ids(), boxes, r.log_text)
                if expected.startswith("C:"):
                    self.assertEqual(r.returncode, 0, r.log_text)
                    self.assertEqual(r.states(), [0, 1, 3, 5, 6, 7, 8])
                    # the finish phase logs its documents under the stored destination
                    log = em.read_text(h.host_path(expected.rstrip("\\") + "\\uninst.ins"))
                    self.assertEqual(log.split("\r\n")[1:], [
                        "copy %s\\license.txt" % expected, "copy %s\\readme.txt" % expected,
                        "copy %s\\BIN\\HF.csv" % expected, ""])
                else:
                    self.assertEqual(r.returncode, 1, r.log_text)
                    self.assertEqual(r.exit_line(), 1)
                    self.assertEqual(r.states(), [0, 1, 3, 5])
                    stops = r.lines_starting("silent stop on page 7: ")
                    self.assertEqual(len(stops), 1, r.log_text)
                    self.assertIn(expected, stops[0])
                    self.assertEqual(os.listdir(h.drive_c("WizTest")), ["Long Directory Name"])
                    for left in (("uninst.ins",), ("windows", "uninst.ins"), ("windows", "system32", "Pavo")):
                        self.assertIsNone(h.find_case_insensitive(h.drive_c(*left)), left)

if __name__ == "__main__":
    unittest.main()
