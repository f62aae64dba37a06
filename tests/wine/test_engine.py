"""The component engine under Wine, on media made with mkcomponent: real
SZDD files expanded by the version library, version conflicts, shared DLLs,
long and renamed names, corrupted and hostile data files, missing
components and the uninstall log."""

import os
import random
import shutil
import unittest

import engine_media as em
import harness as h
from harness import WineTestCase

LUMO_INI = h.drive_c("windows", "LUMO.ini")


def lumo(*parts):
    return h.find_case_insensitive(h.drive_c("LUMO", *parts))


class EngineInstallTest(WineTestCase):
    def test_component_is_extracted_installed_and_logged(self):
        em.full_edition(self.medium)
        payload = b"PAYLOAD " * 500
        em.component(self.medium, "core", """
md BIN
md HTML
file foo.dll BIN compress VERSION percent 30
file LongFileName.txt BIN
file LongName.htm HTML as LONGNA~1.HTM name LongName.htm
file old16.dll BIN V16ONLY
regentry Key Tools Value
simentry
regentry Name ignored CoreSim
endsimentry
""", {"foo.dll": payload, "LongFileName.txt": "long", "LongName.htm": "<html/>",
      "old16.dll": "sixteen"})
        r = em.run_probe(self.medium, ["+prepare", "+install=CORE"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertIn("component core 1", r.lines)

        # The SZDD entry FOO.DL_ was expanded to FOO.DLL by the version library.
        with open(lumo("BIN", "FOO.DLL"), "rb") as f:
            self.assertEqual(f.read(), payload)
        self.assertEqual(open(lumo("BIN", "LONGFILENAME.TXT"), "rb").read(), b"long")
        self.assertEqual(os.listdir(os.path.dirname(lumo("HTML", "x")) if lumo("HTML", "x") else
                                    lumo("HTML")), ["LongName.HTM"])
        self.assertIsNone(lumo("BIN", "OLD16.DLL"))
        for leftover in ("tempfile.tmp", "BIN/tempdest.des"):
            self.assertIsNone(lumo(*leftover.split("/")), leftover)

        log = em.read_text(h.drive_c("LUMO", "uninst.ins"))
        self.assertEqual(log.split("\r\n"), [
            ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.",
            r"md C:\LUMO\BIN", r"md C:\LUMO\HTML",
            # DestDir is "c:\LUMO"; only the md lines are upper-cased
            r"copy c:\LUMO\BIN\FOO.DLL", r"copy c:\LUMO\BIN\LONGFILENAME.TXT",
            # installed as LONGNA_1.HTM, then renamed: both names, before either exists
            r"copy c:\LUMO\HTML\LONGNA_1.HTM", r"copy c:\LUMO\HTML\LongName.HTM", ""])
        self.assertIn(r"md C:\LUMO\BIN", r.lines)
        self.assertIn(r"file c:\LUMO\BIN\FOO.DLL installed", r.lines)

        ini = em.read_text(LUMO_INI)
        self.assertIn("[Tools]\r\nKey=Value", ini)
        self.assertIn("[Simulator0]\r\nName=CoreSim", ini)

    def test_reinstall_replaces_the_file_under_its_target_name(self):
        em.full_edition(self.medium)
        for content in ("<html>old</html>", "<html>new</html>"):
            em.component(self.medium, "core", "md HTML\nfile LongName.htm HTML as LONGNA~1.HTM name LongName.htm\n",
                         {"LongName.htm": content})
            r = em.run_probe(self.medium, ["+prepare", "+install=core"])
            self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.boxes(), [])
        self.assertIn(r"file c:\LUMO\HTML\LongName.HTM installed", r.lines)
        self.assertEqual(os.listdir(lumo("HTML")), ["LongName.HTM"])
        with open(lumo("HTML", "LongName.HTM"), "rb") as f:
            self.assertEqual(f.read(), b"<html>new</html>")

    def test_older_file_is_kept_unless_the_user_overwrites(self):
        for answer, expected in ((None, "2.0.0.0"), ("YES", "1.0.0.0")):
            with self.subTest(answer=answer):
                h.reset_machine()
                em.full_edition(self.medium)
                existing = lumo("BIN") or h.drive_c("LUMO", "BIN")
                os.makedirs(existing, exist_ok=True)
                shutil.copy(em.versioned_dll("2.0.0.0"), os.path.join(existing, "VER.DLL"))
                em.component(self.medium, "ver", "md BIN\nfile ver.dll BIN compress VERSION\n",
                             {"ver.dll": em.versioned_dll("1.0.0.0")})
                args = ["-ANSWER:1072=" + answer] if answer else []
                r = em.run_probe(self.medium, ["+prepare", "+install=ver"], args)
                self.assertEqual(r.returncode, 0, r.log_text)
                self.assertEqual([b[:2] for b in r.boxes()], [(1072, answer or "NO")])
                self.assertEqual(em.fixed_version(lumo("BIN", "VER.DLL")), expected)
                self.assertEqual(sorted(os.listdir(lumo("BIN"))), ["VER.DLL"])

    def test_shared_dll_goes_to_the_system_directory_with_a_record(self):
        em.full_edition(self.medium)
        em.component(self.medium, "shr", "md BIN\nfile lumoshr.dll BIN compress SHARED\n",
                     {"lumoshr.dll": em.versioned_dll("1.0.0.0")})
        r = em.run_probe(self.medium, ["+prepare", "+install=shr"])
        self.assertEqual(r.returncode, 0, r.log_text)
        system = h.drive_c("windows", "system32", "lumoshr.dll")
        self.assertTrue(h.find_case_insensitive(system), r.log_text)
        self.assertIn("[Shared Dlls]\r\nShared0=C:\\windows\\system32\\LUMOSHR.DLL",
                      em.read_text(LUMO_INI))
        self.assertNotIn("LUMOSHR", em.read_text(h.drive_c("LUMO", "uninst.ins")))
        os.remove(h.find_case_insensitive(system))


class NewFilesAheadTest(WineTestCase):
    """New files are extracted into scratch files made ready ahead of them
    while the file before is written. Whatever comes between them (a folder
    made, a file the version library places, a compressed or long-named
    one, a component abandoned), each file keeps its own content and no
    scratch file outlives the run."""

    def mixed_component(self, corrupt_after=None):
        rng = random.Random(7)
        lines, files, expect = ["md D0", "md D1"], {}, {}
        for i in range(40):
            if i == corrupt_after:
                lines.append("unchecked copy WRONG.TXT D0 P0 L4")
            if i == 12:
                lines.append("md LATE")
            name, folder = "F%02d.BIN" % i, ("D0", "D1", "LATE")[i % 3] if i >= 12 else ("D0", "D1")[i % 2]
            if i == 20:
                name = "OLD.TXT"  # over an earlier file: the full sequence
            if i == 25:
                lines.append("file comp.dll D0 compress")
                files["comp.dll"] = expect["D0/COMP.DLL"] = os.urandom(3000)
            if i == 30:
                name = "LongFileName%d.txt" % i
            # empty, small, and larger than one write of the staged file
            size = (0, 1, 70000)[i % 3] if i < 6 else rng.randrange(1, 20000)
            files[name] = expect["%s/%s" % (folder, name.upper())] = os.urandom(size)
            lines.append("file %s %s" % (name, folder))
        lines.append("regentry After Files 1")
        em.component(self.medium, "many", "\n".join(lines) + "\n", files)
        os.makedirs(h.drive_c("LUMO", "D0"), exist_ok=True)
        with open(h.drive_c("LUMO", "D0", "OLD.TXT"), "wb") as f:
            f.write(b"the earlier file")
        return expect

    def assert_no_scratch(self):
        for dirpath, _, names in os.walk(h.drive_c("LUMO")):
            for name in names:
                self.assertNotIn(name.lower(), ("tempfile.tmp", "tempdest.des"), dirpath)

    def test_each_new_file_keeps_its_content(self):
        em.full_edition(self.medium)
        expect = self.mixed_component()
        r = em.run_probe(self.medium, ["+prepare", "+install=many"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertIn("component many 1", r.lines)
        log = em.read_text(h.drive_c("LUMO", "uninst.ins")).lower()
        for rel, data in expect.items():
            with open(lumo(*rel.split("/")), "rb") as f:
                self.assertEqual(f.read(), data, rel)
            self.assertIn("copy c:\\lumo\\%s\r\n" % rel.replace("/", "\\").lower(), log)
        self.assert_no_scratch()

    def test_an_abandoned_component_leaves_no_scratch_file(self):
        em.full_edition(self.medium)
        expect = self.mixed_component(corrupt_after=8)
        r = em.run_probe(self.medium, ["+prepare", "+install=many"])
        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertEqual(r.box_ids(), [1069])
        for i in range(8):
            rel = "%s/F%02d.BIN" % (("D0", "D1")[i % 2], i)
            with open(lumo(*rel.split("/")), "rb") as f:
                self.assertEqual(f.read(), expect[rel], rel)
        self.assertIsNone(lumo("D0", "F08.BIN"))
        self.assert_no_scratch()


class EngineFailureTest(WineTestCase):
    def test_corrupted_data_files_abandon_the_component(self):
        cases = {
            "missing P": "copy A.TXT BIN L4",
            "short content": "copy A.TXT BIN P0 L400",
            "wrong name header": "copy B.TXT BIN P0 L4",
            "climbs above the destination": r"copy A.TXT ..\..\windows P0 L4",
            "absolute directory": r"md C:\outside",
        }
        for what, line in cases.items():
            with self.subTest(what):
                h.reset_machine()
                em.full_edition(self.medium)
                em.component(self.medium, "bad", "md BIN\nfile a.txt BIN\nunchecked %s\nregentry Never Reached 1\n"
                             % line, {"a.txt": "evil"})
                snapshot = h.DriveSnapshot([r"C:\LUMO"])
                r = em.run_probe(self.medium, ["+prepare", "+install=bad"])
                snapshot.assert_contained(self, what)
                self.assertEqual(r.returncode, 2, r.log_text)
                self.assertEqual(r.box_ids(), [1069])
                self.assertIn("component bad 0", r.lines)
                self.assertFalse(os.path.exists(h.drive_c("outside")))
                self.assertFalse(h.find_case_insensitive(h.drive_c("windows", "A.TXT")))
                self.assertNotIn("Never", em.read_text(LUMO_INI) or "")

    def test_messages_follow_the_system_language(self):
        em.full_edition(self.medium)
        em.component(self.medium, "bad", "unchecked copy A.TXT BIN L4\n")
        r = em.run_probe(self.medium, ["+prepare", "+install=bad"], lang=h.LANG_FRENCH)
        self.assertEqual(r.boxes(), [(1069, "OK", r"Fichier source erroné!\nInstallation arrêtée!")])

    def test_missing_component_prompt_is_cancelled_in_silent_runs(self):
        em.full_edition(self.medium)
        r = em.run_probe(self.medium, ["+prepare", "+install=Absent"])
        self.assertEqual(r.returncode, 2)
        prompts = r.lines_starting("prompt ")
        self.assertEqual(len(prompts), 1, r.log_text)
        self.assertIn("absent", prompts[0])
        self.assertIn("component absent 0", r.lines)

    def test_add_on_appends_to_the_log_of_the_installation(self):
        h.reg_add(r"HKLM\Software\CORVANE\Lumo\6.1\Default Directories", "PavoInst", r"C:\LUMO")
        h.make_versioned_exe(h.drive_c("LUMO", "bin", "Lumo.exe"), "6.10")
        with open(h.drive_c("LUMO", "uninst.ins"), "wb") as f:
            f.write(b";old header\r\nmd C:\\LUMO\\BIN\r\n")
        self.medium.ini("INSTADON.INI", {"INSTALL": {"CODE": "1", "ADDON": "6.0"}})
        em.component(self.medium, "addon", "md SIM\nfile sim.dll SIM\n", {"sim.dll": "x"}, lang="French")
        r = em.run_probe(self.medium, ["+prepare", "+install=addon"], lang=h.LANG_FRENCH)
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(em.read_text(h.drive_c("LUMO", "uninst.ins")).split("\r\n"), [
            ";old header", r"md C:\LUMO\BIN",
            ";Le programme de désinstallation utilise le ce fichier pour désinstaller Pavo 6.1 de "
            "votre ordinateur.",
            r"md C:\LUMO\SIM", r"copy C:\LUMO\SIM\SIM.DLL", ""])  # DestDir from PavoInst


class MediaAndFinishTest(WineTestCase):
    def test_debug_mode_names_every_missing_component(self):
        self.medium.code("INST51.INI", "3")  # AM51, CC51: am51, cc51_1, cc51_2
        self.medium.code("INSTLUMO.INI", "10")  # ENGLISH only
        h.reg_add(r"HKLM\Software\CORVANE\Lumo\6.1\Default Directories", "PavoInst", r"C:\LUMO")
        em.component(self.medium, "am51", "md BIN\n")
        em.component(self.medium, "cc51_2", "md BIN\n")
        os.remove(self.medium.path("English", "cc51_2.DAT"))  # a script alone is missing
        r = em.run_probe(self.medium, ["+mediacheck"], debug=True)
        self.assertEqual(r.returncode, 1, r.log_text)
        self.assertEqual([b[2] for b in r.boxes()], [
            r"File not found: D:\English\cc51_1\cc51_1.INS or D:\English\cc51_1\cc51_1.DAT",
            r"File not found: D:\English\cc51_2\cc51_2.INS or D:\English\cc51_2\cc51_2.DAT"])

    def test_finish_phase_writes_documents_manifest_and_registry(self):
        em.full_edition(self.medium)
        self.medium.code("INSTST5.INI", "1")
        self.medium.write("license.txt", "licence")
        self.medium.write("HFST5.csv", "st5")
        self.medium.write("HFST7.csv", "st7")  # no ST7 word: not copied
        self.medium.ini("BUILD.INI", {"LUMO": {"VERSION": "6.1"},
                                      "BuildNumber": {"BN": "6.1-B5", "DATE": "2002-05-01"},
                                      "Miscellaneous": {"TARGET": "80C51", "LOGOBMP": "logo.bmp",
                                                        "DEFAULTMICRO": "P89C51RD2"}})
        self.medium.ini("BUILDXE.INI", {"LXE": {"VERSION": "1.2"}})
        em.component(self.medium, "core", "md BIN\n")
        r = em.run_probe(self.medium, ["+prepare", "+install=core", "+finish"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(em.read_text(h.drive_c("LUMO", "license.txt")), "licence")
        self.assertEqual(em.read_text(h.drive_c("LUMO", "BIN", "HFST5.csv")), "st5")
        self.assertIsNone(lumo("BIN", "HFST7.csv"))
        manifest = em.read_text(h.drive_c("LUMO", "BUILD.INI"))
        for text in ("[LUMO]\r\nVERSION=6.1", "[LKE]\r\nVERSION=1.2", "BN=6.1-B5", "DATE=2002-05-01",
                     "TARGET=80C51", r"LOGOBMP=c:\LUMO\BIN\logo.bmp"):
            self.assertIn(text, manifest)
        misc = r"HKLM\Software\CORVANE\Lumo\6.1\Miscellaneous"
        self.assertEqual(h.reg_query(misc, "BuildNumber"), "6.1-B5")
        self.assertEqual(h.reg_query(misc, "TARGET"), "80C51")
        self.assertEqual(h.reg_query(r"HKCU\Software\CORVANE\Lumo\6.1\80C51", "MicroName"), "P89C51RD2")
        self.assertEqual(em.read_text(h.drive_c("LUMO", "uninst.ins")).split("\r\n")[-8:], [
            r"copy c:\LUMO\license.txt", r"copy c:\LUMO\readme.txt", r"copy c:\LUMO\BIN\HF.csv",
            r"copy c:\LUMO\BIN\HFST5.csv", r"copy c:\LUMO\BIN\Pavo32.dsk",
            r"copy c:\LUMO\BUILD.INI", r"copy c:\LUMO\VERSIONS.TXT", ""])


class DiskFullTest(WineTestCase):
    """A destination on a 1 MB tmpfs mapped as drive E:."""

    def setUp(self):
        super().setUp()
        self.mount = em.small_drive(self, "tmpfs-full")

    def test_full_destination_gives_1070_and_exit_code_2(self):
        # 1.5 MB cannot even be extracted. 600 KB over an earlier file goes
        # through the version library: extracted to the temporary file, it
        # leaves the library no room for its copy.
        for size, earlier in ((1536 * 1024, False), (600 * 1024, True)):
            with self.subTest(size=size):
                self.install_big(size, earlier)
                r = em.run_probe(self.medium, ["+prepare", "+install=big"], [r"-DIR=E:\LUMO"])
                self.assertEqual(r.returncode, 2, r.log_text)
                self.assertEqual(r.box_ids(), [1070])
                if earlier:
                    self.assertIn(r"file E:\LUMO\BIN\BIG.BIN disk-full", r.lines)
                else:
                    # The extraction itself found the disk full: the line
                    # says what Windows answered the write.
                    self.assertEqual(r.cause(r"file E:\LUMO\BIN\BIG.BIN disk-full"), 112, r.log_text)
                self.assertIn("component big 0", r.lines)
                self.assertNotIn("After", em.read_text(LUMO_INI) or "")
                self.assertFalse(os.path.exists(os.path.join(self.mount, "LUMO", "tempfile.tmp")))

    def test_a_new_file_needs_room_for_one_copy(self):
        # Placed where it belongs as it is extracted, a new file is never on
        # the disk twice: 600 KB fit on the 1 MB drive.
        self.install_big(600 * 1024, False)
        r = em.run_probe(self.medium, ["+prepare", "+install=big"], [r"-DIR=E:\LUMO"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertIn(r"file E:\LUMO\BIN\BIG.BIN installed", r.lines)
        self.assertEqual(os.path.getsize(os.path.join(self.mount, "LUMO", "BIN", "BIG.BIN")), 600 * 1024)
        self.assertEqual(sorted(os.listdir(os.path.join(self.mount, "LUMO", "BIN"))), ["BIG.BIN"])

    def install_big(self, size, earlier):
        """The medium's component "big": one file of `size` random bytes,
        on an empty drive E: (or over an earlier one-byte BIG.BIN)."""
        for name in os.listdir(self.mount):
            shutil.rmtree(os.path.join(self.mount, name), ignore_errors=True)
        if earlier:
            os.makedirs(os.path.join(self.mount, "LUMO", "BIN"))
            with open(os.path.join(self.mount, "LUMO", "BIN", "BIG.BIN"), "wb") as f:
                f.write(b"x")
        em.full_edition(self.medium)
        em.component(self.medium, "big", "md BIN\nfile big.bin BIN\nregentry After Full 1\n",
                     {"big.bin": os.urandom(size)})

if __name__ == "__main__":
    unittest.main()
