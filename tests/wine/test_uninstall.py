"""PAVORMV.EXE under Wine: a medium made with mkcomponent is installed by
install.exe -SILENT, then the uninstaller (installed with it, run from the
installation as its shortcut runs it) removes it again; a user's file, a file
held open by another program, the answer No, a French system, and the
Windows entries of the installation (made in the prefix by the test, as the
environment configuration would make them)."""

import contextlib
import ntpath
import os
import shutil
import subprocess

import engine_media as em
import harness as h
from harness import WineTestCase

PAVORMV = os.path.join(h.BUILD, "win32", "bin", "PAVORMV.EXE")
HOLDER = os.path.join(h.BUILD, "win32", "bin", "file_holder.exe")
RUN_LOG_WIN = r"C:\lumo-uninstall.log"
LOG_WIN = r"C:\LUMO\uninst.ins"

UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumo"
APP_PATH_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Lumo.exe"
ENVIRONMENT_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
SHELL_FOLDERS = r"Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
LINKS = ("Lumo IDE.lnk", "Lumo Reference.lnk", "Pavo Uninstall.lnk")
RECORD_KEY = r"HKLM\Software\Pavo Setup\6.1"
BASE_PATH = r"%SystemRoot%\system32;%SystemRoot%;%SystemRoot%\system32\wbem"

# LUMO and ENGLISH, and the components such an edition's media check asks for.
FULL_EDITION = 0x11
COMPONENTS = {
    "Lumo_1": ("md BIN\nfile lumo.exe BIN\nfile PAVORMV.EXE .\n"
               "md EXAMPLES\\BLINKY\\SRC\nfile main.c EXAMPLES\\BLINKY\\SRC\n"
               "file blinky.prj EXAMPLES\\BLINKY\n",
               {"lumo.exe": b"MZ ide", "PAVORMV.EXE": PAVORMV, "main.c": "int main(void) { return 0; }\n",
                "blinky.prj": "[Project]\n"}),
    "Lumo_2": ("md HELP\nfile lumo32.hlp HELP\nmd INC\\51\nfile reg51.h INC\\51\n",
               {"lumo32.hlp": b"help", "reg51.h": "sfr P0 = 0x80;\n"}),
    "Lumo_3": ("md LIB\\CCLIB\nfile c51s.lib LIB\\CCLIB\n", {"c51s.lib": b"lib"}),
    "Lumo_4": ("md BIN\nfile a51.exe BIN\n", {"a51.exe": b"MZ asm"}),
    "Lumo_5": ("md BIN\nfile l51.exe BIN\n", {"l51.exe": b"MZ link"}),
    "Version": ("md BIN\nfile version.dll BIN\n", {"version.dll": b"MZ version"}),
    "Debug": ("md BIN\nfile dbg51.dll BIN\n", {"dbg51.dll": b"MZ debug"}),
}


def run_uninstaller(args=(), lang=h.LANG_ENGLISH, program=r"C:\LUMO\PAVORMV.EXE", log=LOG_WIN):
    """Runs the uninstaller unattended with its run log; returns RunResult."""
    log_host = h.drive_c("lumo-uninstall.log")
    with contextlib.suppress(FileNotFoundError):
        os.remove(log_host)
    argv = [h.WINE, program, log, "-SILENT", "-LOG=" + RUN_LOG_WIN] + list(args)
    r = h.run_captured(argv, env=h.wine_env(lang), timeout=300)
    text = ""
    if os.path.exists(log_host):
        with open(log_host, "rb") as f:
            text = f.read().decode("cp1252")
    return h.RunResult(r.returncode, text)


def upper(lines):
    return [l.upper() for l in lines]


def tree(root):
    """Every file and folder below root, as relative paths ('dir/' for folders)."""
    out = set()
    for base, dirs, files in os.walk(root):
        rel = os.path.relpath(base, root)
        for d in dirs:
            out.add(os.path.normpath(os.path.join(rel, d)) + "/")
        for f in files:
            out.add(os.path.normpath(os.path.join(rel, f)))
    return out


def reg_value(key, name):
    """(type name, text) of a value whose name may hold blanks, or None."""
    r = h.run_captured([h.WINE, "reg", "query", key, "/v", name])
    for line in r.stdout.decode("cp1252", "replace").splitlines():
        line = line.strip()
        if line.lower().startswith(name.lower()):
            parts = line[len(name):].split(None, 1)
            if parts and parts[0].startswith("REG_"):
                return parts[0], parts[1] if len(parts) > 1 else ""
    return None


def programs_folder(root, name):
    """Host path of a programs folder as the shell registers it."""
    return h.host_path(reg_value(root + "\\" + SHELL_FOLDERS, name)[1])


class UninstallTestCase(WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for program in (PAVORMV, HOLDER):
            if not os.path.exists(program):
                raise RuntimeError("not built: " + program)

    def setUp(self):
        super().setUp()
        self.addCleanup(shutil.rmtree, h.drive_c("LUMO"), True)
        self.addCleanup(self.remove_moved_uninstallers)
        # what an installation registers with Windows, from none; other
        # modules' installations may have left their directories on Path
        h.keep_system_environment(self)
        h.reg_add(ENVIRONMENT_KEY, "Path", BASE_PATH, "REG_EXPAND_SZ")
        self.groups = [os.path.join(programs_folder("HKLM", "Common Programs"), "Corvane Kit 6.1"),
                       os.path.join(programs_folder("HKCU", "Programs"), "Corvane Kit 6.1")]
        self.clear_windows_entries()
        self.addCleanup(self.clear_windows_entries)

    def clear_windows_entries(self):
        h.reg_import("[-HKEY_CLASSES_ROOT\\.prj]\n[-HKEY_CLASSES_ROOT\\prjfile]\n"
                     "[-%s]\n[-%s]\n" % (UNINSTALL_KEY.replace("HKLM", "HKEY_LOCAL_MACHINE"),
                                          APP_PATH_KEY.replace("HKLM", "HKEY_LOCAL_MACHINE")))
        for g in self.groups:
            shutil.rmtree(g, ignore_errors=True)

    @staticmethod
    def remove_moved_uninstallers():
        """The copies a run moved aside wait for a restart of the prefix."""
        users = h.drive_c("users")
        for user in os.listdir(users):
            temp = os.path.join(users, user, "Temp")
            for name in os.listdir(temp) if os.path.isdir(temp) else ():
                if name.upper().startswith("~PAVORMV"):
                    os.remove(os.path.join(temp, name))

    def install(self):
        """A full edition installed unattended into C:\\LUMO."""
        self.medium.code("INSTLUMO.INI", "%X" % FULL_EDITION)
        for name, (manifest, files) in COMPONENTS.items():
            em.component(self.medium, name, manifest, files)
        r = h.run_install(self.medium, ["-ACCEPTLICENSE"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(len(r.lines_starting("component ")), len(COMPONENTS), r.log_text)
        self.assertTrue(os.path.exists(h.drive_c("LUMO", "PAVORMV.EXE")))
        return r


class UninstallAfterInstallTest(UninstallTestCase):
    def test_nothing_of_the_installation_is_left(self):
        path_before = h.reg_query(ENVIRONMENT_KEY, "Path")
        self.install()
        installed = tree(h.drive_c("LUMO"))
        # what the environment configuration registered for it
        self.assertTrue(h.reg_key_exists(UNINSTALL_KEY))
        self.assertTrue(h.reg_key_exists(APP_PATH_KEY))
        self.assertEqual(sorted(os.listdir(self.groups[0])), sorted(LINKS))
        self.assertIn(r"\LUMO\BIN;", h.reg_query(ENVIRONMENT_KEY, "Path").upper())
        self.assertIn("EXAMPLES/BLINKY/SRC/MAIN.C", {p.upper() for p in installed})
        # a read-only file is the product's all the same
        os.chmod(h.find_case_insensitive(h.drive_c("LUMO", "HELP", "lumo32.hlp")), 0o444)
        # a service pack appends its lines, naming some files again
        with open(h.drive_c("LUMO", "uninst.ins"), "ab") as f:
            f.write(b";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\r\n"
                    b"md C:\\LUMO\\BIN\r\ncopy C:\\LUMO\\BIN\\lumo.exe\r\n")
        # what a setup stopped half-way leaves: its scratch files and the
        # version library's copies of a file it was installing
        for rel in ("tempfile.tmp", "BIN/tempdest.des", "LIB/CCLIB/VER1A2B.TMP", "ver7.tmp"):
            with open(os.path.join(h.find_case_insensitive(h.drive_c("LUMO")), *rel.split("/")), "wb") as f:
                f.write(b"left by a stopped setup")

        r = run_uninstaller()

        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.exit_line(), 0)
        self.assertFalse(os.path.exists(h.drive_c("LUMO")), r.log_text)
        self.assertFalse(h.reg_key_exists(UNINSTALL_KEY))
        self.assertFalse(h.reg_key_exists(APP_PATH_KEY))
        self.assertFalse(os.path.exists(self.groups[0]))
        # the entry goes, with the separator the setup added before it
        self.assertEqual(h.reg_query(ENVIRONMENT_KEY, "Path").rstrip(";"), path_before.rstrip(";"))
        self.assertEqual(r.box_ids(), [1301, 1302])
        self.assertEqual(r.lines_starting("kept "), [])
        self.assertEqual(r.lines_starting("ignored "), [])
        removed = r.lines_starting("removed ")
        # the files first, the folders deepest first, the installation folder
        # last (only the machine's record, when the setup made one, after it)
        removed = upper(removed)
        self.assertEqual([l for l in removed if not l.startswith("REMOVED HKLM")][-1], r"REMOVED C:\LUMO")
        self.assertFalse(h.reg_key_exists(RECORD_KEY))
        order = [removed.index(r"REMOVED C:\LUMO\EXAMPLES\BLINKY\SRC\MAIN.C"),
                 removed.index(r"REMOVED C:\LUMO\EXAMPLES\BLINKY\SRC"),
                 removed.index(r"REMOVED C:\LUMO\EXAMPLES\BLINKY"),
                 removed.index(r"REMOVED C:\LUMO\EXAMPLES"),
                 removed.index(r"REMOVED C:\LUMO\LIB\CCLIB"),
                 removed.index(r"REMOVED C:\LUMO\LIB")]
        self.assertEqual(order[:4], sorted(order[:4]))
        self.assertLess(order[4], order[5])
        self.assertLess(removed.index(r"REMOVED C:\LUMO\PAVORMV.EXE"), order[1])
        # the running uninstaller moved out of the way, to go when Windows next starts
        aside = r.lines_starting("at-restart ")
        self.assertEqual(len(aside), 1, r.log_text)
        temp_copy = h.find_case_insensitive(h.host_path(aside[0].split(" ", 1)[1]))
        self.assertIsNotNone(temp_copy)
        h.run_captured([h.WINE, "wineboot", "-r"], timeout=300)
        self.assertFalse(os.path.exists(temp_copy))

    def test_a_users_file_survives_with_its_folder(self):
        self.install()
        with open(h.drive_c("LUMO", "EXAMPLES", "notes.txt"), "w") as f:
            f.write("mine")
        # not a name the version library gives its copies
        with open(h.drive_c("LUMO", "EXAMPLES", "VERSION.TMP"), "w") as f:
            f.write("mine")

        r = run_uninstaller()

        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(tree(h.drive_c("LUMO")), {"EXAMPLES/", "EXAMPLES/notes.txt", "EXAMPLES/VERSION.TMP"})
        self.assertIn(r"KEPT C:\LUMO\EXAMPLES NOT-EMPTY", upper(r.lines))
        boxes = r.boxes()
        self.assertEqual(boxes[-1][0], 1303)
        self.assertIn(r"C:\LUMO\EXAMPLES", boxes[-1][2].upper())

    def test_a_file_held_open_is_reported_and_a_second_run_finishes(self):
        self.install()
        ready = h.drive_c("holder-ready")
        release = h.drive_c("holder-release")
        for flag in (ready, release):
            with contextlib.suppress(FileNotFoundError):
                os.remove(flag)
        held = h.find_case_insensitive(h.drive_c("LUMO", "BIN", "a51.exe"))
        shutil.copy(HOLDER, h.drive_c("file_holder.exe"))
        with open(os.devnull, "wb") as null:
            holder = subprocess.Popen([h.WINE, r"C:\file_holder.exe", r"C:\LUMO\BIN\A51.EXE",
                                       r"C:\holder-ready", r"C:\holder-release"],
                                      env=h.wine_env(), stdin=subprocess.DEVNULL, stdout=null, stderr=null)
        self.addCleanup(lambda: holder.poll() is None and holder.kill())
        h.wait_until(lambda: os.path.exists(ready), "the holder to hold the file")

        r = run_uninstaller()

        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertIn(r"KEPT C:\LUMO\BIN\A51.EXE IN-USE", upper(r.lines))
        # The line names what Windows answered: a sharing violation, in its words.
        kept = next(l for l in r.lines if l.upper() == r"KEPT C:\LUMO\BIN\A51.EXE IN-USE")
        self.assertEqual(r.cause(kept), 32, r.log_text)
        self.assertRegex(r.raw_lines[r.lines.index(kept)], r" \(error 32: \S[^\r\n]*[^.]\)$")
        self.assertEqual(r.boxes()[-1][0], 1304)
        self.assertIn(r"C:\LUMO\BIN\A51.EXE", r.boxes()[-1][2].upper())
        self.assertTrue(os.path.exists(held))
        self.assertFalse(h.find_case_insensitive(h.drive_c("LUMO", "BIN", "l51.exe")))
        # what it takes to run again stays
        self.assertTrue(os.path.exists(h.drive_c("LUMO", "PAVORMV.EXE")))
        self.assertTrue(os.path.exists(h.drive_c("LUMO", "uninst.ins")))

        open(release, "w").close()
        self.assertEqual(holder.wait(timeout=60), 0)
        r = run_uninstaller()
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertFalse(os.path.exists(h.drive_c("LUMO")), r.log_text)

    def test_no_leaves_everything(self):
        self.install()
        installed = tree(h.drive_c("LUMO"))
        r = run_uninstaller(["-ANSWER:1301=NO"])
        self.assertEqual(r.returncode, 3, r.log_text)
        self.assertEqual(r.boxes()[0][:2], (1301, "NO"))
        self.assertEqual(tree(h.drive_c("LUMO")), installed)

    def test_french_texts_on_a_french_system(self):
        self.install()
        r = run_uninstaller(lang=h.LANG_FRENCH)
        self.assertEqual(r.returncode, 0, r.log_text)
        boxes = r.boxes()
        self.assertEqual([b[0] for b in boxes], [1301, 1302])
        self.assertIn("Voulez-vous continuer ?", boxes[0][2])
        self.assertEqual(boxes[1][2], "Pavo 6.1 a \u00e9t\u00e9 supprim\u00e9 de votre ordinateur.")


class UninstallWindowsEntriesTest(UninstallTestCase):
    """The entries the environment configuration makes, made here by hand
    (keys, a group of link files, a PATH entry) for a small installation."""

    def setUp(self):
        super().setUp()
        self.old_path = h.reg_query(ENVIRONMENT_KEY, "Path")
        os.makedirs(h.drive_c("LUMO", "BIN"))
        shutil.copy(PAVORMV, h.drive_c("LUMO", "PAVORMV.EXE"))
        with open(h.drive_c("LUMO", "BIN", "LUMO.EXE"), "wb") as f:
            f.write(b"MZ")
        with open(h.drive_c("LUMO", "uninst.ins"), "wb") as f:
            f.write(b";header\r\nmd C:\\LUMO\\BIN\r\ncopy C:\\LUMO\\BIN\\LUMO.EXE\r\n"
                    b"copy C:\\LUMO\\.\\PAVORMV.EXE\r\n")

    def register(self, uninstall_log=LOG_WIN, bin_dir=r"C:\LUMO\Bin"):
        h.reg_add(UNINSTALL_KEY, "DisplayName", "Pavo 6.1")
        h.reg_add(UNINSTALL_KEY, "UninstallString",
                  '%s\\PAVORMV.EXE "%s"' % (ntpath.dirname(uninstall_log), uninstall_log))
        h.reg_add(APP_PATH_KEY, None, bin_dir + r"\Lumo.exe")
        h.reg_add(APP_PATH_KEY, "Path", bin_dir)
        for g in self.groups:
            os.makedirs(g, exist_ok=True)
            for link in LINKS:
                open(os.path.join(g, link), "wb").close()

    def test_this_installations_entries_go(self):
        self.register()
        h.reg_add(ENVIRONMENT_KEY, "Path", self.old_path + r";c:\lumo\bin\;C:\LUMO\Bin2", "REG_EXPAND_SZ")
        open(os.path.join(self.groups[1], "My own.lnk"), "wb").close()

        r = run_uninstaller()

        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertFalse(h.reg_key_exists(UNINSTALL_KEY))
        self.assertFalse(h.reg_key_exists(APP_PATH_KEY))
        self.assertEqual(h.reg_query(ENVIRONMENT_KEY, "Path"), self.old_path + r";C:\LUMO\Bin2")
        self.assertEqual(h.reg_query_typed(ENVIRONMENT_KEY, "Path")[0], "REG_EXPAND_SZ")
        self.assertFalse(os.path.exists(self.groups[0]))
        self.assertEqual(os.listdir(self.groups[1]), ["My own.lnk"])
        self.assertFalse(os.path.exists(h.drive_c("LUMO")))
        self.assertIn(r"removed PATH C:\LUMO\Bin", r.lines)

    def test_another_installations_entries_stay(self):
        self.register(uninstall_log=r"D:\PAVO\uninst.ins", bin_dir=r"D:\PAVO\Bin")
        h.reg_add(ENVIRONMENT_KEY, "Path", self.old_path + r";D:\PAVO\Bin", "REG_EXPAND_SZ")

        r = run_uninstaller()

        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(h.reg_query(UNINSTALL_KEY, "UninstallString"), r'D:\PAVO\PAVORMV.EXE "D:\PAVO\uninst.ins"')
        self.assertEqual(h.reg_query(APP_PATH_KEY, "Path"), r"D:\PAVO\Bin")
        self.assertEqual(h.reg_query(ENVIRONMENT_KEY, "Path"), self.old_path + r";D:\PAVO\Bin")
        for g in self.groups:
            self.assertEqual(sorted(os.listdir(g)), sorted(LINKS))
        self.assertFalse(os.path.exists(h.drive_c("LUMO")))

    def test_windows_98_keeps_the_path_and_deletes_through_wininit(self):
        wininit = h.drive_c("windows", "WININIT.INI")
        with contextlib.suppress(FileNotFoundError):
            os.remove(wininit)
        self.addCleanup(lambda: os.path.exists(wininit) and os.remove(wininit))
        h.set_windows_version("win98")
        self.addCleanup(h.set_windows_version, None)
        self.register()
        h.reg_add(ENVIRONMENT_KEY, "Path", self.old_path + r";C:\LUMO\Bin", "REG_EXPAND_SZ")

        r = run_uninstaller()

        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(h.reg_query(ENVIRONMENT_KEY, "Path"), self.old_path + r";C:\LUMO\Bin")
        self.assertFalse(h.reg_key_exists(UNINSTALL_KEY))
        # Windows 98 deletes the moved uninstaller at its next start
        aside = r.lines_starting("at-restart ")
        self.assertEqual(len(aside), 1, r.log_text)
        with open(wininit, "rb") as f:
            text = f.read().decode("cp1252")
        self.assertTrue(text.startswith("[rename]\r\nNUL="), text)
        named = text.split("\r\n")[1][len("NUL="):]  # its short (8.3) form
        moved = aside[0].split(" ", 1)[1]
        self.assertEqual(ntpath.dirname(named).upper(), ntpath.dirname(moved).upper())


def record(values):
    """Seeds the setup's record of the machine: {subkey ("" for the key
    itself): {name: text}}, in one regedit run."""
    def quoted(text):
        return '"%s"' % text.replace("\\", "\\\\").replace('"', '\\"')
    root = RECORD_KEY.replace("HKLM", "HKEY_LOCAL_MACHINE")
    text = ""
    for sub, named in values.items():
        text += "[%s]\n" % (root + ("\\" + sub if sub else ""))
        for name, value in named.items():
            text += "%s=%s\n" % (quoted(name), quoted(value))
        text += "\n"
    h.reg_import(text)


class UninstallTrustTest(UninstallTestCase):
    """What the uninstaller believes: only the record of the machine beyond
    its folder, and the file system over the text of a path. A small
    installation made by hand, a folder outside it that must survive."""

    def setUp(self):
        super().setUp()
        h.reg_delete(RECORD_KEY)
        self.addCleanup(h.reg_delete, RECORD_KEY)
        os.makedirs(h.drive_c("LUMO", "BIN"))
        shutil.copy(PAVORMV, h.drive_c("LUMO", "PAVORMV.EXE"))
        with open(h.drive_c("LUMO", "BIN", "LUMO.EXE"), "wb") as f:
            f.write(b"MZ")
        self.outside = h.drive_c("OUTSIDE")
        os.makedirs(self.outside)
        self.addCleanup(shutil.rmtree, self.outside, True)
        with open(os.path.join(self.outside, "victim.txt"), "wb") as f:
            f.write(b"not the installation's")

    def write_log(self, lines=b""):
        with open(h.drive_c("LUMO", "uninst.ins"), "wb") as f:
            f.write(b";header\r\nmd C:\\LUMO\\BIN\r\ncopy C:\\LUMO\\BIN\\LUMO.EXE\r\n"
                    b"copy C:\\LUMO\\PAVORMV.EXE\r\n" + lines)

    def system_file(self, name):
        path = os.path.join(h.find_case_insensitive(h.drive_c("windows", "system32")), name)
        with open(path, "wb") as f:
            f.write(b"MZ " + name.encode())
        self.addCleanup(lambda: os.path.exists(path) and os.remove(path))
        return path

    def test_a_link_inside_the_installation_is_never_followed(self):
        # Wine shows a Unix link to a folder with the reparse-point
        # attribute, one to a file as a plain file; the final path by handle
        # tells where either leads.
        os.symlink("../OUTSIDE", h.drive_c("LUMO", "J"))
        os.symlink("../../OUTSIDE/victim.txt", h.drive_c("LUMO", "BIN", "flink.txt"))
        self.write_log(b"md C:\\LUMO\\J\r\ncopy C:\\LUMO\\J\\victim.txt\r\n"
                       b"copy C:\\LUMO\\BIN\\flink.txt\r\n")

        r = run_uninstaller()

        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertTrue(os.path.exists(os.path.join(self.outside, "victim.txt")))
        self.assertTrue(os.path.islink(h.drive_c("LUMO", "J")))
        kept = upper(r.lines_starting("kept "))
        self.assertIn(r"KEPT C:\LUMO\J\VICTIM.TXT UNSAFE-PATH", kept)
        self.assertIn(r"KEPT C:\LUMO\BIN\FLINK.TXT UNSAFE-PATH", kept)
        self.assertIn(r"KEPT C:\LUMO\J UNSAFE-PATH", kept)
        self.assertFalse(h.find_case_insensitive(h.drive_c("LUMO", "BIN", "LUMO.EXE")))
        self.assertEqual(r.box_ids(), [1301, 1304])

    def test_a_tampered_log_naming_files_outside_removes_none_of_them(self):
        self.system_file("pavonew.dll")
        self.write_log(b"md C:\\OUTSIDE\r\ncopy C:\\OUTSIDE\\victim.txt\r\n"
                       b"copy C:\\LUMO\\..\\OUTSIDE\\victim.txt\r\n"
                       b"copy C:\\windows\\system32\\pavonew.dll\r\n")

        r = run_uninstaller()

        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertTrue(os.path.exists(os.path.join(self.outside, "victim.txt")))
        self.assertTrue(h.find_case_insensitive(h.drive_c("windows", "system32", "pavonew.dll")))
        self.assertEqual(upper(r.lines_starting("kept ")),
                         [r"KEPT C:\OUTSIDE OUTSIDE", r"KEPT C:\OUTSIDE\VICTIM.TXT OUTSIDE",
                          r"KEPT C:\LUMO\..\OUTSIDE\VICTIM.TXT UNSAFE-PATH",
                          r"KEPT C:\WINDOWS\SYSTEM32\PAVONEW.DLL NOT-RECORDED"])
        self.assertFalse(os.path.exists(h.drive_c("LUMO")), r.log_text)

    def test_a_line_it_cannot_read_leaves_what_it_takes_to_run_again(self):
        cases = {
            "a 0x1A byte": (b"copy C:\\LUMO\\BIN\\A\x1a.DLL\r\n", "bad-byte"),
            "an over-long line": (b"copy C:\\LUMO\\BIN\\" + b"L" * 1100 + b"\r\n", "too-long"),
        }
        for what, (line, why) in cases.items():
            with self.subTest(what):
                os.makedirs(h.drive_c("LUMO", "BIN"), exist_ok=True)
                shutil.copy(PAVORMV, h.drive_c("LUMO", "PAVORMV.EXE"))
                with open(h.drive_c("LUMO", "BIN", "LATE.TXT"), "wb") as f:
                    f.write(b"named after the line")
                self.write_log(line + b"copy C:\\LUMO\\BIN\\LATE.TXT\r\n")
                h.reg_add(UNINSTALL_KEY, "UninstallString", r'C:\LUMO\PAVORMV.EXE "C:\LUMO\uninst.ins"')

                r = run_uninstaller()

                self.assertEqual(r.returncode, 2, r.log_text)
                self.assertEqual(r.lines_starting("ignored "), ["ignored 5 " + why])
                self.assertEqual(r.exit_line(), 2)
                self.assertTrue(os.path.exists(h.drive_c("LUMO", "PAVORMV.EXE")))
                self.assertTrue(os.path.exists(h.drive_c("LUMO", "uninst.ins")))
                self.assertTrue(h.reg_key_exists(UNINSTALL_KEY))
                # what could be read went, also past the line
                self.assertFalse(h.find_case_insensitive(h.drive_c("LUMO", "BIN", "LATE.TXT")))
                self.assertEqual(r.boxes()[-1][0], 1304)
                self.assertIn(r"C:\LUMO\uninst.ins, line 5", r.boxes()[-1][2])

    def test_system_files_go_only_as_the_record_says(self):
        newer = self.system_file("pavonew.dll")    # the library kept the newer one there
        placed = self.system_file("pavoctl.dll")   # this installation's
        self.write_log(b"copy C:\\windows\\system32\\pavonew.dll\r\n"
                       b"copy C:\\windows\\system32\\pavoctl.dll\r\n")
        record({"": {"UninstallLog": LOG_WIN},
                "Placed Files": {"1": r"C:\windows\system32\PAVOCTL.DLL"}})

        r = run_uninstaller()

        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertTrue(os.path.exists(newer))
        self.assertFalse(os.path.exists(placed))
        self.assertIn(r"KEPT C:\WINDOWS\SYSTEM32\PAVONEW.DLL NOT-RECORDED", upper(r.lines))
        self.assertFalse(h.reg_key_exists(RECORD_KEY))
        self.assertFalse(h.reg_key_exists(ntpath.dirname(RECORD_KEY)))
        self.assertFalse(os.path.exists(h.drive_c("LUMO")))

    def test_a_log_the_record_does_not_name_is_refused(self):
        self.write_log()
        record({"": {"UninstallLog": r"D:\PAVO\uninst.ins"}})
        before = tree(h.drive_c("LUMO"))

        r = run_uninstaller()

        self.assertEqual(r.returncode, 1, r.log_text)
        self.assertEqual(r.box_ids(), [1308])
        self.assertEqual(tree(h.drive_c("LUMO")), before)
        self.assertTrue(h.reg_key_exists(RECORD_KEY))

    def test_a_log_in_a_folder_never_removed_is_refused(self):
        windows = h.find_case_insensitive(h.drive_c("windows"))
        link = h.drive_c("LINK")
        os.symlink("windows", link)
        self.addCleanup(os.remove, link)
        for log in (r"C:\uninst.ins", r"C:\windows\uninst.ins", r"C:\LINK\uninst.ins"):
            with self.subTest(log):
                host = os.path.join(windows, "uninst.ins") if "\\LINK\\" in log else h.host_path(log)
                with open(host, "wb") as f:
                    f.write(b"md C:\\windows\r\ncopy C:\\windows\\win.ini\r\n")
                self.addCleanup(lambda p=host: os.path.exists(p) and os.remove(p))
                r = run_uninstaller(log=log)
                self.assertEqual(r.returncode, 1, r.log_text)
                self.assertEqual(r.box_ids(), [1309])
                self.assertTrue(os.path.exists(host))
                self.assertTrue(h.find_case_insensitive(h.drive_c("windows", "win.ini")))

    def test_windows_98_takes_the_recorded_lines_out_of_the_batch_file(self):
        h.set_windows_version("win98")
        self.addCleanup(h.set_windows_version, None)
        paths = {name: h.drive_c(name) for name in ("autoexec.bat", "autoexec.bak")}
        for p in paths.values():
            self.addCleanup(lambda p=p: os.path.exists(p) and os.remove(p))
        before = (b"@ECHO OFF\r\nSET PATH=%C816_PATH%;%PATH%;\r\nREM the user's\r\n"
                  b"SET C816_ROOT=C:\\LUMO\\coolrcts\r\nSET PATH=%C816_PATH%;%PATH%;\r\nREM after")
        with open(paths["autoexec.bat"], "wb") as f:
            f.write(before)
        self.write_log()
        record({"": {"UninstallLog": LOG_WIN},
                "Batch Lines": {"File": r"C:\autoexec.bat", "Backup": r"C:\autoexec.bak",
                                "1": r"SET C816_ROOT=C:\LUMO\coolrcts", "2": "SET PATH=%C816_PATH%;%PATH%;"}})

        r = run_uninstaller()

        self.assertEqual(r.returncode, 0, r.log_text)
        with open(paths["autoexec.bat"], "rb") as f:
            self.assertEqual(f.read(), b"@ECHO OFF\r\nSET PATH=%C816_PATH%;%PATH%;\r\nREM the user's\r\nREM after")
        with open(paths["autoexec.bak"], "rb") as f:
            self.assertEqual(f.read(), before)
        self.assertFalse(h.reg_key_exists(RECORD_KEY))

    def test_the_recorded_environment_goes_the_rest_stays(self):
        old_path = h.reg_query(ENVIRONMENT_KEY, "Path")
        h.reg_add(ENVIRONMENT_KEY, "Path", "%C816_PATH%;" + old_path + r";C:\LUMO\Bin;", "REG_EXPAND_SZ")
        h.reg_add(ENVIRONMENT_KEY, "C816_PATH", r"C:\LUMO\coolrcts\win32\bin;C:\TCL\bin")
        h.reg_add(ENVIRONMENT_KEY, "C816_ROOT", "C:/LUMO/coolrcts")
        h.reg_add(ENVIRONMENT_KEY, "C816_CLIB", "D:/XE/coolrcts/win32/c816/lib")  # set again elsewhere
        self.write_log()
        record({"": {"UninstallLog": LOG_WIN, "PathEntry": r"C:\LUMO\Bin"},
                "Environment": {"C816_PATH": r"C:\LUMO\coolrcts\win32\bin", "C816_ROOT": "C:/LUMO/coolrcts",
                                "C816_CLIB": "C:/LUMO/coolrcts/win32/c816/lib", "PathElement": "%C816_PATH%"}})

        r = run_uninstaller()

        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(h.reg_query_typed(ENVIRONMENT_KEY, "Path"), ("REG_EXPAND_SZ", old_path + ";"))
        self.assertIsNone(h.reg_query(ENVIRONMENT_KEY, "C816_PATH"))
        self.assertIsNone(h.reg_query(ENVIRONMENT_KEY, "C816_ROOT"))
        self.assertEqual(h.reg_query(ENVIRONMENT_KEY, "C816_CLIB"), "D:/XE/coolrcts/win32/c816/lib")
        self.assertIn("kept variable C816_CLIB other-installation", r.lines)
        self.assertFalse(h.reg_key_exists(RECORD_KEY))


if __name__ == "__main__":
    import unittest
    unittest.main()
