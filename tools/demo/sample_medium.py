"""The sample kit media of the demo, made with mkcomponent:

- the kit: a full English LUMO edition with the 8051 assembler, compiler
  and linker, every component the media check asks for, release documents,
  derivative table and version files;
- a service pack for it: a patch medium whose one component replaces the
  assembler's interface library with a newer version (stored compressed)
  and adds a document.
"""

import os
import shutil

from winekit import media
from winekit.media import Medium, component, make_versioned_exe, versioned_dll


def _component(medium, name, files, extra=""):
    """files: [(subdir, stored file name, content or host path, attributes)]"""
    dirs = []
    lines = []
    payload = {}
    for subdir, fname, content, attrs in files:
        if subdir not in dirs:
            dirs.append(subdir)
        host = "%s_%s" % (subdir.replace("\\", "_"), fname)
        payload[host] = content
        lines.append("file %s %s %s" % (host, subdir, attrs))
    manifest = "".join("md %s\n" % d for d in dirs) + "\n".join(lines) + "\n" + extra
    component(medium, name, manifest, payload)


def build_kit(root):
    shutil.rmtree(root, ignore_errors=True)
    m = Medium(root)
    m.code("INSTLUMO.INI", "11")  # LUMO, ENGLISH
    m.code("INST51.INI", "7")     # AM51, CC51, LK51
    ide = make_versioned_exe(os.path.join(media.PROGRAM_CACHE, "Lumo.exe"), "6.10")
    am51 = versioned_dll("5.10.0.0")
    _component(m, "Lumo_1", [("BIN", "Lumo.exe", ide, "compress VERSION percent 20")],
               "regentrywithpath Path Lumo BIN\\Lumo.exe\n")
    _component(m, "Lumo_2", [("HELP", "LUMO.HLP", "help file\r\n", "percent 35")])
    _component(m, "Lumo_3", [("INC", "REG51.INC", "; 8051 registers\r\nP0 DATA 80H\r\n", "percent 50")])
    _component(m, "Lumo_4", [("DOC", "GETSTART.PDF", "%PDF-1.1 sample\r\n", "compress percent 60")])
    _component(m, "Lumo_5", [("SAMPLES\\BLINKY", "BLINKY.A51", "; blink a LED\r\nEND\r\n", "percent 70")])
    _component(m, "Version", [(".", "VERSIONS.TXT", "Pavo 6.1 sample kit\r\n", "percent 75")])
    _component(m, "Debug", [("BIN", "DBG51.DLL", versioned_dll("6.1.0.0"), "compress SHARED percent 80")])
    # The 8051 family's headers and samples come with its tools.
    _component(m, "headers", [("INC\\51", "REG51.H", "/* 8051 registers */\r\nsfr P0 = 0x80;\r\n", "percent 80")])
    _component(m, "samples", [("SAMPLES\\HELLO", "HELLO.C", "void main(void) { for (;;); }\r\n", "percent 82")])
    _component(m, "am51", [("BIN", "am51v32.dll", am51, "compress VERSION percent 85")])
    _component(m, "cc51_1", [("BIN", "cc51v32.dll", versioned_dll("6.0.0.0"), "compress percent 90")])
    _component(m, "cc51_2", [("LIB", "C51S.LIB", b"\x00LIB" * 64, "compress percent 100")])
    m.write("license.txt", "Sample kit licence.\r\n\r\nYou may install this sample kit to try the setup.\r\n")
    m.write("readme.txt", "Sample kit readme.\r\n")
    m.write("HF.csv", "80C51;Generic 80C51;128\r\n")
    m.ini("BUILD.INI", {"BuildNumber": {"BN": "6.1-B7", "DATE": "2026-12-01"},
                        "LUMO": {"VERSION": "6.1"},
                        "Miscellaneous": {"TARGET": "80C51", "DEFAULTMICRO": "80C51RD"}})
    m.ini("BUILD51.INI", {"AM51": {"VERSION": "5.10"}, "CC51": {"VERSION": "6.00"}})
    shutil.rmtree(m.path("_src"), ignore_errors=True)
    return m


def build_service_pack(root):
    shutil.rmtree(root, ignore_errors=True)
    m = Medium(root)
    m.code("INSTLUMO.INI", "10")  # ENGLISH
    m.ini("PATCH.INI", {"INSTALL": {"PATCH": "1", "BN": "B7", "DISK": "SP1", "Desc": "Service Pack 1"}})
    _component(m, "SP1", [("BIN", "am51v32.dll", versioned_dll("5.20.0.0"), "compress VERSION percent 60"),
                          ("DOC", "SP1NOTES.TXT", "What Service Pack 1 changes.\r\n", "percent 100")])
    m.ini("BUILD.INI", {"BuildNumber": {"BN": "B8", "DATE": "2026-12-10"}})
    m.ini("BUILD51.INI", {"AM51": {"VERSION": "5.20"}})
    shutil.rmtree(m.path("_src"), ignore_errors=True)
    return m
