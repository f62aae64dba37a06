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
    tag = file_version.replace(".", "_")
    dll = os.path.join(cache, "ver_%s.dll" % tag)
    if not os.path.exists(dll):
        commas = file_version.replace(".", ",")
        rc = os.path.join(cache, "ver_%s.rc" % tag)
        with open(rc, "w") as f:
            f.write('''1 VERSIONINFO
FILEVERSION %s
PRODUCTVERSION %s
FILEOS 0x4
FILETYPE 0x2
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileVersion", "%s"
    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 0x04E4
  END
END
''' % (commas, commas, file_version))
        src = os.path.join(cache, "ver_dll.c")
        with open(src, "w") as f:
            f.write("int __stdcall DllMain(void *h, unsigned long r, void *p) { return 1; }\n")
        obj = rc[:-3] + ".o"
        subprocess.run(["i686-w64-mingw32-windres", rc, "-O", "coff", "-o", obj], check=True)
        subprocess.run(["i686-w64-mingw32-gcc", "-shared", "-s", "-o", dll, src, obj], check=True)
    return dll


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
