"""Helpers of the engine's Wine tests: component media made with mkcomponent,
DLLs with real version resources, and engine_probe.exe, a test-only program
that runs the engine's steps without the wizard's pages."""

import os
import shutil
import subprocess

import harness as h

MKCOMPONENT = os.path.join(h.TOOLS_BIN, "mkcomponent")
PROBE_EXE = os.path.join(h.BUILD, "win32", "bin", "engine_probe.exe")


def component(medium, name, manifest, files=None, lang="English"):
    """Writes the host files, then <name>.INS/.DAT under medium/lang with
    mkcomponent; returns the script text."""
    src = medium.path("_src", name)
    os.makedirs(src, exist_ok=True)
    for rel, data in (files or {}).items():
        p = os.path.join(src, rel)
        if os.path.dirname(p):
            os.makedirs(os.path.dirname(p), exist_ok=True)
        if isinstance(data, str) and os.path.isfile(data):
            shutil.copy(data, p)
        else:
            with open(p, "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode("cp1252"))
    with open(os.path.join(src, "manifest"), "w") as f:
        f.write(manifest)
    out = medium.path(lang) if lang else medium.root
    r = subprocess.run([MKCOMPONENT, os.path.join(src, "manifest"), out, name],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise AssertionError(r.stderr.decode())
    with open(os.path.join(out, name + ".INS"), "rb") as f:
        return f.read().decode("cp1252")


def versioned_dll(file_version):
    """A real DLL whose fixed file version is file_version ("1.0.0.0"),
    built with windres and mingw; cached in build/test-programs."""
    cache = os.path.join(h.BUILD, "test-programs")
    os.makedirs(cache, exist_ok=True)
    dll = os.path.join(cache, "ver_%s.dll" % file_version.replace(".", "_"))
    return h.build_versioned_binary(dll, file_version, file_version, dll=True)


def fixed_version(path):
    """The FILEVERSION words of a PE file's version resource, read by hand."""
    with open(path, "rb") as f:
        data = f.read()
    at = data.find(b"\xbd\x04\xef\xfe")  # VS_FIXEDFILEINFO signature
    if at < 0:
        return None
    ms = int.from_bytes(data[at + 8:at + 12], "little")
    ls = int.from_bytes(data[at + 12:at + 16], "little")
    return "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)


def full_edition(medium):
    """An English full edition: LUMO and ENGLISH."""
    medium.code("INSTLUMO.INI", "11")


def run_probe(medium, steps, args=(), **kw):
    shutil.copy(PROBE_EXE, medium.path("engine_probe.exe"))
    return h.run_install(medium, list(args) + list(steps), exe_name="engine_probe.exe", **kw)


def read_text(path):
    found = h.find_case_insensitive(path)
    if not found:
        return None
    with open(found, "rb") as f:
        return f.read().decode("cp1252")
