"""The tool-chain registration under Wine: install.exe -SILENT on media made
with mkcomponent installs every component in writer order and leaves the
staging profile LUMO.ini; a failed component ends the run incomplete with
the earlier staging kept; the ST6 driver question and the start of
STMDRV\\Setup.exe from the medium; the XE8000 environment on Windows NT
(registry) and on Windows 98 (AUTOEXEC.BAT)."""

import contextlib
import os
import shutil
import time

import engine_media as em
import harness as h
from harness import WineTestCase

LUMO_INI = h.drive_c("windows", "LUMO.ini")
REFS = os.path.join(h.ROOT, "tests", "unit", "registration_refs")
ENV_KEY = h.ENVIRONMENT_KEY
# What the setup did to the machine outside its uninstall log.
RECORD_KEY = r"HKLM\Software\Pavo Setup\6.1"
PROBE_EXE = os.path.join(h.BUILD, "win32", "bin", "stmdrv_probe.exe")
PROBE_MARKER = h.drive_c("stmdrv-probe.txt")
PROBE_RELEASE = h.drive_c("stmdrv-probe.release")

CORE = ["Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Lumo_5", "Debug"]

# The full kit: every feature word with every keyword it has.
FULL_KIT_CODES = {"INSTLUMO.INI": "11", "INST51.INI": "0200007F", "INSTXA.INI": "0200001F",
                  "INSTST6.INI": "17", "INSTMX.INI": "27", "INSTXE.INI": "20001",
                  "INSTADON.INI": "1DFFFFFF", "INSTST5.INI": "200027", "INSTST7.INI": "200027"}
FULL_KIT_COMPONENTS = CORE + [
    "Version", "os51", "mn51", "headers", "samples", "am51", "cc51_1", "cc51_2", "em51",
    "osxa", "mnxa", "amxa", "ccxa_1", "ccxa_2", "ccxa_3", "simst5", "amst5", "ccst5", "lkst5",
    "simst7", "amst7", "ccst7", "lkst7", "Wizard", "OpiST7", "Generic", "simmx", "ammx", "ccmx",
    "lkmx", "simxe", "toolsxe", "monxe", "docxe", "amlkst6", "ccst6", "st6hds2", "CBEBST62",
    "SOFTDS62", "smxasim", "smxaph", "GenSXA01", "smxaph", "sxa21sim", "ccamsxa", "sxa21ph",
    "GenSX201", "sxa21ph", "GenS5101", "GenS5101", "GenS51PH", "MRKI_1", "MRKI_2", "MRKI_3",
    "GenSTC01", "MRKI_3", "MRKII_1", "MRKII_2", "MRKII_3", "GenSTC201", "MifSim", "MifPH",
    "GenMif", "DEBUGMC", "AMMC", "CCLKMC", "t8xc51fp", "paros", "parosemu", "Flip51",
    "Risc51_1", "Risc51_2", "CPACK51", "CPACKXA", "Trie5", "TI", "UPSD", "LPC900", "EB-XA",
    "CCPP51"]
FULL_KIT_WRITERS = [
    "core", "AddOn-Tools", "8051-Tools", "AM51", "CC51 or LK51", "8051 converters", "EM51",
    "XA-Tools", "AMXA", "CCXA or LKXA", "XA converters", "ST5-Tools", "ST7-Tools", "XX-Sim",
    "80C51MX", "XE8000", "ST6 family", "AMST6 or LKST6", "CCST6", "ST6 converters",
    "ST6 emulators", "SXASim", "SXAEmu", "SXA2Sim", "SXA2Emu", "S51Sim", "S51Emu", "MRKITools",
    "MRKIEmu", "MRKIITools", "MRKIIEmu", "MifareTools", "MifareEmu", "MicSim", "T8XC51FP",
    "PAROSSim", "PAROSEmu", "Flip51Sim", "Flip51Emu", "Risc51Sim", "Risc51Emu", "CodePacker51",
    "CodePackerXA", "Triscend-E5", "MSC1210-OPI", "UPSD-OPI", "LPC", "EB-XA", "CCPP51"]

# The specs file the XE8000 tools component carries.
GCC_DIR = r"coolrcts\win32\lib\gcc-lib\c816\egcs-2.91.02"
SPECS_2 = ("*cpp:\r\n-I/coolsoft/include -L/coolsoft/lib\r\n" + "x" * 600 + " /coolsoft/long\r\n")


def parse_ini(text):
    """{section: {key: value}} with folded names and values as they stand."""
    out = {}
    section = None
    for line in text.split("\r\n"):
        if not line or line.startswith(";"):
            continue
        if line.startswith("["):
            section = line[1:line.index("]")].lower()
            out.setdefault(section, {})
            continue
        key, value = line.split("=", 1)
        out[section][key.lower()] = value
    return out


def reference(name):
    """A hand-written reference of the unit tests, as the file should hold
    it: a key written empty is not in the file."""
    with open(os.path.join(REFS, name), encoding="utf-8") as f:
        sections = parse_ini(f.read().replace("\n", "\r\n"))
    return {s: {k: v for k, v in keys.items() if v != ""} for s, keys in sections.items()}


def staged():
    text = em.read_text(LUMO_INI)
    return parse_ini(text) if text is not None else {}


reg_typed = h.reg_query_typed


def wait_for(predicate, what, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if predicate():
            return
        time.sleep(0.1)
    raise AssertionError("waited in vain for " + what)


def probe_notes():
    if not os.path.exists(PROBE_MARKER):
        return []
    with open(PROBE_MARKER, "rb") as f:
        return f.read().decode("cp1252").split("\r\n")[:-1]


class RegistrationTestCase(WineTestCase):
    def setUp(self):
        super().setUp()
        # The system environment and the boot files are the machine's: put
        # back what the XE8000 writer changes.
        h.keep_system_environment(self)
        self.addCleanup(self.remove_files)
        self.remove_files()

    @staticmethod
    def remove_files():
        for p in (PROBE_MARKER, PROBE_RELEASE, h.drive_c("autoexec.bat"), h.drive_c("autoexec.bak"),
                  h.drive_c("autoexec.tmp")):
            with contextlib.suppress(FileNotFoundError):
                os.remove(p)

    def kit(self, codes, components, broken=()):
        """A medium with the feature words and a small component for each
        name; those in `broken` have a copy line whose entry is missing."""
        for ini, code in codes.items():
            self.medium.code(ini, code)
        for name in dict.fromkeys(components):
            if name in broken:
                em.component(self.medium, name, "md BIN\nunchecked copy A.TXT BIN L4\n")
                continue
            manifest = "md BIN\nfile %s.txt BIN\n" % name.lower()
            files = {"%s.txt" % name.lower(): name}
            if name == "toolsxe":
                manifest += "md %s\nfile specs-2.txt %s\n" % (GCC_DIR, GCC_DIR)
                files["specs-2.txt"] = SPECS_2
            em.component(self.medium, name, manifest, files)

    def install(self, *args):
        return h.run_install(self.medium, ["-ACCEPTLICENSE", r"-DIR=C:\LUMO"] + list(args))


class FullKitTest(RegistrationTestCase):
    def test_full_kit_installs_every_component_in_writer_order(self):
        self.kit(FULL_KIT_CODES, FULL_KIT_COMPONENTS)
        h.reg_add(ENV_KEY, "Path", r"%SystemRoot%\system32;%SystemRoot%", "REG_EXPAND_SZ")
        r = self.install()
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.states(), [0, 1, 2, 3, 5, 6, 7, 8])
        self.assertEqual(r.lines_starting("component "),
                         ["component %s 1" % c.lower() for c in FULL_KIT_COMPONENTS])
        self.assertEqual([l[len("writer "):] for l in r.lines_starting("writer ")], FULL_KIT_WRITERS)
        # Unattended, the driver question is answered No and nothing starts.
        self.assertEqual([b[:2] for b in r.boxes()], [(1086, "NO"), (0, "OK")])
        self.assertEqual(r.boxes()[1][2], "No yet implemented")
        self.assertEqual(probe_notes(), [])

        actual, expected = staged(), reference("full_kit.ini")
        # Wine's profile functions drop the blank that ends the value
        # "SmartCard\SmartXA-2 " (the unit tests show the setup writes it);
        # its Windows directory is C:\windows.
        for section in expected.values():
            for key, value in section.items():
                section[key] = value.rstrip(" ").replace("C:\\WINDOWS", "C:\\windows")
        self.assertEqual(sorted(actual), sorted(expected))
        for section in expected:
            self.assertEqual(actual[section], expected[section], section)


class FailedComponentTest(RegistrationTestCase):
    def test_a_component_that_fails_ends_incomplete_and_keeps_the_earlier_staging(self):
        codes = {"INSTLUMO.INI": "11", "INST51.INI": "F", "INSTXA.INI": "7"}
        components = CORE + ["headers", "samples", "am51", "cc51_1", "cc51_2", "em51", "amxa",
                             "ccxa_1", "ccxa_2", "ccxa_3"]
        self.kit(codes, components, broken=("amxa",))
        r = self.install()
        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertEqual(r.states(), [0, 1, 2, 3, 5, 6, 7, 9])
        self.assertEqual(r.lines_starting("component ")[-2:], ["component em51 1", "component amxa 0"])
        self.assertEqual([l[len("writer "):] for l in r.lines_starting("writer ")],
                         ["core", "8051-Tools", "AM51", "CC51 or LK51", "8051 converters", "EM51",
                          "XA-Tools", "AMXA", "CCXA or LKXA", "XA converters"])
        self.assertEqual(r.box_ids(), [1069, 1063])
        ini = staged()
        # What came before stays; the failed assembler's family goes on under
        # each member's rule: the compiler installs and stages nothing, the
        # converters stage.
        self.assertEqual(ini["am51"]["path"], r"C:\LUMO\Bin\am51v32.dll")
        self.assertEqual(ini["emulator1"]["name"], "EM-7730C-40C")
        self.assertEqual(ini["targets"]["xa"], r"C:\LUMO\Bin\targetxa.dll")
        self.assertEqual(ini["hx16"]["path"], r"C:\LUMO\Bin\hx16v32.dll")
        for section in ("amxa", "am51 to amxa", "ccxa", "lkxa"):
            self.assertNotIn(section, ini)


class ParallelDriverTest(RegistrationTestCase):
    def st6_kit(self):
        self.kit({"INSTLUMO.INI": "11", "INSTST6.INI": "10"}, CORE + ["st6hds2", "CBEBST62", "SOFTDS62"])
        os.makedirs(self.medium.path("STMDRV"))
        shutil.copy(PROBE_EXE, self.medium.path("STMDRV", "Setup.exe"))

    def test_yes_on_nt_starts_the_driver_installer_from_the_medium_without_waiting(self):
        self.st6_kit()
        r = self.install("-ANSWER:1086=YES")
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual([b[:2] for b in r.boxes()], [(1086, "YES")])
        # The setup has ended; the installer it started is still running.
        wait_for(lambda: probe_notes()[:1] != [], "the driver installer to start")
        notes = probe_notes()
        self.assertEqual(len(notes), 1, notes)
        self.assertIn(r"D:\STMDRV\Setup.exe", notes[0])
        open(PROBE_RELEASE, "w").close()
        wait_for(lambda: len(probe_notes()) == 2, "the driver installer to end")
        self.assertEqual(probe_notes()[1], "released")

    def test_windows_98_is_not_asked(self):
        self.st6_kit()
        h.set_windows_version("win98")
        r = self.install("-ANSWER:1086=YES")
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.config().get("IsNT"), "0")
        self.assertEqual(r.box_ids(), [])
        self.assertIn("component softds62 1", r.lines)
        self.assertEqual(probe_notes(), [])


class XE8000EnvironmentTest(RegistrationTestCase):
    CODES = {"INSTLUMO.INI": "11", "INSTXE.INI": "1"}
    COMPONENTS = CORE + ["simxe", "toolsxe", "monxe", "docxe"]

    def specs(self):
        return em.read_text(h.drive_c("LUMO", *GCC_DIR.split("\\"), "specs"))

    def test_nt_sets_the_variables_and_keeps_the_type_of_path(self):
        self.kit(self.CODES, self.COMPONENTS)
        # A file of the kit that goes into the system folder.
        em.component(self.medium, "monxe", "md BIN\nfile trustsys.txt BIN WINSYS\n", {"trustsys.txt": "system"})
        placed = h.drive_c("windows", "system32", "TRUSTSYS.TXT")
        self.addCleanup(lambda: os.path.exists(placed) and os.remove(placed))
        h.reg_add(ENV_KEY, "Path", r"%SystemRoot%\system32;%SystemRoot%", "REG_EXPAND_SZ")
        h.reg_add(ENV_KEY, "C816_PATH", r"C:\OLD\bin;C:\TCL\BIN")
        r = self.install()
        self.assertEqual(r.returncode, 0, r.log_text)
        # The machine's record, as the uninstaller will read it.
        self.assertEqual(reg_typed(RECORD_KEY, "UninstallLog"), ("REG_SZ", r"C:\LUMO\uninst.ins"))
        self.assertEqual(reg_typed(RECORD_KEY, "PathEntry"), ("REG_SZ", r"C:\LUMO\Bin"))
        self.assertEqual(h.reg_query(RECORD_KEY + r"\Placed Files", "1").upper(),
                         r"C:\WINDOWS\SYSTEM32\TRUSTSYS.TXT")
        environment = RECORD_KEY + r"\Environment"
        self.assertEqual(h.reg_query(environment, "PathElement"), "%C816_PATH%")
        for name in ("C816_PATH", "GCC_EXEC_PREFIX", "C816_ROOT", "C816_GCCLIB", "C816_CLIB"):
            self.assertEqual(h.reg_query(environment, name), reg_typed(ENV_KEY, name)[1], name)
        self.assertFalse(h.reg_key_exists(RECORD_KEY + r"\Batch Lines"))
        # The specs file the environment step writes is the installation's.
        self.assertIn("copy C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\c816\\egcs-2.91.02\\specs\r\n",
                      em.read_text(h.drive_c("LUMO", "uninst.ins")))
        # The environment configuration then adds the IDE's directory, once.
        self.assertEqual(reg_typed(ENV_KEY, "Path"),
                         ("REG_EXPAND_SZ", r"%C816_PATH%;%SystemRoot%\system32;%SystemRoot%;C:\LUMO\Bin;"))
        self.assertEqual(reg_typed(ENV_KEY, "C816_PATH"), ("REG_SZ", r"C:\LUMO\coolrcts\win32\bin;C:\TCL\BIN"))
        self.assertEqual(reg_typed(ENV_KEY, "GCC_EXEC_PREFIX"),
                         ("REG_SZ", "C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\"))
        self.assertEqual(reg_typed(ENV_KEY, "C816_ROOT"), ("REG_SZ", "C:/LUMO/coolrcts"))
        self.assertEqual(reg_typed(ENV_KEY, "C816_GCCLIB"),
                         ("REG_SZ", "C:/LUMO/coolrcts/win32/lib/gcc-lib/c816/egcs-2.91.02"))
        self.assertEqual(reg_typed(ENV_KEY, "C816_CLIB"), ("REG_SZ", "C:/LUMO/coolrcts/win32/c816/lib"))
        self.assertEqual(self.specs(), "*cpp:\r\n-IC:/LUMO/coolrcts/include -L/coolsoft/lib\r\n"
                         + "x" * 600 + " C:/LUMO/coolrcts/long\r\n")
        self.assertFalse(os.path.exists(h.drive_c("autoexec.bat")))

        # A second run leaves Path as it is.
        r = self.install()
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(reg_typed(ENV_KEY, "Path"),
                         ("REG_EXPAND_SZ", r"%C816_PATH%;%SystemRoot%\system32;%SystemRoot%;C:\LUMO\Bin;"))

    def test_windows_98_rewrites_autoexec_with_one_set_of_lines_and_a_backup(self):
        self.kit(self.CODES, self.COMPONENTS)
        h.set_windows_version("win98")
        long_line = "REM " + "r" * 1500
        original = ("@ECHO OFF\r\nSET PATH=C:\\WINDOWS;C:\\DOS\r\n" + long_line +
                    "\r\nSET C816_PATH=C:\\OLD\\win32\\bin;C:\\TCL\\BIN\r\n").encode("cp1252")
        with open(h.drive_c("autoexec.bat"), "wb") as f:
            f.write(original)
        own = ("SET C816_PATH=C:\\LUMO\\coolrcts\\win32\\bin;C:\\TCL\\BIN\r\n"
               "SET GCC_EXEC_PREFIX=C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\\r\n"
               "SET C816_ROOT=C:\\LUMO\\coolrcts\r\n"
               "SET C816_GCCLIB=C:/LUMO/coolrcts/win32/lib/gcc-lib/c816/egcs-2.91.02\r\n"
               "SET C816_CLIB=C:/LUMO/coolrcts/win32/c816/lib\r\n"
               "SET PATH=%C816_PATH%;%PATH%;\r\n")
        once = ("@ECHO OFF\r\nSET PATH=C:\\WINDOWS;C:\\DOS\r\n" + long_line + "\r\n" + own).encode("cp1252")
        for run in (1, 2):
            with self.subTest(run=run):
                r = self.install()
                self.assertEqual(r.returncode, 0, r.log_text)
                self.assertEqual(r.config().get("IsNT"), "0")
                with open(h.find_case_insensitive(h.drive_c("autoexec.bat")), "rb") as f:
                    self.assertEqual(f.read(), once)
                with open(h.find_case_insensitive(h.drive_c("autoexec.bak")), "rb") as f:
                    self.assertEqual(f.read(), original if run == 1 else once)
                self.assertIsNone(h.find_case_insensitive(h.drive_c("autoexec.tmp")))
                self.assertIsNone(reg_typed(ENV_KEY, "C816_ROOT"))
                # The record names the lines as they stand in the batch file.
                lines = RECORD_KEY + r"\Batch Lines"
                self.assertEqual(h.reg_query(lines, "File").upper(), r"C:\AUTOEXEC.BAT")
                self.assertEqual(h.reg_query(lines, "Backup").upper(), r"C:\AUTOEXEC.BAK")
                self.assertEqual("".join(h.reg_query(lines, str(n)) + "\r\n" for n in range(1, 7)), own)
                self.assertIsNone(h.reg_query(lines, "7"))
                self.assertIsNone(h.reg_query(RECORD_KEY, "PathEntry"))
        self.assertIn("C:/LUMO/coolrcts/long", self.specs())
