"""The Wine prefix and the commands run in it.

One 32-bit prefix under build/wineprefix (never ~/.wine), made once and
reused. Its wineserver is kept running between commands (`wineserver -p`),
so a command does not pay for a server start; the registry reaches the disk
only when the server is told to flush it (`flush_registry`).

Wine commands never write into a pipe that this process reads: a
wineserver that a command starts inherits its output handles and would
keep the pipe open for as long as it runs. Output goes through files.
"""

import os
import shutil
import subprocess
import tempfile

ROOT = os.environ.get("LUMO_ROOT") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("LUMO_BUILD") or os.path.join(ROOT, "build")
# The tests share one prefix; the demo makes a fresh one of its own.
PREFIX = os.environ.get("LUMO_WINEPREFIX") or os.path.join(BUILD, "wineprefix")
WINE = shutil.which("wine-stable") or shutil.which("wine") or "/usr/lib/wine/wine"
WINESERVER = shutil.which("wineserver-stable") or shutil.which("wineserver") or "/usr/lib/wine/wineserver"

LANG_ENGLISH = "en_US.UTF-8"
LANG_FRENCH = "fr_FR.UTF-8"  # GetSystemDefaultLangID() == 1036
LANG_FRENCH_CANADA = "fr_CA.UTF-8"  # 3084: a French locale that must get English

# How long an idle wineserver stays up: long enough to bridge the gaps
# between test modules, short enough not to outlive the run for long.
SERVER_LINGER_SECONDS = 60


def wine_env(lang=LANG_ENGLISH, display=None):
    env = dict(os.environ)
    env.update(WINEPREFIX=PREFIX, WINEARCH="win32", WINEDEBUG="-all", LC_ALL=lang, LANG=lang)
    env.pop("DISPLAY", None)
    if display:
        env["DISPLAY"] = display
    return env


def run_captured(args, env=None, timeout=300, check=False):
    """subprocess.run with the output captured through files, not pipes."""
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


def keep_server():
    """Starts the prefix's wineserver if it is not running and keeps it up
    while idle for SERVER_LINGER_SECONDS."""
    subprocess.run([WINESERVER, "-p%d" % SERVER_LINGER_SECONDS], env=wine_env(), stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def flush_registry():
    """Waits until the wineserver has ended, which writes the registry to
    the prefix's files; the next command starts a new server."""
    run_captured([WINESERVER, "-w"], timeout=600)


# Windows draws the glyphs of the window frame (the caption buttons' _ [] X,
# scroll arrows, check marks) with its Marlett font, and so does Wine. Debian
# ships Wine's own fonts (fonts-wine) in Wine's data folder, but Wine 8 reads
# fonts only from the prefix's Fonts folder and from fontconfig's folders,
# and Debian's wineboot copies none of them into the prefix: without Marlett
# a text font draws the glyphs' letters, and the caption buttons read
# "0 1 r". The prefix gets the font where Windows keeps it.
WINE_FONT_DIRS = ("/usr/share/wine/fonts", "/usr/lib/wine/../../share/wine/fonts", "/opt/wine-stable/share/wine/fonts")
FRAME_FONTS = (("marlett.ttf", "Marlett (TrueType)"),)


def install_frame_fonts():
    """Copies Wine's frame-glyph font into the prefix's Fonts folder and
    registers it there, as Windows has it; a prefix that has it is left
    alone."""
    fonts = drive_c("windows", "Fonts")
    missing = [(f, name) for f, name in FRAME_FONTS if not os.path.exists(os.path.join(fonts, f))]
    if not missing:
        return
    os.makedirs(fonts, exist_ok=True)
    for f, name in missing:
        source = next((os.path.join(d, f) for d in WINE_FONT_DIRS if os.path.exists(os.path.join(d, f))), None)
        if source is None:
            raise RuntimeError("Wine's %s not found in %s: install fonts-wine" % (f, ", ".join(WINE_FONT_DIRS)))
        shutil.copyfile(source, os.path.join(fonts, f))
        run_captured([WINE, "reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts",
                      "/v", name, "/d", f, "/f"], check=True)


def ensure_prefix():
    """Creates the prefix once; later calls only make sure its server runs
    (and that it has the frame's font, for prefixes made before it)."""
    marker = os.path.join(PREFIX, ".lumo-ready-2")
    if not os.path.exists(marker):
        shutil.rmtree(PREFIX, ignore_errors=True)
        os.makedirs(PREFIX)
        run_captured([WINE, "wineboot", "-i"], timeout=600, check=True)
        # Wine has no Times New Roman; Liberation Serif has its metrics.
        run_captured([WINE, "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", "Times New Roman",
                      "/d", "Liberation Serif", "/f"], check=True)
        install_frame_fonts()
        flush_registry()
        with open(marker, "w") as f:
            f.write("ok\n")
    install_frame_fonts()
    keep_server()


def drive_c(*parts):
    return os.path.join(PREFIX, "drive_c", *parts)


def host_path(win_path):
    """Host path of a drive path such as 'C:\\LUMO\\uninst.ins'."""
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
    """Maps host_dir as drive `letter`, as a CD-ROM unless cdrom is False.
    The drive type is only written when it changes."""
    link = os.path.join(PREFIX, "dosdevices", letter.lower() + ":")
    target = os.path.abspath(host_dir)
    if os.path.islink(link) and os.readlink(link) == target and _drive_types.get(letter.lower()) == cdrom:
        return
    if os.path.islink(link) or os.path.exists(link):
        os.remove(link)
    os.symlink(target, link)
    if _drive_types.get(letter.lower()) != cdrom:
        reg_add(r"HKLM\Software\Wine\Drives", letter.lower() + ":", "cdrom" if cdrom else "hd")
        _drive_types[letter.lower()] = cdrom


_drive_types = {}


# ---- registry ---------------------------------------------------------------

def reg_add(key, name, value, kind="REG_SZ"):
    args = [WINE, "reg", "add", key, "/f"]
    if name is None:
        args += ["/ve"]
    else:
        args += ["/v", name]
    args += ["/t", kind, "/d", str(value)]
    run_captured(args, check=True)


def reg_delete(key):
    run_captured([WINE, "reg", "delete", key, "/f"])


def reg_query(key, name):
    """The value's text, or None when the key or value is missing."""
    typed = reg_query_typed(key, name)
    return typed[1] if typed else None


def reg_query_typed(key, name):
    """(type, text) of a value, such as ("REG_EXPAND_SZ", "%SystemRoot%"), or None."""
    r = run_captured([WINE, "reg", "query", key, "/v", name])
    if r.returncode != 0:
        return None
    for line in r.stdout.decode("cp1252", "replace").splitlines():
        parts = line.strip().split(None, 2)
        if len(parts) >= 2 and parts[0].lower() == name.lower() and parts[1].startswith("REG_"):
            return parts[1], parts[2] if len(parts) == 3 else ""
    return None


def reg_delete_value(key, name):
    run_captured([WINE, "reg", "delete", key, "/v", name, "/f"])


def reg_key_exists(key):
    return run_captured([WINE, "reg", "query", key]).returncode == 0


def reg_import(text):
    """Applies a REGEDIT4 file's text (additions and "-" deletions) in one
    command, where single reg commands would each start Wine."""
    path = drive_c("lumo-import.reg")
    with open(path, "w", encoding="cp1252", newline="\r\n") as f:
        f.write("REGEDIT4\n\n" + text)
    try:
        run_captured([WINE, "regedit", "/s", r"C:\lumo-import.reg"], check=True)
    finally:
        os.remove(path)


def set_windows_version(version):
    """'win98', 'nt40', 'win2k', 'winxp' ...; None restores the default."""
    if version is None:
        reg_delete_value(r"HKCU\Software\Wine", "Version")
    else:
        reg_add(r"HKCU\Software\Wine", "Version", version)
