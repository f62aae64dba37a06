"""Wine harness for end-to-end tests of install.exe.

Tests share one 32-bit prefix under build/wineprefix (never ~/.wine), made
once and reused. A medium is a host directory mapped to a drive letter, the
way a CD-ROM appears, and install.exe is run from it. Helpers seed and read
the registry, look at files under drive_c, switch the emulated Windows
version and the system language, and run GUI tests under Xvfb.
"""

import contextlib
import os
import shutil
import subprocess
import tempfile
import time
import unittest

ROOT = os.environ.get("LUMO_ROOT") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("LUMO_BUILD") or os.path.join(ROOT, "build")
INSTALL_EXE = os.path.join(BUILD, "win32", "bin", "install.exe")
TOOLS_BIN = os.path.join(BUILD, "native", "bin")
PREFIX = os.path.join(BUILD, "wineprefix")
ARTIFACTS = os.path.join(BUILD, "test-artifacts")
WINE = shutil.which("wine-stable") or shutil.which("wine") or "/usr/lib/wine/wine"
WINESERVER = shutil.which("wineserver-stable") or shutil.which("wineserver") or "/usr/lib/wine/wineserver"

LANG_ENGLISH = "en_US.UTF-8"
LANG_FRENCH = "fr_FR.UTF-8"  # GetSystemDefaultLangID() == 1036
LANG_FRENCH_CANADA = "fr_CA.UTF-8"  # 3084: a French locale that must get English


def wine_env(lang=LANG_ENGLISH, display=None):
    env = dict(os.environ)
    env.update(WINEPREFIX=PREFIX, WINEARCH="win32", WINEDEBUG="-all", LC_ALL=lang, LANG=lang)
    env.pop("DISPLAY", None)
    if display:
        env["DISPLAY"] = display
    return env


def run_captured(args, env=None, timeout=300, check=False):
    """subprocess.run with output captured through files, not pipes: a
    wineserver that a wine command starts inherits its output handles and
    would otherwise hold a pipe open until the server exits."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        r = subprocess.run(args, env=env or wine_env(), stdout=out, stderr=err, timeout=timeout,
                           stdin=subprocess.DEVNULL)
        out.seek(0)
        err.seek(0)
        r.stdout = out.read()
        r.stderr = err.read()
    if check and r.returncode != 0:
        raise subprocess.CalledProcessError(r.returncode, args, r.stdout, r.stderr)
    return r


_run = run_captured


def ensure_prefix():
    """Creates the prefix once; later calls only make sure wineserver runs."""
    marker = os.path.join(PREFIX, ".lumo-ready-2")
    if not os.path.exists(marker):
        shutil.rmtree(PREFIX, ignore_errors=True)
        os.makedirs(PREFIX)
        _run([WINE, "wineboot", "-i"], timeout=600, check=True)
        # Wine has no Times New Roman; Liberation Serif has its metrics.
        _run([WINE, "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", "Times New Roman",
              "/d", "Liberation Serif", "/f"], check=True)
        _run([WINESERVER, "-w"], timeout=600)
        with open(marker, "w") as f:
            f.write("ok\n")
    # A lingering server keeps each run fast.
    subprocess.run([WINESERVER, "-p60"], env=wine_env(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def drive_c(*parts):
    return os.path.join(PREFIX, "drive_c", *parts)


def host_path(win_path):
    """Host path of a C: path such as 'C:\\LUMO\\uninst.ins'."""
    assert win_path[1] == ":", win_path
    letter = win_path[0].lower()
    rest = win_path[2:].replace("\\", "/").lstrip("/")
    base = os.path.realpath(os.path.join(PREFIX, "dosdevices", letter + ":"))
    return os.path.join(base, rest)


def find_case_insensitive(path):
    """The host file matching path with Windows' case-insensitivity, or None."""
    path = os.path.normpath(path)
    if os.path.exists(path):
        return path
    head, tail = os.path.split(path)
    real_head = find_case_insensitive(head) if head and head != path else head
    if not real_head or not os.path.isdir(real_head):
        return None
    for name in os.listdir(real_head):
        if name.lower() == tail.lower():
            return os.path.join(real_head, name)
    return None


def map_drive(letter, host_dir, cdrom=True):
    link = os.path.join(PREFIX, "dosdevices", letter.lower() + ":")
    if os.path.islink(link) or os.path.exists(link):
        os.remove(link)
    os.symlink(os.path.abspath(host_dir), link)
    kind = "cdrom" if cdrom else "hd"
    reg_add(r"HKLM\Software\Wine\Drives", letter.lower() + ":", kind)


# ---- registry ---------------------------------------------------------------

def reg_add(key, name, value, kind="REG_SZ"):
    args = [WINE, "reg", "add", key, "/f"]
    if name is None:
        args += ["/ve"]
    else:
        args += ["/v", name]
    args += ["/t", kind, "/d", str(value)]
    _run(args, check=True)


def reg_delete(key):
    _run([WINE, "reg", "delete", key, "/f"])


def reg_query(key, name):
    """The value's text, or None when the key or value is missing."""
    r = _run([WINE, "reg", "query", key, "/v", name])
    if r.returncode != 0:
        return None
    for line in r.stdout.decode("cp1252", "replace").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[0].lower() == name.lower() and parts[1].startswith("REG_"):
            return parts[2] if len(parts) == 3 else ""
    return None


def reg_query_typed(key, name):
    """(type, text) of a value, such as ("REG_EXPAND_SZ", "%SystemRoot%"), or None."""
    r = _run([WINE, "reg", "query", key, "/v", name])
    if r.returncode != 0:
        return None
    for line in r.stdout.decode("cp1252", "replace").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[0].lower() == name.lower() and parts[1].startswith("REG_"):
            return parts[1], parts[2] if len(parts) == 3 else ""
    return None


ENVIRONMENT_KEY = r"HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
XE_VARIABLES = ("C816_PATH", "GCC_EXEC_PREFIX", "C816_ROOT", "C816_GCCLIB", "C816_CLIB")


def keep_system_environment(testcase):
    """Puts the system environment back when the test ends: installing the
    XE8000 tools on Windows NT changes Path and sets the C816 variables."""
    saved = {name: reg_query_typed(ENVIRONMENT_KEY, name) for name in ("Path",) + XE_VARIABLES}

    def restore():
        for name, value in saved.items():
            if value is None:
                _run([WINE, "reg", "delete", ENVIRONMENT_KEY, "/v", name, "/f"])
            else:
                reg_add(ENVIRONMENT_KEY, name, value[1], value[0])
    testcase.addCleanup(restore)


def reg_key_exists(key):
    return _run([WINE, "reg", "query", key]).returncode == 0


def set_windows_version(version):
    """'win98', 'nt40', 'win2k', 'winxp' ...; None restores the default."""
    if version is None:
        _run([WINE, "reg", "delete", r"HKCU\Software\Wine", "/v", "Version", "/f"])
    else:
        reg_add(r"HKCU\Software\Wine", "Version", version)


def reset_machine():
    """Removes what earlier setups left: product keys, the install folder,
    the staging profile and the Windows version override."""
    reg_delete(r"HKLM\Software\CORVANE")
    reg_delete(r"HKCU\Software\CORVANE")
    set_windows_version(None)
    for folder in ("LUMO", "PAVO"):
        shutil.rmtree(drive_c(folder), ignore_errors=True)
    for name in ("LUMO.ini", "lumo.ini"):
        with contextlib.suppress(FileNotFoundError):
            os.remove(drive_c("windows", name))


# ---- media --------------------------------------------------------------------

def write_ini(path, sections):
    """sections: {section: {key: value}} written in CRLF, code page 1252."""
    with open(path, "wb") as f:
        for section, keys in sections.items():
            f.write(("[%s]\r\n" % section).encode("cp1252"))
            for k, v in keys.items():
                f.write(("%s=%s\r\n" % (k, v)).encode("cp1252"))


class Medium:
    """A medium directory: install.exe plus whatever a test puts beside it."""

    def __init__(self, root=None):
        self._tmp = None
        if root is None:
            self._tmp = tempfile.mkdtemp(prefix="medium-", dir=BUILD)
            root = self._tmp
        self.root = root
        os.makedirs(root, exist_ok=True)
        shutil.copy(INSTALL_EXE, os.path.join(root, "install.exe"))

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


class RunResult:
    def __init__(self, returncode, log_text):
        self.returncode = returncode
        self.log_text = log_text
        self.lines = log_text.splitlines()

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


def run_install(medium, args=(), lang=LANG_ENGLISH, drive="d", silent=True, display=None,
                timeout=300, exe_name="install.exe", debug=False):
    """Runs install.exe from the medium mapped as `drive`; returns RunResult."""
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
    log = ""
    if os.path.exists(log_host):
        with open(log_host, "rb") as f:
            log = f.read().decode("cp1252")
    return RunResult(r.returncode, log)


# ---- test programs ------------------------------------------------------------

def build_versioned_binary(out, fixed_version, file_version, product=None, dll=False):
    """Builds `out` (once; kept as a cache) with mingw and windres: a small
    program, or a DLL, whose version resource has FILEVERSION fixed_version
    ("6.1.0.0") and, in translation 0409/04E4, the FileVersion text
    file_version and the ProductName product when given."""
    if os.path.exists(out):
        return out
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
    return out


def make_versioned_exe(dest, file_version, product="Lumo"):
    """A small Windows program whose version resource says FileVersion =
    file_version (translation 0409/04E4), built with mingw and windres."""
    cache = os.path.join(BUILD, "test-programs")
    os.makedirs(cache, exist_ok=True)
    tag = "".join(c if c.isalnum() else "_" for c in file_version)
    exe = build_versioned_binary(os.path.join(cache, "%s_%s.exe" % (product, tag)), "6.1.0.0",
                                 file_version, product)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    shutil.copy(exe, dest)
    return dest


# ---- GUI under Xvfb -------------------------------------------------------------

class Xvfb:
    """A virtual X display for GUI tests; screenshots go to build/test-artifacts."""

    def __init__(self, number=None, size="1024x768x24"):
        # Parallel work trees pick their own display with LUMO_XVFB_DISPLAY.
        if number is None:
            number = int(os.environ.get("LUMO_XVFB_DISPLAY", "91"))
        self.display = ":%d" % number
        self.size = size
        self.proc = None

    def __enter__(self):
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", self.size, "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # A busy machine can take a while to bring the server up.
        for _ in range(600):
            if os.path.exists("/tmp/.X11-unix/X" + self.display[1:]) or self.proc.poll() is not None:
                break
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        if self.proc:
            self.proc.terminate()
            self.proc.wait(timeout=10)

    def screenshot(self, name):
        os.makedirs(ARTIFACTS, exist_ok=True)
        path = os.path.join(ARTIFACTS, name + ".png")
        subprocess.run(["import", "-display", self.display, "-window", "root", path],
                       check=True, stdin=subprocess.DEVNULL, timeout=60)
        return path

    def xdotool(self, *args):
        env = dict(os.environ, DISPLAY=self.display)
        return subprocess.run(["xdotool"] + list(args), env=env, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, stdin=subprocess.DEVNULL, timeout=60)


def pixel(png, x, y):
    """(r, g, b) of one pixel of a screenshot."""
    r = subprocess.run(["convert", png, "-format", "%%[pixel:p{%d,%d}]" % (x, y), "info:-"],
                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True, timeout=60)
    text = r.stdout.decode().strip()  # srgb(150,0,0) or a colour name
    if "(" in text:
        return tuple(int(float(v.rstrip("%"))) for v in text[text.index("(") + 1:-1].split(",")[:3])
    named = {"white": (255, 255, 255), "black": (0, 0, 0), "red": (255, 0, 0)}
    return named.get(text, (-1, -1, -1))


def count_colour(png, colour, region=None):
    """How many pixels of `region` (w, h, x, y) have exactly that colour."""
    args = ["convert", png]
    if region:
        args += ["-crop", "%dx%d+%d+%d" % region, "+repage"]
    args += ["-fill", "black", "+opaque", "rgb(%d,%d,%d)" % colour, "-fill", "white",
             "-opaque", "rgb(%d,%d,%d)" % colour, "-format", "%[fx:mean*w*h]", "info:-"]
    r = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True, timeout=60)
    return int(round(float(r.stdout.decode().strip())))


class GuiRun:
    """install.exe in a Wine virtual desktop on an Xvfb display, for
    screenshots and key presses; always ended by the time the block ends."""

    def __init__(self, xvfb, medium, args=(), lang=LANG_ENGLISH, drive="d", desktop="1024x768",
                 exe_name="install.exe"):
        self.xvfb = xvfb
        self.exe_name = exe_name
        self.medium = medium
        self.args = list(args)
        self.lang = lang
        self.drive = drive
        self.desktop = desktop
        self.proc = None
        self.log_host = drive_c("lumo-gui-run.log")

    def __enter__(self):
        map_drive(self.drive, self.medium.root)
        with contextlib.suppress(FileNotFoundError):
            os.remove(self.log_host)
        argv = [WINE, "explorer", "/desktop=lumo,%s" % self.desktop,
                "%s:\\%s" % (self.drive.upper(), self.exe_name), r"-LOG=C:\lumo-gui-run.log"] + self.args
        self._out = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(argv, env=wine_env(self.lang, self.xvfb.display),
                                     stdin=subprocess.DEVNULL, stdout=self._out, stderr=self._out,
                                     start_new_session=True)
        return self

    def wait_for(self, predicate, name, timeout=60):
        """Screenshots until predicate(png) holds; returns the last png."""
        deadline = time.time() + timeout
        png = None
        while time.time() < deadline:
            png = self.xvfb.screenshot(name)
            if predicate(png):
                return png
            time.sleep(0.5)
        raise AssertionError("screen never showed what %s needs; last: %s" % (name, png))

    def desktop_window(self):
        """The X window of the Wine virtual desktop (the setup's screen)."""
        r = self.xvfb.xdotool("search", "--name", "lumo")
        ids = r.stdout.decode().split()
        return ids[0] if ids else None

    def key(self, *keys):
        """Keys to the active window of the setup (a page or a box)."""
        win = self.desktop_window()
        if win:
            self.xvfb.xdotool("windowfocus", "--sync", win)
        self.xvfb.xdotool("key", "--delay", "100", *keys)

    def click(self, x, y):
        """A real mouse click at desktop coordinates."""
        self.xvfb.xdotool("mousemove", "--sync", str(x), str(y))
        self.xvfb.xdotool("click", "1")

    def log(self):
        if not os.path.exists(self.log_host):
            return RunResult(None, "")
        with open(self.log_host, "rb") as f:
            return RunResult(None, f.read().decode("cp1252"))

    def wait_exit(self, timeout=60):
        """Waits for the setup to end; the log's exit line is its result."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            r = self.log()
            if r.exit_line() is not None:
                return r
            time.sleep(0.3)
        raise AssertionError("the setup did not end")

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.proc.pid, 9)
            self.proc.wait(timeout=30)
        self._out.close()
        # The virtual desktop's explorer outlives the program; end this
        # prefix's processes so the next run starts clean.
        _run([WINESERVER, "-k"])
        ensure_prefix()


class WineTestCase(unittest.TestCase):
    """Base class: a ready prefix, a clean machine and a fresh medium per test."""

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(INSTALL_EXE):
            raise RuntimeError("install.exe is not built: " + INSTALL_EXE)
        ensure_prefix()

    def setUp(self):
        reset_machine()
        self.medium = Medium()
        self.addCleanup(self.medium.cleanup)
