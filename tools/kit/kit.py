"""The sample kit: a full-edition medium of the Pavo 6.1 kit, made with
mkcomponent from small payloads of our own, in English or French, and its
service pack.

Every tool family, simulator and emulator of the registration table is on
it: the feature words set every keyword, and `kitplan` (a host tool built
from the setup's own registration tables) tells which components the
writers install and which of them must carry each file the setup
registers (tools, simulator and emulator libraries, manuals, help files),
so what the installed kit registers exists on disk. Programs and libraries
are stub binaries with real version resources; manuals, help files and
headers are placeholders that say what they stand for."""

import os
import shutil
import subprocess

from winekit import media
from winekit.media import Medium, component, make_versioned_exe, versioned_dll

import avi

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = media.BUILD
KITPLAN = os.path.join(media.TOOLS_BIN, "kitplan")
WIN32_BIN = os.path.join(BUILD, "win32", "bin")

# Every feature word with every keyword it has (a LUMO edition; the
# language bit is added per medium).
CODES = {"INST51.INI": "0200007F", "INSTXA.INI": "0200001F", "INSTST6.INI": "17",
         "INSTMX.INI": "27", "INSTXE.INI": "20001", "INSTADON.INI": "1DFFFFFF",
         "INSTST5.INI": "200027", "INSTST7.INI": "200027"}
EDITION = {"English": "11", "French": "21"}  # LUMO with ENGLISH or FRENCH

TEXTS = {
    "English": {
        "license": ("PAVO 6.1 SAMPLE KIT - LICENCE\r\n\r\n"
                    "This sample kit shows how the Pavo 6.1 setup installs a development kit.\r\n"
                    "Its programs are stubs; you may install, use and remove it freely.\r\n"),
        "readme": ("Pavo 6.1 sample kit\r\n\r\nThis medium carries every tool family of the kit:\r\n"
                   "8051, XA, 80C51MX, ST5, ST6, ST7, MRK, XE8000 and the add-on targets.\r\n"
                   "Run install.exe, or install.exe -SILENT -ACCEPTLICENSE for an unattended setup.\r\n"),
    },
    "French": {
        "license": ("KIT D'EXEMPLE PAVO 6.1 - LICENCE\r\n\r\n"
                    "Ce kit d'exemple montre comment le programme d'installation de Pavo 6.1 installe un kit.\r\n"
                    "Ses programmes sont des bouchons ; vous pouvez l'installer, l'utiliser et le retirer librement.\r\n"),
        "readme": ("Kit d'exemple Pavo 6.1\r\n\r\nCe support contient toutes les familles d'outils du kit.\r\n"
                   "Lancez install.exe, ou install.exe -SILENT -ACCEPTLICENSE pour une installation sans question.\r\n"),
    },
}

# Derivative databases of our own: two header lines, then one derivative a
# line; the columns the setup reads are placed, the others left empty.
def _csv_line(cols):
    width = max(cols) + 1
    return ",".join(cols.get(i, "") for i in range(width)) + "\r\n"


def _hf_csv():
    head = "Derivative database of the sample kit\r\nName,Company,Include,...\r\n"
    rows = [
        {0: "SK 80C31", 1: "Sample Kit", 2: "c:\\kit\\reg51.h", 11: "80C51", 17: "128\\bytes",
         22: "8051", 25: "_51_0", 28: "No", 30: "1"},
        {0: "SK 80C32", 1: "Sample Kit", 2: "c:\\kit\\reg52.h", 11: "80C51", 17: "256\\bytes",
         22: "8052", 25: "_52_0", 28: "No", 30: "3"},
        {0: "SK 80C51RD", 1: "Sample Kit", 2: "c:\\kit\\reg51fx.h", 11: "80c51", 17: "256",
         22: "8xC51Fx", 25: "_152_0", 28: "No", 30: "2"},
        {0: "SK hidden", 1: "Sample Kit", 11: "80C51", 17: "128", 22: "8051", 25: "_51_0",
         28: "Yes", 30: ""},
        {0: "SK 80C51MX", 1: "Sample Kit", 2: "c:\\kit\\regmx.h", 11: "80C51MX", 17: "1024",
         22: "80C51MX", 25: "_MX_0", 27: "\\bin\\simmx.dll", 28: "No", 29: "\\sim\\skmx.sim",
         30: "1"},
    ]
    return head + "".join(_csv_line(r) for r in rows)


def _st_csv(family, include):
    head = "%s derivative database of the sample kit\r\nName,...\r\n" % family
    rows = [{0: "SK%s 01" % family[2], 3: include, 9: family, 16: "\\sim\\sk%s01.def" % family.lower(),
             17: "No"},
            {0: "SK%s 02" % family[2], 3: include, 9: family.lower(),
             16: "\\sim\\sk%s02.def" % family.lower(), 17: "No"},
            {0: "not %s" % family, 9: "XX", 16: "x", 17: "No"}]
    return head + "".join(_csv_line(r) for r in rows)


def plan(language):
    """[(component, [file below the destination])] in install order, and
    {tool: version file}."""
    args = ["INSTLUMO.INI=" + EDITION[language]] + ["%s=%s" % kv for kv in CODES.items()]
    out = subprocess.run([KITPLAN] + args, check=True, stdout=subprocess.PIPE).stdout.decode()
    components, versions = [], {}
    for line in out.splitlines():
        kind, _, rest = line.partition(" ")
        if kind == "component":
            components.append((rest, []))
        elif kind == "file" and components:
            components[-1][1].append(rest)
        elif kind == "version":
            tool, _, vfile = rest.rpartition(" ")  # tool names may have blanks
            versions[tool] = vfile
    merged = {}
    for name, files in components:  # a writer may install a component twice
        merged.setdefault(name.lower(), (name, []))[1].extend(files)
    return list(merged.values()), versions


def _short_name(name, taken):
    """An 8.3 name for a long file name, as the medium stores it."""
    base, _, ext = name.rpartition(".")
    if not base:
        base, ext = name, ""
    if len(base) <= 8 and len(ext) <= 3 and " " not in name:
        return None
    stem = "".join(c for c in base.upper() if c.isalnum())[:6]
    for n in range(1, 10):
        short = "%s~%d%s" % (stem, n, "." + ext[:3].upper() if ext else "")
        if short not in taken:
            taken.add(short)
            return short
    raise ValueError(name)


def _payload(rel, version):
    name = rel.split("\\")[-1]
    ext = name.rpartition(".")[2].upper()
    if rel.upper() == "PAVORMV.EXE" and os.path.exists(os.path.join(WIN32_BIN, "PAVORMV.EXE")):
        return os.path.join(WIN32_BIN, "PAVORMV.EXE"), "VERSION"
    if ext == "DLL":
        return versioned_dll(version), "compress VERSION"
    if ext == "EXE":
        return make_versioned_exe(os.path.join(media.PROGRAM_CACHE, "stub-%s.exe" % version),
                                  version, product="Pavo"), "compress VERSION"
    if ext == "PDF":
        return ("%%PDF-1.1\r\n%% %s: a manual of the Pavo 6.1 sample kit\r\n%%%%EOF\r\n" % name), "compress"
    if ext == "HLP":
        return "Help file placeholder: %s of the Pavo 6.1 sample kit\r\n" % name, ""
    if ext in ("H", "INC"):
        return "/* %s: register definitions of the sample kit */\r\n" % name, ""
    return "%s: a file of the Pavo 6.1 sample kit\r\n" % name, ""


# The kit's one file for the system folder, and its version.
SYSTEM_LIBRARY = "CRVRT32.DLL"
SYSTEM_LIBRARY_VERSION = "6.1.0.0"

# What components carry besides the files the setup registers.
EXTRA = {
    "lumo_1": [("BIN", "Lumo.exe", "ide")],
    "version": [(".", "VERSIONS.TXT", "Pavo 6.1 sample kit: versions of its tools\r\n"),
                # A runtime library the IDE loads from the system folder.
                ("BIN", SYSTEM_LIBRARY, "system")],
    "headers": [("INC\\51", "REG51.H", "/* 8051 registers */\r\nsfr P0 = 0x80;\r\n"),
                ("INC\\51", "REG52.H", "/* 8052 registers */\r\nsfr T2CON = 0xC8;\r\n")],
    "samples": [("SAMPLES\\HELLO", "HELLO.C", "void main(void) { for (;;); }\r\n"),
                ("SAMPLES\\BLINKY", "BLINKY.A51", "; blink a LED\r\n        CPL P1.0\r\n        END\r\n")],
}


def build_kit(root, language="English"):
    shutil.rmtree(root, ignore_errors=True)
    m = Medium(root)
    m.code("INSTLUMO.INI", EDITION[language])
    for ini, code in CODES.items():
        m.code(ini, code)
    components, versions = plan(language)
    ide = make_versioned_exe(os.path.join(media.PROGRAM_CACHE, "Lumo.exe"), "6.10")
    for index, (name, files) in enumerate(components):
        dirs, lines, payload, taken = [], [], {}, set()
        entries = [(r.rpartition("\\")[0] or ".", r.rpartition("\\")[2], None) for r in files]
        entries += EXTRA.get(name.lower(), [])
        for subdir, fname, content in entries:
            if subdir not in dirs and subdir != ".":
                dirs.append(subdir)
            if content == "ide":
                content, attrs = ide, "compress VERSION"
            elif content == "system":
                content, attrs = versioned_dll(SYSTEM_LIBRARY_VERSION), "compress VERSION WINSYS"
            elif content is None:
                content, attrs = _payload((subdir + "\\" + fname) if subdir != "." else fname,
                                          "6.1.%d.0" % (index % 7))
            else:
                attrs = ""
            host = "%d/%s" % (len(payload), fname)  # the stored name is the host file's
            payload[host] = content
            short = _short_name(fname, taken)
            naming = " as %s name %s" % (short, fname) if short else ""
            percent = " percent %d" % (100 * (index + 1) // len(components))
            lines.append("file %s %s%s %s%s" % (host, subdir, naming, attrs, percent))
        manifest = "".join("md %s\n" % d for d in dirs) + "\n".join(lines) + "\n"
        if not dirs and not lines:
            manifest = "md BIN\n"
        component(m, name, manifest, payload, lang=language)
    texts = TEXTS[language]
    m.write("license.txt", texts["license"])
    m.write("readme.txt", texts["readme"])
    m.write("INSTALL.HLP" if language == "English" else "INSTFR.HLP",
            "Help file placeholder of the Pavo 6.1 sample kit setup\r\n")
    avi.make_avi(m.path("INSTALL.AVI"))
    m.write("HF.csv", _hf_csv())
    m.write("HFST5.csv", _st_csv("ST5", ""))
    m.write("HFST7.csv", _st_csv("ST7", "\\inc\\st7\\skst7.inc"))
    m.ini("BUILD.INI", {"BuildNumber": {"BN": "6.1-B7", "DATE": "2026-12-01"},
                        "LUMO": {"VERSION": "6.10"},
                        "Miscellaneous": {"TARGET": "80C51", "DEFAULTMICRO": "SK 80C51RD"}})
    by_file = {}
    for tool, vfile in versions.items():
        by_file.setdefault(vfile, {})[tool] = {"VERSION": "6.1.%d" % (len(tool) % 10)}
    for vfile, sections in by_file.items():
        if vfile.upper() != "BUILD.INI":
            m.ini(vfile, sections)
    _driver_installer(m)
    shutil.rmtree(m.path("_src"), ignore_errors=True)
    return m


def _driver_installer(m):
    """STMDRV\\Setup.exe (the parallel-port driver installer), its driver
    and readme, when the win32 build made them."""
    exe = os.path.join(WIN32_BIN, "pardrvinst.exe")
    sys_file = os.path.join(WIN32_BIN, "parstm.sys")
    readme = os.path.join(ROOT, "src", "pardrvinst", "readme.txt")
    if not (os.path.exists(exe) and os.path.exists(sys_file)):
        return
    os.makedirs(m.path("STMDRV"), exist_ok=True)
    shutil.copy(exe, m.path("STMDRV", "Setup.exe"))
    shutil.copy(sys_file, m.path("STMDRV", "parstm.sys"))
    if os.path.exists(readme):
        shutil.copy(readme, m.path("STMDRV", "readme.txt"))


def build_service_pack(root):
    """A patch medium whose one component replaces the 8051 assembler's
    library with a newer version (stored compressed) and adds a note."""
    shutil.rmtree(root, ignore_errors=True)
    m = Medium(root)
    m.code("INSTLUMO.INI", "10")  # ENGLISH
    # BN: the build the service pack applies to (the installed one contains it).
    m.ini("PATCH.INI", {"INSTALL": {"PATCH": "1", "BN": "B7", "DISK": "SP1", "Desc": "Service Pack 1"}})
    component(m, "SP1", "md Bin\nmd DOC\nfile am51v32.dll Bin compress VERSION percent 60\n"
              "file SP1NOTES.TXT DOC percent 100\n",
              {"am51v32.dll": versioned_dll("6.2.0.0"),
               "SP1NOTES.TXT": "What Service Pack 1 changes.\r\n"})
    m.ini("BUILD.INI", {"BuildNumber": {"BN": "B8", "DATE": "2026-12-10"}})
    m.ini("BUILD51.INI", {"AM51": {"VERSION": "6.20"}})
    shutil.rmtree(m.path("_src"), ignore_errors=True)
    return m
