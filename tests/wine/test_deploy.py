"""The README's "Deploying to many PCs", run as it stands: its unattended
command lines, its logon script and its management-suite entry, each
started the way a distribution system starts a program (CreateProcess,
then the process's whole exit code), against the sample kit on a share
mapped to a drive. Also the uninstall entry they rely on: its values read
back through the registry and Wine's own `uninstaller --list`, a service
pack updating its version, and its QuietUninstallString removing the
installation; -VERIFY finding a deleted and a changed file, and -REPAIR
putting them back without touching the settings or the user's own file."""

import hashlib
import os
import re

import harness as h
import test_uninstall
from harness import WineTestCase

README = os.path.join(h.ROOT, "README.md")
KIT = os.path.join(h.BUILD, "kit")
SHARE = "\\\\server\\kits\\pavo"  # the README's share
DRIVE = "k"                        # where the tests map it
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumo"
APP_PATH_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\Lumo.exe"
COMMAND_FILE, RESULT_FILE = r"C:\lumo-deploy-command.txt", r"C:\lumo-deploy-result.txt"
NOTE = h.drive_c("windows", "temp", "pavo-deploy.txt")

# What a distribution system does with a command line: starts it as it
# stands (environment variables expanded) in a working folder, waits, and
# takes the process's exit code, all 32 bits of it.
RUNNER_SOURCE = r"""
#include <windows.h>
#include <stdio.h>
#include <string.h>
/* runner <command file> <result file>: line 1 of the command file is the
   working folder (empty: the current one), line 2 the command line. */
int main(int argc, char **argv) {
  char dir[MAX_PATH] = "", line[4096] = "", expanded[8192];
  STARTUPINFOA si;
  PROCESS_INFORMATION pi;
  DWORD code = 0xFFFFFFFFu;
  FILE *f;
  if (argc != 3 || !(f = fopen(argv[1], "r"))) return 1;
  if (!fgets(dir, sizeof dir, f) || !fgets(line, sizeof line, f)) return 1;
  fclose(f);
  dir[strcspn(dir, "\r\n")] = 0;
  line[strcspn(line, "\r\n")] = 0;
  ExpandEnvironmentStringsA(line, expanded, sizeof expanded);
  ZeroMemory(&si, sizeof si);
  si.cb = sizeof si;
  /* a program named without a folder is looked for in the current one */
  if (dir[0] && !SetCurrentDirectoryA(dir)) return 1;
  if (CreateProcessA(NULL, expanded, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
    WaitForSingleObject(pi.hProcess, INFINITE);
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  if (!(f = fopen(argv[2], "w"))) return 1;
  fprintf(f, "%lu\n", (unsigned long)code);
  fclose(f);
  return 0;
}
"""


def deploy_section():
    with open(README, encoding="utf-8") as f:
        text = f.read()
    start = text.index("## Deploying to many PCs")
    return text[start:text.index("\n## ", start + 1)]


def code_blocks(kind):
    return re.findall(r"```%s\n(.*?)```" % kind, deploy_section(), re.S)


def settings_now():
    """The product's keys and the uninstall entry, as reg export gives them."""
    out = {}
    for key in (r"HKLM\Software\CORVANE", r"HKCU\Software\CORVANE", UNINSTALL_KEY):
        h.run_captured([h.WINE, "reg", "export", key, r"C:\lumo-export.reg", "/y"])
        with open(h.drive_c("lumo-export.reg"), "rb") as f:
            out[key] = f.read().decode("utf-16")
        os.remove(h.drive_c("lumo-export.reg"))
    return out


def on_drive(text):
    return text.replace(SHARE, DRIVE.upper() + ":")


class DeployTestCase(WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        if not os.path.isdir(os.path.join(KIT, "sp1")):
            raise RuntimeError("the sample kit is not built (scripts/build makes it): " + KIT)
        tag = hashlib.sha1(RUNNER_SOURCE.encode()).hexdigest()[:8]  # a changed source builds anew
        cls.runner = h.build_program(os.path.join(h.PROGRAM_CACHE, "deploy_runner_%s.exe" % tag),
                                     RUNNER_SOURCE, gui=False)

    def setUp(self):
        super().setUp()
        h.keep_system_environment(self)
        self.clear_windows_entries()
        self.addCleanup(self.clear_windows_entries)
        self.addCleanup(test_uninstall.UninstallTestCase.remove_moved_uninstallers)
        h.map_drive(DRIVE, KIT)
        self.remove_leftovers()
        self.addCleanup(self.remove_leftovers)

    @staticmethod
    def remove_leftovers():
        for path in (NOTE, h.drive_c("windows", "temp", "pavo-install.log"),
                     h.drive_c("windows", "temp", "pavo-repair.log"),
                     h.drive_c("windows", "temp", "pavo-sp1.log"), h.drive_c("pavo-logon.bat"),
                     h.host_path(COMMAND_FILE), h.host_path(RESULT_FILE)):
            if os.path.exists(path):
                os.remove(path)

    def clear_windows_entries(self):
        h.reg_import("[-%s]\n[-%s]\n" % (UNINSTALL_KEY.replace("HKLM", "HKEY_LOCAL_MACHINE"),
                                         APP_PATH_KEY.replace("HKLM", "HKEY_LOCAL_MACHINE")))
        h.reset_machine()

    def start(self, command, folder=""):
        """Runs a command line as a distribution system does; its exit code."""
        with open(h.host_path(COMMAND_FILE), "w", encoding="cp1252", newline="\r\n") as f:
            f.write(folder + "\n" + command + "\n")
        result = h.host_path(RESULT_FILE)
        if os.path.exists(result):
            os.remove(result)
        h.run_captured([h.WINE, self.runner, COMMAND_FILE, RESULT_FILE], timeout=600, check=True)
        with open(result) as f:
            return int(f.read())

    def entry(self, name):
        return h.reg_query(UNINSTALL_KEY, name)

    def dword(self, name):
        typed = h.reg_query_typed(UNINSTALL_KEY, name)
        self.assertEqual(typed[0], "REG_DWORD", name)
        return int(typed[1], 16)

    def assert_removed(self):
        self.assertFalse(h.reg_key_exists(UNINSTALL_KEY))
        self.assertIsNone(h.find_case_insensitive(h.drive_c("LUMO")))


class CommandLineTest(DeployTestCase):
    def test_install_service_pack_detection_and_quiet_uninstall(self):
        lines = [l for l in code_blocks("bat")[0].splitlines() if l.strip()]

        def command(*words):
            found = [l for l in lines if all(w in l for w in words)]
            self.assertEqual(len(found), 1, words)
            return found[0]
        install, service_pack = command("english", "-SILENT"), command("sp1", "-SILENT")
        verify, repair = command("-VERIFY"), command("-REPAIR")
        detect, uninstall = command("reg query"), command("PAVORMV")
        self.assertEqual(len(lines), 6)

        self.assertEqual(self.start(on_drive(install)), 3010)
        self.assertEqual(self.start(detect), 0)
        self.check_verification(on_drive(verify), on_drive(repair))
        # The entry as Add/Remove Programs and distribution systems read it.
        listed = h.run_captured([h.WINE, "uninstaller", "--list"]).stdout.decode("cp1252")
        self.assertIn("Lumo|||Pavo 6.1", listed.splitlines())
        self.assertEqual(self.entry("DisplayName"), "Pavo 6.1")
        self.assertEqual(self.entry("UninstallString"), r'c:\LUMO\PAVORMV.EXE "c:\LUMO\uninst.ins"')
        self.assertEqual(self.entry("QuietUninstallString"), uninstall)
        self.assertEqual(self.entry("DisplayVersion"), "6.1-B7")
        self.assertEqual(self.entry("Publisher"), "Corvane")
        self.assertEqual(self.entry("InstallLocation"), r"c:\LUMO")
        icon = self.entry("DisplayIcon")
        self.assertEqual(icon.lower(), r"c:\lumo\bin\lumo.exe")
        self.assertIsNotNone(h.find_case_insensitive(h.host_path(icon)))
        self.assertEqual((self.dword("NoModify"), self.dword("NoRepair")), (1, 1))
        size = self.dword("EstimatedSize")
        self.assertGreater(size, 100)

        self.assertEqual(self.start(on_drive(service_pack)), 3010)
        self.assertEqual(self.entry("DisplayVersion"), "6.1-B7 + B8-SP1")
        self.assertGreater(self.dword("EstimatedSize"), size)
        self.assertEqual(self.entry("QuietUninstallString"), uninstall)

        # Removal by the command the entry gives, as a distribution system runs it.
        self.assertEqual(self.start(self.entry("QuietUninstallString")), 0)
        self.assert_removed()
        self.assertEqual(self.start(detect), 1)


    def check_verification(self, verify, repair):
        """The installation against the kit: whole, then with one file gone
        and one changed (the verification itself writes nothing there);
        the repair puts both back and leaves the user's file and the
        settings as they were."""
        log = h.drive_c("windows", "temp", "pavo-verify.log")
        self.addCleanup(lambda: os.path.exists(log) and os.remove(log))

        def lines():
            with open(log, "rb") as f:
                return f.read().decode("cp1252").splitlines()
        self.assertEqual(self.start(verify), 0)
        self.assertEqual([l for l in lines() if l.startswith(("verify missing", "verify changed"))], [])
        summary = [l for l in lines() if re.match(r"verify \d+ ok", l)]
        self.assertEqual(len(summary), 1)
        # Compressed entries are compared by the size they expand to.
        counts = dict((w, int(n)) for n, w in re.findall(r"(\d+) (\w+)", summary[0]))
        self.assertGreater(counts["ok"] + counts["unchecked"], 100, summary[0])
        self.assertGreater(counts["ok"], 10, summary[0])
        self.assertEqual(lines()[-1], "exit 0")

        gone = h.find_case_insensitive(h.drive_c("LUMO", "Bin", "am51v32.dll"))
        changed = h.find_case_insensitive(h.drive_c("LUMO", "Bin", "Lumo.exe"))
        os.remove(gone)
        with open(changed, "ab") as f:
            f.write(b"patched")
        stamp = os.stat(h.drive_c("LUMO", "uninst.ins")).st_mtime_ns
        self.assertEqual(self.start(verify), 2)
        reported = [l.lower() for l in lines() if l.startswith(("verify missing", "verify changed"))]
        self.assertEqual(sorted(reported), [r"verify changed c:\lumo\bin\lumo.exe",
                                            r"verify missing c:\lumo\bin\am51v32.dll"])
        self.assertEqual(lines()[-1], "exit 2")
        self.assertEqual(os.stat(h.drive_c("LUMO", "uninst.ins")).st_mtime_ns, stamp)

        mine = os.path.join(os.path.dirname(gone), "my-notes.txt")
        with open(mine, "wb") as f:
            f.write(b"the user's own")
        settings = settings_now()
        self.assertEqual(self.start(repair), 0)
        self.assertTrue(os.path.exists(gone))
        with open(mine, "rb") as f:
            self.assertEqual(f.read(), b"the user's own")
        self.assertEqual(settings_now(), settings)
        self.assertEqual(self.start(verify), 0)
        os.remove(mine)


class LogonScriptTest(DeployTestCase):
    def test_script_installs_the_kit_then_its_service_pack_once(self):
        script = on_drive(code_blocks("bat")[1])
        with open(h.drive_c("pavo-logon.bat"), "w", encoding="cp1252", newline="\r\n") as f:
            f.write(script)

        self.assertEqual(self.start(r"cmd /c C:\pavo-logon.bat"), 0)
        with open(NOTE) as f:
            self.assertEqual(f.read().split(), ["kit", "3010", "sp1", "3010"])
        self.assertEqual(self.entry("DisplayVersion"), "6.1-B7 + B8-SP1")
        # The next logon finds both and starts nothing.
        self.assertEqual(self.start(r"cmd /c C:\pavo-logon.bat"), 0)
        with open(NOTE) as f:
            self.assertEqual(f.read().split(), ["kit", "3010", "sp1", "3010"])


class ManagementSuiteTest(DeployTestCase):
    def test_application_entry(self):
        fields = dict(line.split(":", 1) for line in code_blocks("text")[0].splitlines() if ":" in line)
        fields = {k.strip(): v.strip() for k, v in fields.items()}
        detection = re.fullmatch(r"registry (\S+), value (\S+), begins with (\S+)", fields["Detection"])
        key, value, prefix = detection.groups()
        success = [int(c) for c in re.findall(r"(\d+) (?:success|soft reboot)", fields["Return codes"])]

        self.assertIn(self.start(fields["Install command"], DRIVE.upper() + r":\english"), success)
        self.assertTrue(h.reg_query(key, value).startswith(prefix))
        self.assertEqual(self.start(fields["Uninstall command"]), 0)
        self.assertIsNone(h.reg_query(key, value))
        self.assert_removed()


if __name__ == "__main__":
    import unittest
    unittest.main()
