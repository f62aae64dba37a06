"""Start-up and configuration of install.exe under Wine: feature words,
the refusals before the first page, language, debug mode, the Windows
version test and hostile medium files."""

import os
import unittest

import harness as h
from harness import WineTestCase

LUMO_KEY = r"HKLM\Software\CORVANE\Lumo\6.1"
DIRS_KEY = LUMO_KEY + r"\Default Directories"
MISC_KEY = LUMO_KEY + r"\Miscellaneous"


def install_ide(version_text, dest=r"C:\PAVO"):
    """An earlier installation: PavoInst in the registry and a Lumo.exe with
    a real version resource in its bin folder."""
    h.reg_add(DIRS_KEY, "PavoInst", dest)
    h.make_versioned_exe(h.host_path(dest + r"\bin\Lumo.exe"), version_text)


class FeatureWordsTest(WineTestCase):
    def test_ini_combinations_give_the_feature_words(self):
        cases = [
            # (files and CODE values, expected words)
            ({"INSTLUMO.INI": "11", "INST51.INI": "3"}, {"EditionMask": "0x00000011", "Tools51Mask": "0x00000003"}),
            ({"INSTLUMO.INI": "1", "INSTXA.INI": "0x2000000", "INSTST6.INI": "x", "INSTMX.INI": "zz"},
             {"ToolsXAMask": "0x02000000", "ToolsST6Mask": "0x00000000", "ToolsMXMask": "0x00000000"}),
            ({"INSTLUMO.INI": "1", "INSTADON.INI": "1F", "INSTST5.INI": "ffffffff", "INSTST7.INI": "20",
              "INSTXE.INI": "20001"},
             {"AddOnMask": "0x0000001F", "ToolsST5Mask": "0xFFFFFFFF", "ToolsST7Mask": "0x00000020",
              "ToolsXEMask": "0x00020001", "Tools251Mask": "0x00000000"}),
            # a value of 20 characters is cut to 19: the last digit is lost
            ({"INSTLUMO.INI": "0000000000000000001F"}, {"EditionMask": "0x00000001"}),
        ]
        for files, expected in cases:
            with self.subTest(files=files):
                for name in os.listdir(self.medium.root):
                    if name.upper().endswith(".INI"):
                        os.remove(self.medium.path(name))
                for name, value in files.items():
                    self.medium.code(name, value)
                r = h.run_install(self.medium)
                cfg = r.config()
                # An administrator's machine: no warning. The media check that
                # follows the configuration refuses these component-less media.
                self.assertEqual(r.box_ids(), [1104])
                for word, value in expected.items():
                    self.assertEqual(cfg[word], value, word)
                self.assertEqual(cfg["SourceDir"], "D:\\")

    def test_patch_values_and_addon_version_are_read(self):
        h.reg_add(DIRS_KEY, "PavoInst", r"C:\PAVO")
        h.reg_add(MISC_KEY, "BuildNumber", "6.1-b2x")
        self.medium.ini("PATCH.INI", {"INSTALL": {"PATCH": "11", "BN": "b2", "DISK": "SP1",
                                                   "Desc": "Service pack", "Dir": "\\BIN"}})
        self.medium.ini("INSTADON.INI", {"INSTALL": {"CODE": "0", "ADDON": "6.05"}})
        cfg = h.run_install(self.medium).config()
        self.assertEqual(cfg["PatchMask"], "0x00000011")
        self.assertEqual(cfg["PatchBuild"], "B2")  # upper-cased by the build test
        self.assertEqual(cfg["PatchDisk"], "SP1")
        self.assertEqual(cfg["PatchDesc"], "Service pack")
        self.assertEqual(cfg["PatchDir"], "\\BIN")
        self.assertAlmostEqual(float(cfg["AddOnVersion"]), 6.05, places=5)
        self.assertEqual(cfg["DestDir"], r"C:\PAVO")
        self.assertEqual(cfg["PreviousInstall"], "1")


# A medium that passes the configuration goes on to the media check, which
# refuses these component-less media with 1104: that box, alone, is the sign
# that the configuration let it through (and not that the run died first).
MEDIA_CHECK_REFUSAL = [1104]


class RefusalTest(WineTestCase):
    def assert_ends(self, r, boxes):
        """The run showed exactly these boxes and ended with exit code 1,
        as its last log line says."""
        self.assertEqual(r.box_ids(), boxes, r.lines)
        self.assertEqual(r.exit_line(), 1, r.lines)
        self.assertEqual(r.lines[-1], "exit 1")
        self.assertEqual(r.returncode, 1)

    def test_no_ide_and_no_full_edition_is_refused_with_1095(self):
        self.medium.code("INSTADON.INI", "4")
        r = h.run_install(self.medium)
        self.assert_ends(r, [1095])

    def test_stand_alone_mx_kit_passes_on_a_machine_without_the_ide(self):
        self.medium.code("INSTMX.INI", "20")
        r = h.run_install(self.medium)
        self.assert_ends(r, MEDIA_CHECK_REFUSAL)

    def test_key_without_install_directory_refuses_a_tool_kit(self):
        h.reg_add(DIRS_KEY, "Other", "x")
        self.medium.code("INSTMX.INI", "20")
        r = h.run_install(self.medium)
        self.assert_ends(r, [1095])

    def test_patch_build_must_match_the_installed_build_number(self):
        h.reg_add(DIRS_KEY, "PavoInst", r"C:\PAVO")
        self.medium.ini("PATCH.INI", {"INSTALL": {"PATCH": "1", "BN": "b2"}})
        for installed, boxes in (("6.1-B3", [1096]), ("6.1-b2x", MEDIA_CHECK_REFUSAL)):
            with self.subTest(installed=installed):
                h.reg_add(MISC_KEY, "BuildNumber", installed)
                r = h.run_install(self.medium)
                self.assert_ends(r, boxes)

    def test_addon_needs_an_ide_at_least_as_new(self):
        install_ide("6.10")
        for addon, refused in (("6.2", True), ("6.0", False)):
            with self.subTest(addon=addon):
                self.medium.ini("INSTADON.INI", {"INSTALL": {"CODE": "4", "ADDON": addon}})
                r = h.run_install(self.medium)
                self.assertAlmostEqual(float(r.config()["InstalledVersion"]), 6.1, places=5)
                self.assertEqual(1096 in r.box_ids(), refused)
                if refused:
                    self.assertEqual(r.returncode, 1)

    def test_unreadable_ide_version_counts_as_zero(self):
        h.reg_add(DIRS_KEY, "PavoInst", r"C:\PAVO")  # no Lumo.exe there
        self.medium.ini("INSTADON.INI", {"INSTALL": {"CODE": "4", "ADDON": "0.5"}})
        r = h.run_install(self.medium)
        self.assertEqual(r.config()["InstalledVersion"], "0")
        self.assertIn(1096, r.box_ids())

    def test_ide_found_on_path_only_sets_the_flag(self):
        h.reg_add(DIRS_KEY, "Other", "x")
        h.make_versioned_exe(h.drive_c("windows", "Lumo.exe"), "6.10")
        self.addCleanup(os.remove, h.drive_c("windows", "Lumo.exe"))
        self.medium.code("INSTLUMO.INI", "1")
        r = h.run_install(self.medium)
        self.assertEqual(r.config()["IdeOnPath"], "1")
        self.assertEqual(r.config()["InstalledVersion"], "0")


class LanguageAndModesTest(WineTestCase):
    def test_french_system_gets_french_texts_and_help(self):
        self.medium.code("INSTADON.INI", "4")
        r = h.run_install(self.medium, lang=h.LANG_FRENCH)
        cfg = r.config()
        self.assertEqual(cfg["LanguageOffset"], "1000")
        self.assertEqual(cfg["HelpFile"], "D:\\INSTFR.HLP")
        boxes = r.boxes()
        self.assertEqual(boxes[-1][0], 1095)
        self.assertEqual(boxes[-1][2], "L'installation ne trouve pas LUMO.EXE.\\nVeuillez installer Pavo avant de continuer.")

    def test_other_french_locales_get_english(self):
        self.medium.code("INSTADON.INI", "4")
        r = h.run_install(self.medium, lang=h.LANG_FRENCH_CANADA)
        self.assertEqual(r.config()["LanguageOffset"], "0")
        self.assertEqual(r.config()["HelpFile"], "D:\\INSTALL.HLP")
        self.assertTrue(r.boxes()[-1][2].startswith("The setup could not find LUMO.EXE."))

    def test_debug_mode_box(self):
        self.medium.code("INSTLUMO.INI", "1")
        r = h.run_install(self.medium, debug=True)
        self.assertEqual(r.boxes()[0], (0, "OK", "Debug mode = 1"))
        plain = h.run_install(self.medium)
        self.assertNotIn((0, "OK", "Debug mode = 1"), plain.boxes())

    def test_debug_after_another_switch_is_refused(self):
        # -DEBUG after -SILENT, in the command line Windows hands over, is a
        # switch the setup does not know; which others it refuses is the
        # parser's rule, tested natively.
        self.medium.code("INSTLUMO.INI", "1")
        r = h.run_install(self.medium, ["-DEBUG"])
        self.assertEqual(r.returncode, 1)
        self.assertEqual(r.exit_line(), 1)
        self.assertEqual(len(r.boxes()), 1)
        self.assertNotIn("config EditionMask=0x00000001", r.lines)

    def test_switches_ignore_case(self):
        self.medium.code("INSTLUMO.INI", "1")
        r = h.run_install(self.medium, ["-answer:1247=ok"], debug=False)
        self.assertIn("config EditionMask=0x00000001", r.lines)

    def test_missing_admin_rights_warn_and_go_on(self):
        # A probe file the setup can neither create nor remove (read-only):
        # one it can remove is what a killed run left, and no refusal.
        probe = h.drive_c("windows", "system32", "Q$$1.\u00a3Q\u00a3")
        self.medium.code("INSTLUMO.INI", "1")
        open(probe, "w").close()
        r = h.run_install(self.medium)
        self.assertEqual(r.box_ids(), [1104])
        self.assertFalse(os.path.exists(probe))
        open(probe, "w").close()
        os.chmod(probe, 0o444)
        self.addCleanup(os.remove, probe)
        r = h.run_install(self.medium)
        # The warning does not stop the setup: the media check after the
        # configuration still runs (and refuses this component-less medium).
        self.assertEqual(r.box_ids(), [1247, 1104])
        self.assertIn("config EditionMask=0x00000001", r.lines)

    def test_windows_versions(self):
        self.medium.code("INSTLUMO.INI", "1")
        for version, nt, refused in (("win98", "0", False), ("winxp", "1", False), ("win31", None, True)):
            with self.subTest(version=version):
                h.set_windows_version(version)
                r = h.run_install(self.medium)
                if refused:
                    self.assertIn(1065, r.box_ids())
                    self.assertEqual(r.returncode, 1)
                else:
                    self.assertEqual(r.config()["IsNT"], nt)
                    self.assertNotIn(1065, r.box_ids())
        h.set_windows_version(None)


class HostileMediumTest(WineTestCase):
    def test_garbage_and_huge_ini_files_never_crash(self):
        import random
        rnd = random.Random(7)
        payloads = [
            bytes(rnd.randrange(256) for _ in range(4096)),
            b"[INSTALL]\r\nCODE=" + b"F" * 100000 + b"\r\n",
            b"[INSTALL]\r\nCODE=" + b"\x00\xff" * 50 + b"\r\n",
            b"[INSTALL\r\nCODE\r\n=\r\n",
            b"",
        ]
        for i, payload in enumerate(payloads):
            with self.subTest(payload=i):
                for name in ("INSTLUMO.INI", "INST51.INI", "INSTADON.INI", "PATCH.INI"):
                    with open(self.medium.path(name), "wb") as f:
                        f.write(payload)
                snapshot = h.DriveSnapshot([r"C:\LUMO", r"C:\PAVO"])
                r = h.run_install(self.medium)
                snapshot.assert_contained(self, "payload %d" % i)
                self.assertIn(r.returncode, (0, 1, 2, 3))
                self.assertEqual(r.exit_line(), r.returncode)

    def test_long_patch_values_are_cut_to_19_characters(self):
        h.reg_add(DIRS_KEY, "PavoInst", r"C:\PAVO")
        self.medium.ini("PATCH.INI", {"INSTALL": {"PATCH": "1", "DISK": "D" * 300, "Desc": "E" * 25}})
        cfg = h.run_install(self.medium).config()
        self.assertEqual(cfg["PatchDisk"], "D" * 19)
        self.assertEqual(cfg["PatchDesc"], "E" * 19)


if __name__ == "__main__":
    unittest.main()
