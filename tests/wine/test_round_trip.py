"""The sample kit installed and removed again, as a user does it: the full
English kit (with the XE8000 tool chain and a library for the system
folder) installed unattended, then removed by its own uninstaller as the
"Pavo Uninstall" shortcut starts it, on Windows NT and on Windows 98.

Drive C: afterwards is as it was before, apart from what a user expects to
stay: the development environment's profile LUMO.ini, the AUTOEXEC.BAT
backup, the user's own files, and on Windows 98 the running uninstaller,
which goes when Windows next starts. The system environment and the
batch file are as they were; a newer copy of the kit's system library that
was there before survives, and so does a Path entry the user had before."""

import contextlib
import glob
import os
import shutil

import harness as h
from harness import WineTestCase
from winekit.containment import scan
from winekit.media import Medium

KIT = os.path.join(h.BUILD, "kit", "english")
SYSTEM_LIBRARY = "crvrt32.dll"  # tools/kit/kit.py's SYSTEM_LIBRARY
RUN_LOG = "lumo-round-trip.log"
RECORD_KEY = r"HKLM\Software\Pavo Setup\6.1"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumo"
APP_PATH_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Lumo.exe"
USER_BATCH_LINES = ["@ECHO OFF", r"SET TEMP=C:\TEMP", r"PATH C:\DOS;C:\UTIL"]

# What may differ on drive C: after the round trip (relative, lower case):
# the profile the environment keeps, the batch file's backup, the run logs
# of the test itself, and the temporary folders (the uninstaller moves
# itself there and is deleted at the next start of Windows).
EXPECTED_TO_STAY = ("windows/lumo.ini", "autoexec.bak", "lumo-test-run.log", RUN_LOG)


def kit():
    if not os.path.isdir(KIT):
        raise RuntimeError("the sample kit is not built (scripts/build makes it): " + KIT)
    m = Medium.__new__(Medium)
    m._tmp, m.root = None, KIT
    return m


def expected_to_stay(rel, extra=()):
    parts = rel.split("/")
    if "temp" in parts:
        return True
    return any(rel == p or rel.startswith(p + "/") for p in EXPECTED_TO_STAY + tuple(extra))


def differences(before, after, extra=()):
    out = []
    for rel in sorted(set(before) | set(after)):
        if expected_to_stay(rel, extra):
            continue
        old, new = before.get(rel), after.get(rel)
        if old == new or (old and new and old[0] == new[0] == "dir"):
            continue
        out.append(("added " if old is None else "removed " if new is None else "changed ") + rel)
    return out


def uninstall():
    log_host = h.drive_c(RUN_LOG)
    with contextlib.suppress(FileNotFoundError):
        os.remove(log_host)
    r = h.run_captured([h.WINE, r"C:\LUMO\PAVORMV.EXE", r"C:\LUMO\uninst.ins", "-SILENT",
                        "-LOG=C:\\" + RUN_LOG], env=h.wine_env(h.LANG_ENGLISH), timeout=600)
    return h.read_log(log_host, r.returncode)


def batch_lines():
    found = h.find_case_insensitive(h.drive_c("autoexec.bat"))
    if not found:
        return None
    with open(found, "rb") as f:
        return f.read().decode("cp1252").splitlines()


class RoundTripTest(WineTestCase):
    def setUp(self):
        super().setUp()
        h.keep_system_environment(self)
        h.reg_delete(RECORD_KEY)
        # An earlier test's program group would make the group look like the user's.
        for top in ("ProgramData", "users"):
            for group in glob.glob(h.drive_c(top, "**", "Corvane Kit 6.1"), recursive=True):
                shutil.rmtree(group, ignore_errors=True)
        self.system_library = h.drive_c("windows", "system32", SYSTEM_LIBRARY)
        for p in (self.system_library, h.drive_c("autoexec.bat"), h.drive_c("autoexec.bak")):
            with contextlib.suppress(FileNotFoundError):
                os.remove(h.find_case_insensitive(p) or p)
        self.addCleanup(self._clean_up)

    def _clean_up(self):
        h.set_windows_version(None)
        h.reg_delete(RECORD_KEY)
        for p in (self.system_library, h.drive_c("autoexec.bat"), h.drive_c("autoexec.bak"),
                  h.drive_c("windows", "wininit.ini")):
            with contextlib.suppress(FileNotFoundError, TypeError):
                os.remove(h.find_case_insensitive(p))

    def install_and_remove(self):
        before = scan()
        r = h.run_install(kit(), ["-ACCEPTLICENSE", "-USER=Kit User"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertIn("writer XE8000", r.lines, "the kit installs the XE8000 tools")
        u = uninstall()
        self.assertEqual(u.returncode, 0, u.log_text)
        self.assertFalse(h.reg_key_exists(UNINSTALL_KEY))
        self.assertFalse(h.reg_key_exists(APP_PATH_KEY))
        self.assertFalse(h.reg_key_exists(RECORD_KEY))
        return before, scan(), u

    def test_windows_nt_keeps_a_newer_system_library_and_the_users_path_entry(self):
        shutil.copyfile(h.versioned_dll("7.0.0.0"), self.system_library)
        with open(self.system_library, "rb") as f:
            newer = f.read()
        path = h.reg_query_typed(h.ENVIRONMENT_KEY, "Path")
        user_path = path[1].rstrip(";") + r";C:\LUMO\Bin"
        h.reg_add(h.ENVIRONMENT_KEY, "Path", user_path, path[0])

        before, after, u = self.install_and_remove()

        self.assertEqual(differences(before, after), [], u.log_text)
        with open(self.system_library, "rb") as f:
            self.assertEqual(f.read(), newer, "the newer system library survives")
        # The same entries, in the same order, and the type kept (the
        # separator the setup put after the last entry may stay).
        after_path = h.reg_query_typed(h.ENVIRONMENT_KEY, "Path")
        self.assertEqual(after_path[0], path[0])
        self.assertEqual([e for e in after_path[1].split(";") if e], [e for e in user_path.split(";") if e])
        for name in h.XE_VARIABLES:
            self.assertIsNone(h.reg_query_typed(h.ENVIRONMENT_KEY, name), name)

    def test_windows_98_puts_the_batch_file_back_and_removes_the_system_library(self):
        h.set_windows_version("win98")
        with open(h.drive_c("autoexec.bat"), "wb") as f:
            f.write("".join(l + "\r\n" for l in USER_BATCH_LINES).encode("cp1252"))

        before, after, u = self.install_and_remove()

        # Windows 98 renames no running program: the uninstaller and its
        # folder go when Windows next starts (WININIT.INI says so). The
        # batch file is rewritten: its lines are compared below.
        stays = ("lumo/pavormv.exe", "windows/wininit.ini", "autoexec.bat")
        self.assertEqual([d for d in differences(before, after, stays) if d != "removed lumo"
                          and d != "added lumo"], [], u.log_text)
        self.assertFalse(os.path.exists(self.system_library), "the library the setup placed goes")
        self.assertEqual(batch_lines(), USER_BATCH_LINES)


if __name__ == "__main__":
    import unittest
    unittest.main()
