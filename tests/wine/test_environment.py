"""The environment configuration under Wine, through install.exe -SILENT:
a full kit's staging profile published into the registry entry by entry,
with the values' types and the null DACL of a published key; the derivative
databases of the medium; the defaults; the program group's links read back
through the shell; the PATH rule on Windows NT and Windows 98; a second
installation over the first; the French registry and Path messages.

Cases that need a staging profile the writers do not make (data information
of an emulator, a hand-picked Path) go through the patch path of a full
edition: its one component stages numbered sections with mkcomponent's entry
blocks, and the rest of LUMO.ini is written into the Windows directory by
hand before the run."""

import ntpath
import os
import shutil
import tempfile
import unittest
from unittest import mock

import engine_media as em
import harness as h
import test_registration as registration
from harness import WineTestCase

LUMO_KEY = r"HKLM\Software\CORVANE\Lumo\6.1"
ENV_KEY = h.ENVIRONMENT_KEY
CURRENT_VERSION = r"HKLM\Software\Microsoft\Windows\CurrentVersion"
PROBE_EXE = os.path.join(h.BUILD, "win32", "bin", "environment_probe.exe")
GROUP = "Corvane Kit 6.1"
LINKS = ("Lumo IDE", "Lumo Reference", "Pavo Uninstall")
# The tools the registry knows, in publication order.
TOOL_NAMES = (
    "CC51", "LK51", "HX51", "AM51", "CCXA", "AMXA", "ODB", "LKXA", "AM51 to AMXA", "HX16", "CC251",
    "AM251", "LK251", "AMMC", "CCMC", "LKMC", "R2P", "OPTOROM", "AMSTC", "LKSTC", "HXSTARC", "AMST6",
    "CCST6", "LKST6", "HXST6", "LIBMGR51", "LIBMGRXA", "LIBMGRST6", "LIBMGRSTARC", "LIBMGRMX",
    "LIBMGRSTC", "CodePacker51", "CodePackerXA", "AMMX", "CCMX", "LKMX", "AXE", "CXE", "CodePackerXE",
    "LXE", "XELOADER", "CCPP51", "LIBMGRX80", "AMST5", "CCST5", "LKST5", "LIBMGRST5", "HXST5",
    "CodePackerST5", "CCST7", "AMST7", "LKST7", "HXST7", "CodePackerST7")


# ---- registry read back -------------------------------------------------------

def _unquote(text, at):
    """The quoted string starting at text[at] ('"'): (value, index after it)."""
    out = []
    i = at + 1
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            out.append(text[i + 1])
            i += 2
        elif c == '"':
            return "".join(out), i + 1
        else:
            out.append(c)
            i += 1
    return "".join(out), i


def _data(text):
    """A .reg value's data: (type name, value)."""
    if text.startswith('"'):
        return "REG_SZ", _unquote(text, 0)[0]
    if text.startswith("dword:"):
        return "REG_DWORD", int(text[6:], 16)
    kind, _, hexes = text.partition(":")
    raw = bytes(int(b, 16) for b in hexes.replace(" ", "").split(",") if b)
    if kind == "hex(2)":
        return "REG_EXPAND_SZ", raw.decode("utf-16-le").rstrip("\0")
    if kind == "hex(1)":
        return "REG_SZ", raw.decode("utf-16-le")
    return kind, raw


def reg_tree(key):
    """{relative key path (lower case, '' for the key): {value name (lower
    case, '' for the default): (type, value)}} of a key and everything below
    it, read through `reg export` (UTF-16, so any text survives)."""
    out_win = r"C:\lumo-env-export.reg"
    out = h.drive_c("lumo-env-export.reg")
    r = h.run_captured([h.WINE, "reg", "export", key, out_win, "/y"])
    if r.returncode != 0:
        return None
    with open(out, "rb") as f:
        text = f.read().decode("utf-16")
    os.remove(out)
    lines, pending = [], ""
    for line in text.splitlines():
        line = pending + line.strip() if pending else line
        if line.endswith("\\") and not line.startswith("["):
            pending = line[:-1]
            continue
        pending = ""
        lines.append(line)
    tree, current = {}, None
    root = key.lower().replace("hklm", "hkey_local_machine", 1).replace("hkcu", "hkey_current_user", 1)
    root = root.replace("hkcr", "hkey_classes_root", 1)
    for line in lines:
        if line.startswith("[") and line.endswith("]"):
            path = line[1:-1].lower()
            current = tree.setdefault(path[len(root) + 1:] if path != root else "", {})
        elif current is not None and (line.startswith('"') or line.startswith("@=")):
            if line.startswith("@="):
                name, rest = "", line[2:]
            else:
                name, end = _unquote(line, 0)
                rest = line[end + 1:]
            current[name.lower()] = _data(rest)
    return tree


def reg_value(key, name):
    """(type, value) of one value, or None."""
    tree = reg_tree(key)
    return tree.get("", {}).get(name.lower()) if tree else None


def set_path(value, kind="REG_SZ"):
    """The machine's Path: a text of the given type, or no value at all."""
    if value is None:
        h.reg_delete_value(ENV_KEY, "Path")
    else:
        h.reg_add(ENV_KEY, "Path", value, kind)


def run_probe(medium, steps):
    shutil.copy(PROBE_EXE, medium.path("environment_probe.exe"))
    return h.run_install(medium, steps, exe_name="environment_probe.exe", silent=False)


def group_dir_from(result):
    lines = result.lines_starting("shortcut ")
    return ntpath.dirname(lines[0][len("shortcut "):]) if lines else None


# ---- media ----------------------------------------------------------------------

# INSTLUMO.INI: LUMO and ENGLISH.
FULL_EDITION = "11"


def csv_line(columns, count=31):
    return ",".join(columns.get(i, "") for i in range(count))


def derivative_files(medium):
    """HF.csv (an 80C51 row whose name has a blank, an 80C51MX row),
    HFST5.csv and HFST7.csv."""
    head = "Name,Maker,Include\r\nsecond header\r\n"
    medium.write("HF.csv", head + csv_line(
        {0: "P8xC 552", 1: "Philips", 2: "inc\\reg552.h", 11: "80C51", 17: " 256", 22: "8xC552*",
         25: "_552_1", 28: "No", 30: "1"}) + "\r\n" + csv_line(
        {0: "P89C669", 1: "Philips", 11: "80C51MX", 17: "256", 22: "P89C66x", 25: "_669_5",
         27: "\\Bin\\simmx.dll", 28: "No", 29: "\\sim\\p89c669.sim", 30: "1"}))
    medium.write("HFST5.csv", head + csv_line({0: "ST 52", 9: "st5", 16: "\\sim\\st52.sim", 17: "No"}, 18))
    medium.write("HFST7.csv", head + csv_line({0: "ST72 1", 3: "inc\\st72.h", 9: "ST7", 16: "\\sim\\st72.sim",
                                               17: "Yes"}, 18))


def patch_kit(medium, component_lines=""):
    """A full edition delivered through the patch path: its one component
    SP1 runs `component_lines` (entry blocks stage numbered sections)."""
    medium.code("INSTLUMO.INI", FULL_EDITION)
    medium.ini("PATCH.INI", {"INSTALL": {"PATCH": "1", "DISK": "SP1", "Desc": "Kit"}})
    em.component(medium, "SP1", "md DOC\n" + component_lines)


def earlier_installation():
    h.reg_add(LUMO_KEY + r"\Default Directories", "PavoInst", r"C:\LUMO")


def stage(sections):
    """LUMO.ini written by hand into the Windows directory."""
    h.write_ini(h.drive_c("windows", "LUMO.ini"), sections)


def read_lumo_ini():
    path = h.find_case_insensitive(h.drive_c("windows", "LUMO.ini"))
    with open(path, "rb") as f:
        return f.read().decode("cp1252")


class EnvironmentTestCase(WineTestCase):
    """A clean machine, and nothing of an earlier environment: Windows'
    entries of the product, the program group, and the Path as it was."""

    def setUp(self):
        super().setUp()
        h.reg_import("[-HKEY_CLASSES_ROOT\\.prj]\n[-HKEY_CLASSES_ROOT\\prjfile]\n"
                     "[-HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumo]\n"
                     "[-HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumo.exe]\n")
        for base in ("ProgramData/Microsoft/Windows/Start Menu/Programs",
                     "users/Public/Start Menu/Programs"):
            shutil.rmtree(h.drive_c(*base.split("/"), GROUP), ignore_errors=True)
        h.keep_system_environment(self)


def staged_entries(staged, word):
    """The numbered sections "<word>0", "<word>1"... of the staging profile,
    merged by their "Name" in order: a later section's values win."""
    entries = {}
    n = 0
    while "%s%d" % (word.lower(), n) in staged:
        section = staged["%s%d" % (word.lower(), n)]
        if section.get("name"):
            entries.setdefault(section["name"], {}).update(section)
        n += 1
    return entries


def published(tree, key):
    """{subkey path below `key` (lower case): values} of a registry tree."""
    prefix = key.lower() + "\\"
    return {k[len(prefix):]: v for k, v in tree.items() if k.startswith(prefix)}


def as_registry(staged_values, conversions=None):
    """The values a staged section becomes: texts of the same name, except
    where a conversion says otherwise."""
    conversions = conversions or {}
    out = {}
    for name, text in staged_values.items():
        convert = conversions.get(name, lambda t: ("REG_SZ", t))
        if convert is not None:
            out[name] = convert(text)
    return out


FIRST_CHAR = lambda t: ("REG_SZ", t[:1])  # noqa: E731


class FullKitTest(EnvironmentTestCase):
    """Every tool chain the medium can carry, registered by the writers and
    published by the environment configuration, checked entry by entry
    against the staging profile the writers left."""

    def full_kit(self):
        m = self.medium
        for ini, code in registration.FULL_KIT_CODES.items():
            m.code(ini, code)
        for name in dict.fromkeys(registration.FULL_KIT_COMPONENTS):
            manifest, files = "md BIN\n", {}
            if name == "toolsxe":
                manifest += "md %s\nfile specs-2.txt %s\n" % (registration.GCC_DIR, registration.GCC_DIR)
                files["specs-2.txt"] = registration.SPECS_2
            if name == "Lumo_1":  # a shared library, with a count from another product
                manifest += "file lumoenv.dll BIN compress SHARED\n"
                files["lumoenv.dll"] = em.versioned_dll("1.0.0.0")
            em.component(m, name, manifest, files)

    def test_every_staged_entry_is_published(self):
        self.full_kit()
        shared = r"C:\windows\system32\LUMOENV.DLL"
        h.reg_add(CURRENT_VERSION + r"\SharedDlls", shared, "2", "REG_DWORD")

        def forget_shared():
            h.run_captured([h.WINE, "reg", "delete", CURRENT_VERSION + r"\SharedDlls", "/v", shared, "/f"])
            found = h.find_case_insensitive(h.drive_c("windows", "system32", "lumoenv.dll"))
            if found:
                os.remove(found)
        self.addCleanup(forget_shared)
        set_path(r"%SystemRoot%\system32;%SystemRoot%", "REG_EXPAND_SZ")
        r = h.run_install(self.medium, ["-ACCEPTLICENSE", r"-DIR=C:\LUMO"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertNotIn(1084, r.box_ids(), r.log_text)
        staged = registration.staged()
        lumo = reg_tree(LUMO_KEY)

        def check(word, key, conversions=None):
            entries = staged_entries(staged, word)
            self.assertTrue(entries, word)
            subkeys = published(lumo, key)
            for name, values in entries.items():
                with self.subTest(key=key, entry=name):
                    self.assertIn(name.lower(), subkeys)
                    expected = as_registry(values, conversions)
                    actual = subkeys[name.lower()]
                    self.assertEqual({k: actual.get(k) for k in expected}, expected)
            return entries, subkeys

        emulators, _ = check("Emulator", "emulators", {"maxtrace": lambda t: ("REG_DWORD", int(t))})
        self.assertEqual({k for k in published(lumo, "emulators") if "\\" not in k},
                         {e.lower() for e in emulators})
        check("Simulator", "simulators",
              {"name": lambda t: ("REG_SZ", "P80C51MX" if t.lower() == "p80c51mx*" else t)})
        check("Help", "hlp")
        check("UserTool", "usertools", {"linker": FIRST_CHAR})
        # Manuals: the staged name is a group and a title.
        pdfs = published(lumo, "pdf-doc")
        for name, values in staged_entries(staged, "Pdf").items():
            with self.subTest(manual=name):
                self.assertEqual(pdfs[name.lower()], {"name": ("REG_SZ", name.split("\\", 1)[-1]),
                                                      "path": ("REG_SZ", values["path"])})
        # Tools and targets by their fixed names; ST6 derivatives 0 to 24.
        tools = published(lumo, "tools")
        for tool in (t for t in staged if t.upper() in map(str.upper, TOOL_NAMES)):
            if "name" not in staged[tool]:
                continue
            with self.subTest(tool=tool):
                self.assertEqual(tools[tool], as_registry(staged[tool], {"linker": FIRST_CHAR}))
        self.assertEqual(len(tools), len([t for t in staged if t.upper() in map(str.upper, TOOL_NAMES)
                                          and "name" in staged[t]]))
        targets = published(lumo, "targets")
        self.assertEqual(sorted(targets), sorted(staged["targets"]))
        for target, dll in staged["targets"].items():
            with self.subTest(target=target):
                self.assertEqual(targets[target]["dllname"], ("REG_SZ", dll))
                for attribute in ("nickname", "targetinc", "targetlib", "targetwizard", "targetwizarddata",
                                  "targetwizardlib", "linkerske"):
                    self.assertEqual(targets[target].get(attribute),
                                     ("REG_SZ", staged[attribute][target]) if target in staged.get(attribute, {})
                                     else None)
        st6 = published(lumo, "st6derivatives")
        self.assertEqual(len(st6), 25)
        for n in range(25):
            values = staged["st6derivatives%d" % n]
            self.assertEqual(st6[values["name"].lower()], as_registry(values))

        dos = reg_tree(r"HKCU\Software\CORVANE\Dos Tools")
        for name, values in staged_entries(staged, "DosTool").items():
            with self.subTest(dos_tool=name):
                self.assertEqual(dos[name.lower()], as_registry(values, {"to prompt": FIRST_CHAR}))

        # A first installation: everything Windows is told, and the shared
        # library's count goes up by one.
        dirs = lumo["default directories"]
        self.assertEqual(dirs["pavoinst"], ("REG_SZ", r"C:\LUMO"))
        for name, value in staged["default directories"].items():
            self.assertEqual(dirs[name], ("REG_SZ", value))
        self.assertEqual(lumo["project"]["last project"], ("REG_SZ", staged["project"]["last project"]))
        self.assertEqual(reg_value(CURRENT_VERSION + r"\Uninstall\Lumo", "UninstallString"),
                         ("REG_SZ", staged["uninstall"]["path"]))
        self.assertEqual(reg_value(CURRENT_VERSION + r"\App Paths\Lumo.exe", "Path"), ("REG_SZ", r"C:\LUMO\Bin"))
        self.assertEqual(reg_value(CURRENT_VERSION + r"\SharedDlls", shared), ("REG_DWORD", 3))
        # The XE8000 tools put their directory first; the IDE's comes last.
        self.assertEqual(reg_value(ENV_KEY, "Path"),
                         ("REG_EXPAND_SZ", r"%C816_PATH%;%SystemRoot%\system32;%SystemRoot%;C:\LUMO\Bin;"))
        self.assertEqual(len(r.lines_starting("shortcut ")), 3)
        debug = reg_tree(r"HKCU\Software\CORVANE\Debug")
        self.assertEqual(sorted(k for k in debug if k), ["80c51", "xa"])
        self.assertEqual(reg_value(r"HKCU\Software\CORVANE\Lumo\Buttons\Project", "Button2"),
                         ("REG_SZ", "17195"))
        # The medium carries no derivative files: the built-in tables.
        self.assertIn("simulators\\p8x51", lumo)
        self.assertIn("stcderivatives\\pcf7941\\interruptsegs\\seg6", lumo)


class PublicationTest(EnvironmentTestCase):
    def test_full_kit_registry_read_back(self):
        m = self.medium
        patch_kit(m, "\n".join([
            "emulentry", "regentry Name x EMU51", "regentry DllName x C:\\LUMO\\Bin\\old.dll",
            "regentry HexMonitor x C:\\LUMO\\mon.hex", "regentry MaxTrace x 1024",
            "regentry DataInfoRAMSIZE x 800", "regentry DataInfoSeg0Nb x 10",
            "regentry DataInfoSeg0Addr x FF00", "endemulentry",
            "emulentry", "regentry Name x EMU51", "regentry DllName x C:\\LUMO\\Bin\\new.dll", "endemulentry",
            "simentry", "regentry Name x p80c51mx*", "regentry DllName x C:\\LUMO\\Bin\\sim.dll", "endsimentry",
        ]) + "\n")
        for ini, code in (("INST51.INI", "8"), ("INSTST6.INI", "8"), ("INSTST5.INI", "8"),
                          ("INSTST7.INI", "8"), ("INSTADON.INI", "20004")):  # MRKITools, CodePacker51
            m.code(ini, code)
        derivative_files(m)
        earlier_installation()
        shared = r"C:\windows\system32\lumoenv.dll"
        h.reg_add(CURRENT_VERSION + r"\SharedDlls", shared, "5", "REG_DWORD")
        self.addCleanup(lambda: h.run_captured([h.WINE, "reg", "delete", CURRENT_VERSION + r"\SharedDlls",
                                                "/v", shared, "/f"]))
        stage({
            "Default Directories": {"PavoBin": r"C:\LUMO\Bin", "PavoInc": r"C:\LUMO\Inc"},
            "Project": {"Last Project": r"C:\LUMO\examples\hello.prj"},
            "Uninstall": {"Path": r'C:\LUMO\PAVORMV.EXE "C:\LUMO\uninst.ins"'},
            "AM51": {"Name": "AM51", "Path": r"C:\LUMO\Bin\am51v32.dll", "Source extensions": "*.a51;*.inc",
                     "Object extensions": "*.obj", "Linker": "0"},
            "Targets": {"80C51": r"C:\LUMO\Bin\target51.dll"},
            "NickName": {"80C51": "8051 family"},
            "ST6Derivatives0": {"Name": "ST6200", "CodeSize": "0x400"},
            "Shared Dlls": {"Shared0": shared},
        })
        r = h.run_install(m)
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.box_ids(), [], r.log_text)

        lumo = reg_tree(LUMO_KEY)
        emu = lumo["emulators\\emu51"]
        self.assertEqual(emu["name"], ("REG_SZ", "EMU51"))
        self.assertEqual(emu["dllname"], ("REG_SZ", r"C:\LUMO\Bin\new.dll"))  # the later section wins
        self.assertEqual(emu["hexmonitor"], ("REG_SZ", r"C:\LUMO\mon.hex"))
        self.assertEqual(emu["maxtrace"], ("REG_DWORD", 1024))
        self.assertEqual(lumo["emulators\\emu51\\datainfo"]["ramsize"], ("REG_DWORD", 0x800))
        self.assertEqual(lumo["emulators\\emu51\\datainfo\\seg0"],
                         {"size": ("REG_DWORD", 0x10), "addr": ("REG_DWORD", 0xFF00)})

        sims = {k[len("simulators\\"):]: v for k, v in lumo.items() if k.startswith("simulators\\")}
        self.assertEqual(sims["p80c51mx*"]["name"], ("REG_SZ", "P80C51MX"))
        self.assertEqual(sims["p8xc_552"]["incfile"], ("REG_SZ", r"C:\LUMO\inc\reg552.h"))
        self.assertEqual(sims["p8xc_552"]["intramsize"], ("REG_SZ", "256"))
        self.assertEqual(sims["p89c669"]["dllname"], ("REG_SZ", r"C:\LUMO\Bin\simmx.dll"))
        self.assertEqual(sims["xa-g3"]["generic"], ("REG_SZ", "XA-G3"))
        self.assertNotIn("p8x51", sims)  # the file's 80C51 row replaces the built-in table
        self.assertEqual(len(sims), 1 + 2 + 5)

        self.assertEqual(lumo["st5derivatives\\st 52"]["microdef"], ("REG_SZ", r"C:\LUMO\sim\st52.sim"))
        self.assertEqual(lumo["st7derivatives\\st72 1"]["incfile"], ("REG_SZ", r"inc\st72.h"))
        self.assertEqual(lumo["st7derivatives\\st72 1"]["dllname"], ("REG_SZ", r"C:\LUMO\Bin\dv93sst7.dll"))
        self.assertEqual(lumo["stcderivatives\\pcf7942\\ramsegs"]["nbsegram"], ("REG_DWORD", 7))
        self.assertEqual(lumo["stcderivatives\\pcf7942\\ramsegs\\seg6"]["address"], ("REG_DWORD", 0x40))
        self.assertEqual(lumo["stcderivatives\\pcf7941"]["romlibfile"],
                         ("REG_SZ", r"C:\LUMO\Inc\mrk\romlibPCF7941.inc"))
        self.assertEqual(lumo["st6derivatives\\st6200"], {"name": ("REG_SZ", "ST6200"),
                                                          "codesize": ("REG_SZ", "0x400")})
        self.assertEqual(lumo["tools\\am51"]["linker"], ("REG_SZ", "0"))
        self.assertEqual(lumo["tools\\am51"]["source extensions"], ("REG_SZ", "*.a51;*.inc"))
        self.assertEqual(lumo["targets\\80c51"], {
            "name": ("REG_SZ", "80C51"), "dllname": ("REG_SZ", r"C:\LUMO\Bin\target51.dll"),
            "nickname": ("REG_SZ", "8051 family")})
        self.assertEqual(lumo["default directories"]["pavoinst"], ("REG_SZ", r"C:\LUMO"))
        self.assertEqual(lumo["default directories"]["pavoinc"], ("REG_SZ", r"C:\LUMO\Inc"))
        self.assertEqual(lumo["project"]["last project"], ("REG_SZ", r"C:\LUMO\examples\hello.prj"))

        self.assertEqual(reg_value(CURRENT_VERSION + r"\Uninstall\Lumo", "UninstallString"),
                         ("REG_SZ", r'C:\LUMO\PAVORMV.EXE "C:\LUMO\uninst.ins"'))
        self.assertEqual(reg_value(CURRENT_VERSION + r"\App Paths\Lumo.exe", ""),
                         ("REG_SZ", r"C:\LUMO\Bin\Lumo.exe"))
        self.assertEqual(reg_value(r"HKCR\prjfile\shell\open\command", ""),
                         ("REG_SZ", r'"C:\LUMO\Bin\Lumo.exe" "%1"'))
        self.assertEqual(reg_value(r"HKCR\prjfile\DefaultIcon", ""), ("REG_SZ", r"C:\LUMO\Bin\Lumo.exe,2"))
        self.assertEqual(reg_value(r"HKCU\Software\CORVANE\Debug\80C51", "Debug Frequency"), ("REG_SZ", "12.000"))
        buttons = reg_tree(r"HKCU\Software\CORVANE\Lumo\Buttons")
        self.assertEqual(sorted(buttons), ["", "debug", "editor", "project", "standard", "view"])
        self.assertEqual(buttons["project"]["count"], ("REG_SZ", "3"))
        self.assertEqual(buttons["project"]["button2"], ("REG_SZ", "17195"))

        # Over an earlier installation the shared-library records are only
        # removed: the count stays.
        self.assertNotIn("Shared0", read_lumo_ini())
        self.assertEqual(reg_value(CURRENT_VERSION + r"\SharedDlls", shared), ("REG_DWORD", 5))

        self.assertIn(r"registry HKLM\Software\CORVANE\Lumo\6.1\Emulators\EMU51\DataInfo\Seg0", r.lines)
        self.assertIn(r"registry HKCR\prjfile\shell\open\command", r.lines)

        # As Windows sees them: a published key every user may change, a
        # key of the user's own hive with its default security, texts that
        # count their terminating zero, the STC vector names whole.
        p = run_probe(m, [
            "+dacl=" + LUMO_KEY + r"\Emulators\EMU51",
            "+dacl=" + LUMO_KEY + r"\Simulators\P8xC_552",
            r"+dacl=HKCU\Software\CORVANE\Debug",
            "+value=" + LUMO_KEY + r"\Emulators\EMU51|Name",
            "+value=" + LUMO_KEY + r"\STCDerivatives\PCF7942\InterruptSegs\seg0|Name",
        ])
        self.assertIn("dacl " + LUMO_KEY + r"\Emulators\EMU51 null", p.lines, p.log_text)
        self.assertIn("dacl " + LUMO_KEY + r"\Simulators\P8xC_552 null", p.lines, p.log_text)
        self.assertIn(r"dacl HKCU\Software\CORVANE\Debug present", p.lines, p.log_text)
        self.assertIn("value " + LUMO_KEY + r"\Emulators\EMU51|Name 1 6", p.lines)
        self.assertIn("value " + LUMO_KEY + r"\STCDerivatives\PCF7942\InterruptSegs\seg0|Name 1 80", p.lines)


class ProgramGroupTest(EnvironmentTestCase):
    def test_links_read_back_and_a_second_installation(self):
        m = self.medium
        patch_kit(m)
        earlier_installation()
        set_path(r"C:\windows\system32;C:\windows", "REG_EXPAND_SZ")
        stage({"Default Directories": {"PavoBin": r"C:\LUMO\Bin"}})
        # Wine's own menu builder would copy each link into the host's
        # menus and hold the link's target open while it takes its icon
        host_menus = tempfile.mkdtemp(prefix="lumo-xdg-")
        self.addCleanup(shutil.rmtree, host_menus, True)
        with mock.patch.dict(os.environ, {"XDG_DATA_HOME": host_menus}):
            r = h.run_install(m)
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual([f for _, _, files in os.walk(host_menus) for f in files], [])
        group = group_dir_from(r)
        self.assertIsNotNone(group, r.log_text)
        self.assertEqual(ntpath.basename(group), GROUP)
        self.assertEqual(r.lines_starting("shortcut "),
                         ["shortcut %s\\%s.lnk" % (group, name) for name in LINKS])

        p = run_probe(m, ["+link=%s\\%s.lnk" % (group, name) for name in LINKS])
        self.assertEqual(p.lines_starting("link "), [
            r"link %s\Lumo IDE.lnk|C:\LUMO\BIN\Lumo.exe||C:\LUMO\examples|Lumo IDE|C:\LUMO\BIN\Lumo.exe,0|1" % group,
            r"link %s\Lumo Reference.lnk|C:\LUMO\HELP\Lumo32.Hlp|||Lumo Reference|C:\LUMO\HELP\Lumo32.Hlp,0|1"
            % group,
            r'link %s\Pavo Uninstall.lnk|C:\LUMO\PAVORMV.EXE|"C:\LUMO\uninst.ins"||Pavo Uninstall|'
            r"C:\LUMO\PAVORMV.EXE,0|1" % group,
        ], p.log_text)

        # A second installation over the first: one link of each, one entry.
        r = h.run_install(m)
        self.assertEqual(r.returncode, 0, r.log_text)
        folder = h.host_path(group)
        self.assertEqual(sorted(os.listdir(folder)), sorted(name + ".lnk" for name in LINKS))
        self.assertEqual(reg_value(ENV_KEY, "Path"),
                         ("REG_EXPAND_SZ", r"C:\windows\system32;C:\windows;C:\LUMO\Bin;"))


class PathTest(EnvironmentTestCase):
    def setUp(self):
        super().setUp()
        patch_kit(self.medium)
        earlier_installation()
        stage({"Default Directories": {"PavoBin": r"C:\LUMO\Bin"}})

    def test_path_rule_on_windows_nt(self):
        cases = [
            # (what, Path before as (type, text) or None, Path after)
            ("separator inserted", ("REG_SZ", r"C:\WINNT;C:\WINNT\system32"),
             ("REG_SZ", r"C:\WINNT;C:\WINNT\system32;C:\LUMO\Bin;")),
            ("trailing separator kept", ("REG_SZ", "C:\\WINNT;"), ("REG_SZ", r"C:\WINNT;C:\LUMO\Bin;")),
            ("present in another case", ("REG_SZ", r"C:\WINNT;c:\lumo\BIN\;D:\tools"),
             ("REG_SZ", r"C:\WINNT;c:\lumo\BIN\;D:\tools")),
            ("expandable text stays expandable", ("REG_EXPAND_SZ", r"%SystemRoot%\system32;%SystemRoot%"),
             ("REG_EXPAND_SZ", r"%SystemRoot%\system32;%SystemRoot%;C:\LUMO\Bin;")),
            ("no value at all", None, ("REG_SZ", "C:\\LUMO\\Bin;")),
            ("entries that only start with the directory", ("REG_SZ", r"C:\LUMO\Bin2;C:\LUMO\Bin\old"),
             ("REG_SZ", r"C:\LUMO\Bin2;C:\LUMO\Bin\old;C:\LUMO\Bin;")),
        ]
        for what, before, after in cases:
            with self.subTest(what):
                set_path(before[1], before[0]) if before else set_path(None)
                r = h.run_install(self.medium)
                self.assertEqual(r.returncode, 0, r.log_text)
                self.assertEqual(reg_value(ENV_KEY, "Path"), after)
                self.assertEqual(r.box_ids(), [])

    def test_no_path_change_on_windows_98(self):
        set_path(r"C:\WINDOWS;C:\WINDOWS\COMMAND")
        h.set_windows_version("win98")
        r = h.run_install(self.medium)
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertIn("config IsNT=0", r.lines)
        self.assertEqual(reg_value(ENV_KEY, "Path"), ("REG_SZ", r"C:\WINDOWS;C:\WINDOWS\COMMAND"))
        self.assertEqual(len(r.lines_starting("shortcut ")), 3)


class FrenchMessagesTest(EnvironmentTestCase):
    def test_registry_and_path_messages_on_a_french_system(self):
        m = self.medium
        patch_kit(m)
        # The product's key is volatile: no lasting key can be made below it,
        # so every configuration key fails (the existing one still opens).
        p = run_probe(m, ["+volatile=" + LUMO_KEY,
                          "+volatile=" + LUMO_KEY + r"\Default Directories|PavoInst=C:\LUMO"])
        self.assertIn("volatile %s ok" % LUMO_KEY, p.lines, p.log_text)
        stage({"Default Directories": {"PavoBin": r"C:\LUMO\Bin"}})
        set_path("7", "REG_DWORD")  # a Path that is no text
        r = h.run_install(m, lang=h.LANG_FRENCH)
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.boxes(), [
            (1084, "OK", "Impossible de créer le registre. Verifiez vos droits."),
            (1089, "OK", "Impossible d'écrire dans le registre Path. Vérifiez vos droits."),
        ])
        self.assertEqual(reg_value(ENV_KEY, "Path"), ("REG_DWORD", 7))


class InstallationPhaseTest(EnvironmentTestCase):
    def test_a_first_full_installation_configures_the_environment(self):
        m = self.medium
        for name in ("Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Lumo_5", "Version", "Debug"):
            em.component(m, name, "md BIN\n")
        m.code("INSTLUMO.INI", FULL_EDITION)
        # Only 80C51MX rows: the built-in 8051 table stands in.
        m.write("HF.csv", "h\r\nh\r\n" + csv_line({0: "P89C669", 11: "80C51MX", 22: "P89C66x"}))
        # What an earlier, unregistered configuration left: reset first.
        h.reg_add(LUMO_KEY + r"\Tools\CCST7", "Name", "CCST7")
        r = h.run_install(m, ["-ACCEPTLICENSE"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.states()[-2:], [7, 8])
        lumo = reg_tree(LUMO_KEY)
        self.assertNotIn("tools\\ccst7", lumo)
        self.assertEqual(lumo["default directories"]["pavoinst"], ("REG_SZ", r"c:\LUMO"))  # the default
        sims = [k for k in lumo if k.startswith("simulators\\")]
        self.assertIn("simulators\\p89c669", sims)
        self.assertIn("simulators\\p8x51", sims)
        self.assertEqual(len(sims), 38 + 1 + 5)
        self.assertEqual(len(r.lines_starting("shortcut ")), 3)
        self.assertEqual(reg_value(r"HKCU\Software\CORVANE\Lumo\Buttons\Project", "Count"), ("REG_SZ", "2"))


if __name__ == "__main__":
    unittest.main()
