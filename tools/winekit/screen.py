"""Windows programs on a screen: an Xvfb display, one Wine virtual desktop
kept for a whole session, programs run in it, and waits with a timeout on
what they log or show.

The display's framebuffer is a file (Xvfb -fbdir) read directly, so looking
at the screen costs no process; screenshots are written as PNG only when a
caller names them. The desktop is started once and every program joins it,
so neither the X server nor Wine's desktop starts again between runs.
"""

import contextlib
import ctypes
import os
import select
import signal
import shutil
import struct
import subprocess
import tempfile
import time
import zlib

from winekit.media import PROGRAM_CACHE, build_program, read_log
from winekit.prefix import BUILD, LANG_ENGLISH, WINE, drive_c, ensure_prefix, map_drive, wine_env

ARTIFACTS = os.path.join(BUILD, "test-artifacts")
POLL_SECONDS = 0.05


def wait_until(check, what, timeout=60, interval=POLL_SECONDS):
    """Calls check() until it returns a true value, and returns that value;
    fails after `timeout` seconds, naming `what` (a text, or a function
    giving one)."""
    deadline = time.monotonic() + timeout
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("waited %ss in vain for %s" % (timeout, what() if callable(what) else what))
        time.sleep(interval)


def _equal_mask(channel, value):
    return int.from_bytes(channel.translate(bytes(int(i == value) for i in range(256))), "big")


_NONZERO = bytes([0] + [1] * 255)


def process_group_members(pgid):
    """The processes of a process group that have not ended (zombies that
    wait for their parent count as ended)."""
    members = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                stat = f.read()
        except OSError:
            continue
        fields = stat[stat.rindex(")") + 2:].split()
        if int(fields[2]) == pgid and fields[0] != "Z":
            members.append(int(entry))
    return members


class Frame:
    """One picture of the screen. Regions are (w, h, x, y) as ImageMagick
    writes geometry; colours are (r, g, b)."""

    def __init__(self, width, height, stride, data):
        self.w, self.h, self.stride, self.data = width, height, stride, data

    def at(self, x, y):
        i = y * self.stride + x * 4
        d = self.data
        return d[i + 2], d[i + 1], d[i]

    def _channels(self, region):
        w, h, x, y = region or (self.w, self.h, 0, 0)
        rows = b"".join(self.data[(y + j) * self.stride + x * 4:(y + j) * self.stride + (x + w) * 4]
                        for j in range(h))
        return rows[2::4], rows[1::4], rows[0::4]

    def count(self, colour, region=None):
        """How many pixels of the region have exactly that colour."""
        r, g, b = self._channels(region)
        return (_equal_mask(r, colour[0]) & _equal_mask(g, colour[1]) & _equal_mask(b, colour[2])).bit_count()

    def differing(self, other, region=None):
        """How many pixels of the region differ from the other frame's."""
        mask = 0
        for a, b in zip(self._channels(region), other._channels(region)):
            xor = (int.from_bytes(a, "big") ^ int.from_bytes(b, "big")).to_bytes(len(a), "big")
            mask |= int.from_bytes(xor.translate(_NONZERO), "big")
        return mask.bit_count()

    def save(self, path):
        """Writes the frame as a PNG file."""
        rgb = bytearray(self.w * self.h * 3)
        pixels = b"".join(self.data[y * self.stride:y * self.stride + self.w * 4] for y in range(self.h))
        rgb[0::3], rgb[1::3], rgb[2::3] = pixels[2::4], pixels[1::4], pixels[0::4]
        line = self.w * 3
        raw = b"".join(b"\x00" + bytes(rgb[y * line:(y + 1) * line]) for y in range(self.h))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 2, 0, 0, 0))
                    + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))
        return path


def _end_with_parent():
    """In a child before exec: it gets SIGTERM when this process ends."""
    ctypes.CDLL(None).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


class Xvfb:
    """A virtual X display without a pointer image, whose framebuffer this
    process reads from a file; it ends with this process. Its number is a
    free one that the server picks, or LUMO_XVFB_DISPLAY when set."""

    def __init__(self, size="1024x768x24"):
        self.size = size
        self.display = None
        self.proc = None
        self.fbdir = None

    def start(self):
        self.fbdir = tempfile.mkdtemp(prefix="lumo-xvfb-")
        args = ["Xvfb", "-screen", "0", self.size, "-fbdir", self.fbdir, "-nolisten", "tcp", "-nocursor"]
        fixed = os.environ.get("LUMO_XVFB_DISPLAY")
        if fixed:
            self.display = ":" + fixed
            self.proc = subprocess.Popen([args[0], self.display] + args[1:], stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         preexec_fn=_end_with_parent)
            wait_until(lambda: os.path.exists("/tmp/.X11-unix/X" + fixed) or self.proc.poll() is not None,
                       "Xvfb on " + self.display, timeout=30)
        else:
            # The server writes the number it chose once it accepts clients.
            r, w = os.pipe()
            self.proc = subprocess.Popen(args + ["-displayfd", str(w)], pass_fds=(w,), stdin=subprocess.DEVNULL,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                         preexec_fn=_end_with_parent)
            os.close(w)
            number = b""
            deadline = time.monotonic() + 30
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                if select.select([r], [], [], 1)[0]:
                    chunk = os.read(r, 16)
                    if not chunk:
                        break
                    number += chunk
            os.close(r)
            self.display = ":" + number.decode().strip()
        if self.proc.poll() is not None or self.display == ":":
            raise RuntimeError("Xvfb did not start")
        self._fb = os.path.join(self.fbdir, "Xvfb_screen0")
        wait_until(lambda: os.path.exists(self._fb), "the framebuffer of Xvfb", timeout=30)
        with open(self._fb, "rb") as f:
            head = f.read(100)
        fields = struct.unpack(">25I", head)
        (header_size, _, _, depth, self.width, self.height, _, byte_order, _, _, _, bpp, self.stride) = fields[:13]
        ncolours = fields[19]
        if depth != 24 or bpp != 32 or byte_order != 0:
            raise RuntimeError("unexpected framebuffer layout %r" % (fields,))
        self._offset = header_size + 12 * ncolours
        return self

    def frame(self):
        with open(self._fb, "rb") as f:
            f.seek(self._offset)
            data = f.read(self.stride * self.height)
        return Frame(self.width, self.height, self.stride, data)

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(timeout=30)
        if self.fbdir:
            shutil.rmtree(self.fbdir, ignore_errors=True)


# Keeps a desktop open while the host process whose id it is given runs
# (Z: is the host's root, so /proc tells); a desktop left by a test run that
# was killed closes on its own.
_KEEPER_SOURCE = r'''#include <windows.h>
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command, int show) {
  char alive[MAX_PATH];
  MSG msg;
  wsprintfA(alive, "Z:\\proc\\%s", command);
  while (GetFileAttributesA(alive) != INVALID_FILE_ATTRIBUTES) {
    MsgWaitForMultipleObjects(0, NULL, FALSE, 1000, QS_ALLINPUT);
    while (PeekMessageA(&msg, NULL, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  return 0;
}
'''


class Desktop:
    """A Wine virtual desktop filling an Xvfb display, kept for a session:
    programs started with launch() open their windows in it."""

    def __init__(self, width=1024, height=768):
        self.width, self.height = width, height
        self.xvfb = Xvfb("%dx%dx24" % (width, height))
        self.name = "lumo%d" % os.getpid()
        self.holder = None
        self.window = None
        self.background = None

    def start(self):
        ensure_prefix()
        self.xvfb.start()
        self._out = tempfile.TemporaryFile()
        # Wine closes a desktop once the last program in it has ended; a
        # program that only waits keeps it open between runs.
        keeper = build_program(os.path.join(PROGRAM_CACHE, "desktop_keeper_%08x.exe"
                                            % zlib.crc32(_KEEPER_SOURCE.encode())), _KEEPER_SOURCE)
        shutil.copy(keeper, drive_c("lumo-desktop-keeper.exe"))
        self.holder = self._spawn([r"C:\lumo-desktop-keeper.exe", str(os.getpid())], LANG_ENGLISH)
        self.window = wait_until(self._find_window, "the window of Wine's desktop " + self.name)
        self.background = wait_until(self._uniform_colour, "the empty desktop")
        return self

    def stop(self):
        if self.holder:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.holder.pid, 9)
            self.holder.wait(timeout=30)
            self.holder = None
        self.xvfb.stop()
        self._out.close()

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.stop()

    @property
    def display(self):
        return self.xvfb.display

    def _spawn(self, command, lang):
        argv = [WINE, "explorer", "/desktop=%s,%dx%d" % (self.name, self.width, self.height)] + list(command)
        return subprocess.Popen(argv, env=wine_env(lang, self.display), stdin=subprocess.DEVNULL,
                                stdout=self._out, stderr=self._out, start_new_session=True)

    def launch(self, command, lang=LANG_ENGLISH):
        """Starts a Windows command line (program and arguments) in the
        desktop. The returned launcher ends early, but the program stays in
        its process group."""
        return self._spawn(command, lang)

    def _xdotool(self, *args):
        return subprocess.run(["xdotool"] + list(args), env=dict(os.environ, DISPLAY=self.display),
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL,
                              timeout=60)

    def _find_window(self):
        ids = self._xdotool("search", "--name", "^%s " % self.name).stdout.split()
        return ids[0].decode() if ids else None

    def _samples(self, frame):
        return {frame.at(x, y) for x in range(8, self.width, 63) for y in range(8, self.height, 47)}

    def _uniform_colour(self):
        seen = self._samples(self.frame())
        return seen.pop() if len(seen) == 1 and (0, 0, 0) not in seen else None

    def clear(self, timeout=60):
        """Waits until the screen shows the empty desktop again."""
        wait_until(lambda: self._samples(self.frame()) == {self.background}, "an empty desktop", timeout)

    # ---- looking ----

    def frame(self):
        return self.xvfb.frame()

    def save(self, name, frame=None):
        """Keeps the screen (or a frame of it) as build/test-artifacts/<name>.png."""
        os.makedirs(ARTIFACTS, exist_ok=True)
        return (frame or self.frame()).save(os.path.join(ARTIFACTS, name + ".png"))

    def wait_screen(self, predicate, name, timeout=60):
        """Waits until predicate(frame) holds for the screen; returns that
        frame, kept as <name>.png (the last one seen when it never holds)."""
        seen = []

        def check():
            seen[:] = [self.frame()]
            return predicate(seen[0])

        try:
            wait_until(check, "the screen that %s needs" % name, timeout)
        finally:
            if seen:
                self.save(name, seen[0])
        return seen[0]

    # ---- acting ----

    def key(self, *keys):
        """Keys to the active window of the desktop."""
        self._xdotool("windowfocus", "--sync", self.window, "key", "--delay", "60", *keys)

    def type(self, text):
        self._xdotool("windowfocus", "--sync", self.window, "type", "--delay", "30", text)

    def click(self, x, y):
        """A real mouse click at desktop coordinates. The server handles the
        move before the click, as one client's requests come in order (and
        a move to where the pointer is already would never report back)."""
        self._xdotool("mousemove", str(x), str(y), "click", "1")


class GuiRun:
    """A program of a medium run in the desktop with a run log (-LOG=), for
    screenshots, keys and clicks; ended, with its windows gone from the
    screen, by the time the block ends."""

    LOG_WIN = r"C:\lumo-gui-run.log"

    def __init__(self, desktop, medium, args=(), lang=LANG_ENGLISH, drive="d", exe_name="install.exe"):
        self.desktop = desktop
        self.medium = medium
        self.args = list(args)
        self.lang = lang
        self.drive = drive
        self.exe_name = exe_name
        self.log_host = drive_c("lumo-gui-run.log")
        self.proc = None

    def __enter__(self):
        # Nothing an earlier run showed may pass for this run's windows.
        self.desktop.clear()
        map_drive(self.drive, self.medium.root)
        with contextlib.suppress(FileNotFoundError):
            os.remove(self.log_host)
        command = ["%s:\\%s" % (self.drive.upper(), self.exe_name), "-LOG=" + self.LOG_WIN] + self.args
        self.proc = self.desktop.launch(command, self.lang)
        return self

    def log(self):
        return read_log(self.log_host)

    def wait_log(self, predicate, what, timeout=60):
        """Waits until predicate(RunResult) holds for the run log; returns it."""
        seen = []

        def check():
            seen[:] = [self.log()]
            return predicate(seen[0])

        wait_until(check, lambda: "%s; the log has %r" % (what, seen[0].lines if seen else []), timeout)
        return seen[0]

    def wait_line(self, line, count=1, timeout=60):
        """Waits until the log has `line` `count` times."""
        return self.wait_log(lambda r: r.lines.count(line) >= count, "%r %d times" % (line, count), timeout)

    def wait_exit(self, timeout=60):
        """Waits until the program logs its end; the exit line is its result."""
        return self.wait_log(lambda r: r.exit_line() is not None, "the exit line", timeout)

    def _running(self):
        return bool(process_group_members(self.proc.pid))

    def __exit__(self, exc_type, *exc):
        if not self.proc:
            return
        if self.log().exit_line() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.proc.pid, 9)
        # A failure in the block stays the one reported.
        with contextlib.suppress(*((AssertionError,) if exc_type else ())):
            wait_until(lambda: not self._running(), "the end of " + self.exe_name, timeout=60)
            self.desktop.clear()
        self.proc.wait(timeout=30)
