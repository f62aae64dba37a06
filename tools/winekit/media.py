"""Media and unattended runs of install.exe under Wine.

A medium is a host directory mapped to a drive letter, the way a CD-ROM
appears, and install.exe is run from it; its run log (-LOG=) is what a run
reports. Components are made with mkcomponent; programs and DLLs with real
version resources are built with mingw and windres and cached.
"""

import contextlib
import os
import re
import shutil
import subprocess
import tempfile

from winekit.prefix import (BUILD, LANG_ENGLISH, WINE, build_lock, drive_c, map_drive, reg_import,
                            run_captured, wine_env)

INSTALL_EXE = os.path.join(BUILD, "win32", "bin", "install.exe")
TOOLS_BIN = os.path.join(BUILD, "native", "bin")
MKCOMPONENT = os.path.join(TOOLS_BIN, "mkcomponent")
PROGRAM_CACHE = os.path.join(BUILD, "test-programs")


def reset_machine():
    """Removes what earlier setups left: product keys, the setup's record
    of the machine, the install folder, the staging profile and the Windows
    version override."""
    reg_import("[-HKEY_LOCAL_MACHINE\\Software\\CORVANE]\n"
               "[-HKEY_LOCAL_MACHINE\\Software\\Pavo Setup]\n"
               "[-HKEY_CURRENT_USER\\Software\\CORVANE]\n"
               "[HKEY_CURRENT_USER\\Software\\Wine]\n\"Version\"=-\n")
    for folder in ("LUMO", "PAVO"):
        shutil.rmtree(drive_c(folder), ignore_errors=True)
    for name in ("LUMO.ini", "lumo.ini"):
        with contextlib.suppress(FileNotFoundError):
            os.remove(drive_c("windows", name))


def _same_file_content(a, b):
    try:
        if os.path.getsize(a) != os.path.getsize(b):
            return False
        with open(a, "rb") as fa, open(b, "rb") as fb:
            return fa.read() == fb.read()
    except OSError:
        return False


def put_file(src, dest):
    """Copies src to dest unless dest has that content already; a new
    content replaces the file whole, so a program another test process runs
    from dest (the sample kit is shared) keeps the file it started with."""
    if _same_file_content(src, dest):
        return dest
    work = "%s.new-%d" % (dest, os.getpid())
    shutil.copy(src, work)
    os.replace(work, dest)
    return dest


def write_ini(path, sections):
    """sections: {section: {key: value}} written in CRLF, code page 1252."""
    with open(path, "wb") as f:
        for section, keys in sections.items():
            f.write(("[%s]\r\n" % section).encode("cp1252"))
            for k, v in keys.items():
                f.write(("%s=%s\r\n" % (k, v)).encode("cp1252"))


class Medium:
    """A medium directory: install.exe plus whatever is put beside it."""

    def __init__(self, root=None):
        self._tmp = None
        if root is None:
            self._tmp = tempfile.mkdtemp(prefix="medium-", dir=BUILD)
            root = self._tmp
        self.root = root
        os.makedirs(root, exist_ok=True)
        put_file(INSTALL_EXE, os.path.join(root, "install.exe"))

    def path(self, *parts):
        return os.path.join(self.root, *parts)

    def code(self, ini_file, value):
        """Feature word: CODE of [INSTALL] in one of the INST*.INI files."""
        write_ini(self.path(ini_file), {"INSTALL": {"CODE": value}})

    def ini(self, name, sections):
        write_ini(self.path(name), sections)

    def write(self, rel, data):
        p = self.path(*rel.replace("\\", "/").split("/"))
        os.makedirs(os.path.dirname(p), exist_ok=True)
        with open(p, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("cp1252"))
        return p

    def cleanup(self):
        if self._tmp:
            shutil.rmtree(self._tmp, ignore_errors=True)


def component(medium, name, manifest, files=None, lang="English"):
    """Writes the host files, then <name>.INS/.DAT under medium/lang with
    mkcomponent; returns the script text. A file's content is bytes, text,
    or the path of a host file to copy."""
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


# The cause a line reporting a failure may end with: the system's error
# code and its words.
CAUSE = re.compile(r" \(error (\d+): .*\)$")


def without_cause(line):
    """The line without the cause it may end with."""
    return CAUSE.sub("", line)


class RunResult:
    """A run's exit code (None when unknown) and its run log. Lines are
    found by their event's words, which are those of the catalogue
    src/core/log_events.def (a unit test, log_events_test, holds the words
    this library and the tests match to it). `lines` are the log's lines
    without the causes of failures, so they read and split alike whatever
    the system answered; `raw_lines` keep them."""

    def __init__(self, returncode, log_text):
        self.returncode = returncode
        self.log_text = log_text
        self.raw_lines = log_text.splitlines()
        self.lines = [without_cause(l) for l in self.raw_lines]

    def cause(self, line):
        """The system's error code a line (as `lines` gives it) ended with;
        None when it named none."""
        for bare, raw in zip(self.lines, self.raw_lines):
            if bare == line:
                m = CAUSE.search(raw)
                return int(m.group(1)) if m else None
        raise KeyError(line)

    def config(self):
        out = {}
        for line in self.lines:
            if line.startswith("config ") and "=" in line:
                k, v = line[len("config "):].split("=", 1)
                out[k] = v
        return out

    def boxes(self):
        """[(english_id, answer, text)] in order."""
        out = []
        for line in self.lines:
            if line.startswith("box "):
                parts = line.split(" ", 3)
                out.append((int(parts[1]), parts[2], parts[3] if len(parts) > 3 else ""))
        return out

    def box_ids(self):
        return [b[0] for b in self.boxes()]

    def states(self):
        return [int(l.split()[1]) for l in self.lines if l.startswith("state ")]

    def lines_starting(self, prefix):
        return [l for l in self.lines if l.startswith(prefix)]

    def exit_line(self):
        ex = [l for l in self.lines if l.startswith("exit ")]
        return int(ex[-1].split()[1]) if ex else None


def read_log(host_path, returncode=None):
    """The RunResult of a run log on the host (empty while there is none)."""
    try:
        with open(host_path, "rb") as f:
            return RunResult(returncode, f.read().decode("cp1252"))
    except FileNotFoundError:
        return RunResult(returncode, "")


def run_install(medium, args=(), lang=LANG_ENGLISH, drive="d", silent=True, display=None,
                timeout=300, exe_name="install.exe", debug=False):
    """Runs install.exe from the medium mapped as `drive` to its end;
    returns its RunResult."""
    map_drive(drive, medium.root)
    log_win = r"C:\lumo-test-run.log"
    log_host = drive_c("lumo-test-run.log")
    with contextlib.suppress(FileNotFoundError):
        os.remove(log_host)
    argv = [WINE, "%s:\\%s" % (drive.upper(), exe_name)]
    if debug:
        argv.append("-DEBUG")  # counts only as the first argument
    if silent:
        argv.append("-SILENT")
    argv.append("-LOG=" + log_win)
    argv += list(args)
    r = run_captured(argv, env=wine_env(lang, display), timeout=timeout)
    return read_log(log_host, r.returncode)


# ---- test programs ------------------------------------------------------------

@contextlib.contextmanager
def _cached_build(out):
    """Yields a scratch path to build `out` into, or None when `out` is
    built already; the cache is shared by test processes running side by
    side, so one builds while the others wait, and `out` appears whole."""
    if os.path.exists(out):
        yield None
        return
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with build_lock("test-programs"):
        if os.path.exists(out):
            yield None
            return
        work = out[:-4] + ".new" + out[-4:]
        yield work
        os.replace(work, out)


def build_program(out, source, gui=True):
    """Builds `out` from C source with mingw, once (kept as a cache)."""
    with _cached_build(out) as work:
        if work:
            src = out[:-4] + ".c"
            with open(src, "w") as f:
                f.write(source)
            subprocess.run(["i686-w64-mingw32-gcc"] + (["-mwindows"] if gui else []) + ["-s", "-o", work, src],
                           check=True)
    return out


def build_versioned_binary(out, fixed_version, file_version, product=None, dll=False):
    """Builds `out` (once; kept as a cache) with mingw and windres: a small
    program, or a DLL, whose version resource has FILEVERSION fixed_version
    ("6.1.0.0") and, in translation 0409/04E4, the FileVersion text
    file_version and the ProductName product when given."""
    with _cached_build(out) as work:
        if work:
            _build_versioned_binary(work, fixed_version, file_version, product, dll)
    return out


def _build_versioned_binary(out, fixed_version, file_version, product, dll):
    commas = fixed_version.replace(".", ",")
    product_line = '      VALUE "ProductName", "%s"\n' % product if product else ""
    rc = out[:-4] + ".rc"
    with open(rc, "w") as f:
        f.write('''1 VERSIONINFO
FILEVERSION %s
PRODUCTVERSION %s
FILEOS 0x4
FILETYPE %s
BEGIN
  BLOCK "StringFileInfo"
  BEGIN
    BLOCK "040904E4"
    BEGIN
      VALUE "FileVersion", "%s"
%s    END
  END
  BLOCK "VarFileInfo"
  BEGIN
    VALUE "Translation", 0x0409, 0x04E4
  END
END
''' % (commas, commas, "0x2" if dll else "0x1", file_version, product_line))
    src = out[:-4] + ".c"
    with open(src, "w") as f:
        f.write("int __stdcall DllMain(void *h, unsigned long r, void *p) { return 1; }\n" if dll
                else "int main(void) { return 0; }\n")
    obj = out[:-4] + ".o"
    subprocess.run(["i686-w64-mingw32-windres", rc, "-O", "coff", "-o", obj], check=True)
    subprocess.run(["i686-w64-mingw32-gcc"] + (["-shared"] if dll else []) + ["-s", "-o", out, src, obj],
                   check=True)


def make_versioned_exe(dest, file_version, product="Lumo"):
    """Copies to dest a small Windows program whose version resource says
    FileVersion = file_version (translation 0409/04E4)."""
    tag = "".join(c if c.isalnum() else "_" for c in file_version)
    os.makedirs(PROGRAM_CACHE, exist_ok=True)
    exe = build_versioned_binary(os.path.join(PROGRAM_CACHE, "%s_%s.exe" % (product, tag)), "6.1.0.0",
                                 file_version, product)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    shutil.copy(exe, dest)
    return dest


def versioned_dll(file_version):
    """A real DLL whose fixed file version is file_version ("1.0.0.0");
    cached in build/test-programs."""
    os.makedirs(PROGRAM_CACHE, exist_ok=True)
    dll = os.path.join(PROGRAM_CACHE, "ver_%s.dll" % file_version.replace(".", "_"))
    return build_versioned_binary(dll, file_version, file_version, dll=True)
