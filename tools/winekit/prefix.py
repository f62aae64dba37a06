"""The Wine prefix and the commands run in it.

A 32-bit prefix (never ~/.wine): build/wineprefix by default, or the one
LUMO_WINEPREFIX names (ctest gives each test module its own under
build/wineprefixes, the demo has build/demo-wineprefix). Every prefix is a
copy of one template, build/wineprefix-template, which `wineboot` makes
once (again only when Wine's own files change): a copy takes a fraction of
a second, a `wineboot` ten to twenty. Each prefix has its own wineserver,
kept running between commands (`wineserver -p`), so a command does not pay
for a server start; the registry reaches the disk only when the server is
told to flush it (`flush_registry`).

Wine commands never write into a pipe that this process reads: a
wineserver that a command starts inherits its output handles and would
keep the pipe open for as long as it runs. Output goes through files.
"""

import atexit
import contextlib
import fcntl
import os
import shutil
import subprocess
import tempfile

ROOT = os.environ.get("LUMO_ROOT") or os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("LUMO_BUILD") or os.path.join(ROOT, "build")
PREFIX = os.environ.get("LUMO_WINEPREFIX") or os.path.join(BUILD, "wineprefix")
TEMPLATE = os.path.join(BUILD, "wineprefix-template")
LOCKS = os.path.join(BUILD, "locks")
WINE = shutil.which("wine-stable") or shutil.which("wine") or "/usr/lib/wine/wine"
WINESERVER = shutil.which("wineserver-stable") or shutil.which("wineserver") or "/usr/lib/wine/wineserver"

LANG_ENGLISH = "en_US.UTF-8"
LANG_FRENCH = "fr_FR.UTF-8"  # GetSystemDefaultLangID() == 1036
LANG_FRENCH_CANADA = "fr_CA.UTF-8"  # 3084: a French locale that must get English

# How long an idle wineserver stays up: long enough to bridge the gaps
# between test modules, short enough not to outlive the run for long.
SERVER_LINGER_SECONDS = 60


def wine_env(lang=LANG_ENGLISH, display=None, prefix=None):
    env = dict(os.environ)
    env.update(WINEPREFIX=prefix or PREFIX, WINEARCH="win32", WINEDEBUG="-all", LC_ALL=lang, LANG=lang)
    # Wine's shell hands every shortcut saved under a Start menu folder to
    # its menu builder, which writes menu entries into the host's home and,
    # running on by itself, opens the shortcut's target to take its icon:
    # an uninstall started meanwhile finds that file in use. Neither is ours
    # to test, so the builder never runs.
    overrides = [o for o in env.get("WINEDLLOVERRIDES", "").split(";") if o]
    env["WINEDLLOVERRIDES"] = ";".join(overrides + ["winemenubuilder.exe=d"])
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


def stop_server(prefix=None):
    """Ends the prefix's wineserver and every program still running in it."""
    if os.path.isdir(prefix or PREFIX):
        run_captured([WINESERVER, "-k"], env=wine_env(prefix=prefix), timeout=60)


def flush_registry(prefix=None):
    """Waits until the wineserver has ended, which writes the registry to
    the prefix's files; the next command starts a new server."""
    run_captured([WINESERVER, "-w"], env=wine_env(prefix=prefix), timeout=600)


# Windows draws the glyphs of the window frame (the caption buttons' _ [] X,
# scroll arrows, check marks) with its Marlett font, and so does Wine. Debian
# ships Wine's own fonts (fonts-wine) in Wine's data folder, but Wine 8 reads
# fonts only from the prefix's Fonts folder and from fontconfig's folders,
# and Debian's wineboot copies none of them into the prefix: without Marlett
# a text font draws the glyphs' letters, and the caption buttons read
# "0 1 r". The template gets the font where Windows keeps it.
WINE_FONT_DIRS = ("/usr/share/wine/fonts", "/opt/wine-stable/share/wine/fonts")
FRAME_FONTS = (("marlett.ttf", "Marlett (TrueType)"),)


def install_frame_fonts(prefix):
    """Copies Wine's frame-glyph font into the prefix's Fonts folder and
    registers it there, as Windows has it."""
    fonts = os.path.join(prefix, "drive_c", "windows", "Fonts")
    os.makedirs(fonts, exist_ok=True)
    for f, name in FRAME_FONTS:
        source = next((os.path.join(d, f) for d in WINE_FONT_DIRS if os.path.exists(os.path.join(d, f))), None)
        if source is None:
            raise RuntimeError("Wine's %s not found in %s: install fonts-wine" % (f, ", ".join(WINE_FONT_DIRS)))
        shutil.copyfile(source, os.path.join(fonts, f))
        run_captured([WINE, "reg", "add", r"HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts",
                      "/v", name, "/d", f, "/f"], env=wine_env(prefix=prefix), check=True)


@contextlib.contextmanager
def build_lock(name):
    """Holds build/locks/<name>.lock while the block runs, so that test
    processes running side by side take turns with what only one of them
    may do at a time (make the template, mount a file system)."""
    os.makedirs(LOCKS, exist_ok=True)
    with open(os.path.join(LOCKS, name + ".lock"), "a") as f:
        fcntl.flock(f, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(f, fcntl.LOCK_UN)


# Files of a prefix that Wine only reads once wineboot has put them there
# (its programs, libraries, drivers and locale tables): a prefix shares them
# with the template as hard links instead of copying 500 MB. Everything else
# (registry, .ini and .inf files) is copied: Wine and the tests rewrite those in
# place.
_SHARED_SUFFIXES = (".dll", ".exe", ".nls", ".sys", ".drv", ".vxd", ".ocx", ".cpl", ".acm", ".tlb", ".ds",
                    ".mod", ".msstyles")
_TEMPLATE_MARKER = ".lumo-template-2"


def _wine_inf_stamp():
    """The modification time of Wine's wine.inf, which Wine writes into a
    prefix's .update-timestamp and compares at every start: another stamp
    makes it update the prefix (a new Wine), which rewrites its libraries."""
    for base in (os.path.dirname(os.path.dirname(os.path.realpath(WINE))), "/usr", "/usr/local"):
        inf = os.path.join(base, "share", "wine", "wine.inf")
        if os.path.exists(inf):
            return str(int(os.stat(inf).st_mtime))
    return None


def _shared_files(root):
    for dirpath, _, names in os.walk(root):
        for n in names:
            if n.lower().endswith(_SHARED_SUFFIXES):
                yield os.path.join(dirpath, n)


def _template_state():
    """What the template's shared files look like: their number and the
    newest modification time. A shared file written in place through some
    prefix (which nothing should do) changes the template too, and shows
    here."""
    count, newest = 0, 0
    for p in _shared_files(TEMPLATE):
        st = os.lstat(p)
        count += 1
        newest = max(newest, st.st_mtime_ns)
    return "%d %d" % (count, newest)


def _template_ready():
    marker = os.path.join(TEMPLATE, _TEMPLATE_MARKER)
    try:
        with open(marker) as f:
            state, stamp = f.read().split("\n")[:2]
        with open(os.path.join(TEMPLATE, ".update-timestamp")) as f:
            current = f.read().split()[0]
    except (OSError, ValueError, IndexError):
        return False
    wanted = _wine_inf_stamp()
    return state == _template_state() and (wanted is None or (stamp == wanted and current == wanted))


def ensure_template():
    """Makes the template prefix with wineboot unless it is ready."""
    with build_lock("wineprefix-template"):
        if _template_ready():
            return
        stop_server(TEMPLATE)
        shutil.rmtree(TEMPLATE, ignore_errors=True)
        os.makedirs(TEMPLATE)
        run_captured([WINE, "wineboot", "-i"], env=wine_env(prefix=TEMPLATE), timeout=600, check=True)
        # Wine has no Times New Roman; Liberation Serif has its metrics.
        run_captured([WINE, "reg", "add", r"HKCU\Software\Wine\Fonts\Replacements", "/v", "Times New Roman",
                      "/d", "Liberation Serif", "/f"], env=wine_env(prefix=TEMPLATE), check=True)
        install_frame_fonts(TEMPLATE)
        flush_registry(TEMPLATE)
        with open(os.path.join(TEMPLATE, _TEMPLATE_MARKER), "w") as f:
            f.write("%s\n%s\n" % (_template_state(), _wine_inf_stamp() or ""))


def _copy_template(dest):
    """A new prefix at dest: the template's shared files linked, the rest
    copied."""
    ensure_template()
    with build_lock("wineprefix-template"):
        work = "%s.new-%d" % (dest, os.getpid())
        shutil.rmtree(work, ignore_errors=True)

        def link_or_copy(src, dst):
            if src.lower().endswith(_SHARED_SUFFIXES):
                with contextlib.suppress(OSError):
                    return os.link(src, dst)
            shutil.copy2(src, dst)

        shutil.copytree(TEMPLATE, work, symlinks=True, copy_function=link_or_copy)
        os.remove(os.path.join(work, _TEMPLATE_MARKER))
        os.rename(work, dest)


_made_fresh = False


def ensure_prefix(fresh=False):
    """Makes the prefix from the template unless it is there; with fresh,
    the first call of this process makes it anew, ending its server and
    what ran in it, so that nothing an earlier run left there counts. Then
    makes sure its server runs."""
    global _made_fresh, _drive_types
    marker = os.path.join(PREFIX, ".lumo-ready-3")
    if (fresh and not _made_fresh) or not os.path.exists(marker):
        stop_server()
        shutil.rmtree(PREFIX, ignore_errors=True)
        os.makedirs(os.path.dirname(PREFIX), exist_ok=True)
        _copy_template(PREFIX)
        with open(marker, "w") as f:
            f.write("ok\n")
        _drive_types = {}
        if not _made_fresh:
            # A prefix of this process's own: its server and programs end
            # with it instead of lingering.
            atexit.register(stop_server, PREFIX)
        _made_fresh = True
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
