"""pardrvinst.exe under Wine, with Wine's real service control manager.

The program runs from a medium as "STMDRV\\Setup.exe" beside "parstm.sys"
and "readme.txt", the folder the win32 build stages in build/win32/STMDRV.
Unattended runs (-INSTALL / -UNINSTALL, -SILENT, -LOG) install and remove
the driver service; svcprobe.exe, a test-only program, reads each service
back through QueryServiceConfigA and the registry and sets up the services
the installer must deal with. Wine loads kernel drivers in its own device
host, so parstm.sys really starts and, having an unload routine, stops.
The dialog is photographed on the module's Wine desktop under Xvfb,
measured and clicked.
"""

import contextlib
import glob
import os
import shutil
import stat
import unittest

import harness as h
from harness import GuiTestCase, WineTestCase

STMDRV = os.path.join(h.BUILD, "win32", "STMDRV")
SVCPROBE = os.path.join(h.BUILD, "win32", "bin", "svcprobe.exe")
PROBE_DIR = h.drive_c("pardrv-test")

SERVICE = "CRV Parallel Driver"
GENPORT = "GenPort"
PROTOCOLS = "Parallel CRV Protocols Driver"
CAPTION = "CRV Parallel Driver Install"
DRIVERS_WIN = r"C:\windows\system32\drivers"
DRIVER_WIN = DRIVERS_WIN + r"\parstm.sys"
DRIVER_HOST = h.drive_c("windows", "system32", "drivers", "parstm.sys")
# Stand-ins for the conflicting services' own drivers: copies of ours, so
# they can run and be stopped.
OTHER_DRIVERS = ("genport.sys", "parcrvp.sys")

KERNEL_DRIVER, AUTO_START, DEMAND_START, ERROR_IGNORE = 1, 2, 3, 0
STOPPED, RUNNING = 1, 4


def place_driver_installer(medium, without=()):
    """Puts the driver installer on a medium as the kit ships it: the folder
    STMDRV with Setup.exe, parstm.sys and readme.txt, less the files named
    in `without`."""
    target = medium.path("STMDRV")
    shutil.copytree(STMDRV, target, dirs_exist_ok=True)
    for name in without:
        os.remove(os.path.join(target, name))
    return target


class DriverRun:
    """The exit code and run log of one pardrvinst run."""

    def __init__(self, returncode, log_text):
        self.returncode = returncode
        self.lines = log_text.splitlines()

    def boxes(self):
        """[(caption, text)] of the "box <caption> | <text>" lines."""
        return [tuple(l[4:].split(" | ", 1)) for l in self.lines if l.startswith("box ")]

    def exit_line(self):
        ex = [l for l in self.lines if l.startswith("exit ")]
        return int(ex[-1].split()[1]) if ex else None


def run_driver_installer(medium, args, drive="d"):
    """Runs STMDRV\\Setup.exe from the medium, with a run log."""
    h.map_drive(drive, medium.root)
    log_host = h.drive_c("pardrv-run.log")
    with contextlib.suppress(FileNotFoundError):
        os.remove(log_host)
    r = h.run_captured([h.WINE, "%s:\\STMDRV\\Setup.exe" % drive.upper()] + list(args)
                       + [r"-LOG=C:\pardrv-run.log"], timeout=120)
    log = ""
    if os.path.exists(log_host):
        with open(log_host, "rb") as f:
            log = f.read().decode("cp1252")
    return DriverRun(r.returncode, log)


# ---- the service control manager, through svcprobe.exe ------------------------

def probe(*args):
    """Runs svcprobe.exe; returns (exit code, what it wrote)."""
    os.makedirs(PROBE_DIR, exist_ok=True)
    exe = os.path.join(PROBE_DIR, "svcprobe.exe")
    if not os.path.exists(exe) or os.path.getmtime(exe) < os.path.getmtime(SVCPROBE):
        shutil.copy(SVCPROBE, exe)
    out = os.path.join(PROBE_DIR, "out.txt")
    with contextlib.suppress(FileNotFoundError):
        os.remove(out)
    r = h.run_captured([h.WINE, r"C:\pardrv-test\svcprobe.exe", r"C:\pardrv-test\out.txt"] + list(args))
    text = ""
    if os.path.exists(out):
        with open(out, "rb") as f:
            text = f.read().decode("cp1252")
    return r.returncode, text


def query(name):
    """The service's settings as a dict of strings, or None when it is missing."""
    _, text = probe("query", name)
    fields = {}
    for line in text.splitlines():
        if line.startswith(name + ".") and "=" in line:
            key, value = line[len(name) + 1:].split("=", 1)
            fields[key] = value
    return fields or None


def create_service(name, start, error, binary, group="-", deps="-", display="-"):
    code, text = probe("create", name, str(KERNEL_DRIVER), str(start), str(error), binary, group, deps, display)
    assert code == 0, text


def start_service(name):
    code, text = probe("start", name)
    assert code == 0, text


def remove_services(*names):
    code, text = probe("remove", *names)
    assert code == 0, text


def system_text(code):
    """The system's message for an error code, as the program should show it."""
    _, text = probe("message", str(code))
    return text.rstrip("\r\n ")


def make_writable(path):
    with contextlib.suppress(FileNotFoundError):
        os.chmod(path, os.stat(path).st_mode | stat.S_IWUSR)


def clean_machine():
    """No driver service of ours or of the tests, no driver files."""
    remove_services(SERVICE, GENPORT, PROTOCOLS)
    for name in ("parstm.sys",) + OTHER_DRIVERS:
        path = h.drive_c("windows", "system32", "drivers", name)
        make_writable(path)
        with contextlib.suppress(FileNotFoundError):
            os.remove(path)


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


class DriverMachine:
    """For WineTestCase classes: a machine without driver services of ours
    before each test and after the class, and the driver installer on the
    test's medium."""

    @classmethod
    def setUpClass(cls):
        for path in (os.path.join(STMDRV, "Setup.exe"), SVCPROBE):
            if not os.path.exists(path):
                raise RuntimeError("not built: " + path)
        super().setUpClass()

    @classmethod
    def tearDownClass(cls):
        # The service starts by itself with the prefix: leave none behind.
        clean_machine()
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        clean_machine()
        place_driver_installer(self.medium)


class UnattendedTest(DriverMachine, WineTestCase):
    def assert_driver_service(self, svc, state=RUNNING):
        self.assertIsNotNone(svc)
        self.assertEqual((svc["type"], svc["start"], svc["error"]),
                         (str(KERNEL_DRIVER), str(AUTO_START), str(ERROR_IGNORE)))
        self.assertEqual(svc["binary"], DRIVER_WIN)
        self.assertEqual(svc["group"], "")
        self.assertEqual(svc["display"], SERVICE)
        self.assertEqual(svc["account"], "LocalSystem")
        # Wine's QueryServiceConfigA leaves the dependencies out: the
        # registry holds them as given, one name and the final zero.
        self.assertEqual(svc["depend_on_service"], "Parport\\0\\0")
        self.assertEqual(svc["state"], str(state))

    def test_install_creates_and_starts_the_driver_service(self):
        r = run_driver_installer(self.medium, ["-INSTALL", "-SILENT"])
        self.assertEqual((r.returncode, r.exit_line()), (0, 0), r.lines)
        self.assertEqual(r.boxes(), [(CAPTION, "Installation successful")])
        # Wine's device host loaded parstm.sys: its entry ran and succeeded.
        self.assert_driver_service(query(SERVICE))
        self.assertEqual(read_bytes(DRIVER_HOST), read_bytes(os.path.join(STMDRV, "parstm.sys")))

    def test_install_again_over_the_existing_service(self):
        self.assertEqual(run_driver_installer(self.medium, ["-INSTALL", "-SILENT"]).returncode, 0)
        before = query(SERVICE)

        # The service exists and its driver is not running (as when its
        # port could not start): the creation finds it, restarts it.
        self.stop_driver()
        r = run_driver_installer(self.medium, ["-INSTALL", "-SILENT"])
        self.assertEqual((r.returncode, r.exit_line()), (0, 0), r.lines)
        self.assertEqual(r.boxes(), [(CAPTION, "Installation successful")])
        self.assertEqual(query(SERVICE), before)  # running again, settings untouched

        # A driver that runs holds its image: the copy fails with the system's
        # reason, and the failure is reported as such (exit code 1).
        r = run_driver_installer(self.medium, ["-INSTALL", "-SILENT"])
        self.assertEqual((r.returncode, r.exit_line()), (1, 1), r.lines)
        self.assertEqual(r.boxes(), [("Copy driver image file", system_text(32)),  # sharing violation
                                     (CAPTION, "Installation Failed")])
        self.assertEqual(query(SERVICE), before)

    def stop_driver(self):
        code, text = probe("stop", SERVICE)
        self.assertEqual(code, 0, text)
        self.assertEqual(query(SERVICE)["state"], str(STOPPED))

    def test_read_only_driver_files(self):
        # An installed file that is read-only, and a medium whose files are
        # (as on a CD-ROM): the copy replaces it and leaves it writable.
        os.makedirs(os.path.dirname(DRIVER_HOST), exist_ok=True)
        with open(DRIVER_HOST, "wb") as f:
            f.write(b"an older driver image")
        os.chmod(DRIVER_HOST, 0o444)
        os.chmod(self.medium.path("STMDRV", "parstm.sys"), 0o444)
        r = run_driver_installer(self.medium, ["-INSTALL", "-SILENT"])
        self.assertEqual(r.returncode, 0, r.lines)
        self.assertEqual(read_bytes(DRIVER_HOST), read_bytes(os.path.join(STMDRV, "parstm.sys")))
        self.assertTrue(os.stat(DRIVER_HOST).st_mode & stat.S_IWUSR, "left read-only")

    def test_conflicting_services(self):
        for name in OTHER_DRIVERS:
            shutil.copy(os.path.join(STMDRV, "parstm.sys"), h.drive_c("windows", "system32", "drivers", name))
        create_service(GENPORT, AUTO_START, 1, DRIVERS_WIN + r"\genport.sys", group="Extended Base",
                       deps="Parport", display="Generic Port I/O")
        create_service(PROTOCOLS, DEMAND_START, 1, DRIVERS_WIN + r"\parcrvp.sys")
        start_service(GENPORT)
        start_service(PROTOCOLS)
        genport = query(GENPORT)
        self.assertEqual(genport["state"], str(RUNNING))

        r = run_driver_installer(self.medium, ["-INSTALL", "-SILENT"])
        self.assertEqual(r.returncode, 0, r.lines)
        # GenPort: stopped, and only its start type changed. Wine's service
        # manager drops a service's dependencies on any change of its
        # configuration (it takes "no change" for "none"), so they are left
        # out of the comparison; the program changes nothing but the start type.
        genport.update(start=str(DEMAND_START), state=str(STOPPED))
        genport.pop("depend_on_service")
        after = query(GENPORT)
        after.pop("depend_on_service", None)
        self.assertEqual(after, genport)
        # The protocols driver: stopped and gone.
        h.wait_until(lambda: query(PROTOCOLS) is None, "the protocols driver service to go", timeout=30)
        self.assert_driver_service(query(SERVICE))

    def test_missing_driver_image(self):
        shutil.rmtree(self.medium.path("STMDRV"))
        place_driver_installer(self.medium, without=("parstm.sys",))
        r = run_driver_installer(self.medium, ["-INSTALL", "-SILENT"])
        self.assertEqual((r.returncode, r.exit_line()), (1, 1), r.lines)
        self.assertEqual(r.boxes(), [("Copy driver image file", system_text(2)),  # file not found
                                     (CAPTION, "Installation Failed")])
        self.assertIsNone(query(SERVICE))
        self.assertFalse(os.path.exists(DRIVER_HOST))

    def test_uninstall(self):
        self.assertEqual(run_driver_installer(self.medium, ["-INSTALL", "-SILENT"]).returncode, 0)
        self.stop_driver()
        r = run_driver_installer(self.medium, ["-uninstall", "-silent"])
        self.assertEqual((r.returncode, r.exit_line()), (0, 0), r.lines)
        self.assertEqual(r.boxes(), [(CAPTION, "Uninstallation successful")])
        self.assertIsNone(query(SERVICE))
        self.assertFalse(os.path.exists(DRIVER_HOST))

    def test_uninstall_a_running_driver(self):
        # The service is stopped and removed (a driver without an unload
        # routine could not stop, and its service would stay, marked for
        # deletion); the image it still held when the program deleted it
        # first stays behind.
        self.assertEqual(run_driver_installer(self.medium, ["-INSTALL", "-SILENT"]).returncode, 0)
        r = run_driver_installer(self.medium, ["-UNINSTALL", "-SILENT"])
        self.assertEqual((r.returncode, r.boxes()), (0, [(CAPTION, "Uninstallation successful")]), r.lines)
        h.wait_until(lambda: query(SERVICE) is None, "the driver service to go", timeout=30)
        self.assertTrue(os.path.exists(DRIVER_HOST))

    def test_uninstall_without_the_service(self):
        os.makedirs(os.path.dirname(DRIVER_HOST), exist_ok=True)
        with open(DRIVER_HOST, "wb") as f:
            f.write(b"left behind")
        r = run_driver_installer(self.medium, ["-UNINSTALL", "-SILENT"])
        self.assertEqual((r.returncode, r.exit_line()), (1, 1), r.lines)
        self.assertEqual(r.boxes(), [("Open Service", "Cannot uninstall the driver"),
                                     (CAPTION, "Uninstallation Failed")])
        self.assertFalse(os.path.exists(DRIVER_HOST), "the file goes first")

    def test_bad_command_line(self):
        r = run_driver_installer(self.medium, ["-SILENT", "-REMOVE"])
        self.assertEqual((r.returncode, r.exit_line()), (1, 1), r.lines)
        self.assertEqual(r.boxes(), [(CAPTION, 'Unknown switch "-REMOVE"\\n\\nUsage: pardrvinst '
                                               '[-INSTALL | -UNINSTALL] [-SILENT] [-LOG=<file>]')])
        self.assertIsNone(query(SERVICE))


# ---- the dialog under Xvfb ----------------------------------------------------------

WHITE = (255, 255, 255)
YELLOW = (255, 255, 0)  # the pins of the icon's plug
BUTTONS = ("Information", "Install", "Uninstall", "Exit")
BUTTON_X = (7, 53, 99, 145)  # dialog units; each 40 wide, 14 high, at y 64
TEXT_LINES = ("This program installs/uninstalls", "CRV Parallel Driver.", "",
              "To view release notes, press Information.", "To install, press Install.",
              "To uninstall press Uninstall.", "Otherwise press Exit.")


def dark(frame, x, y):
    return sum(frame.at(x, y)) < 240


def close_glyph(frame, d):
    """The dark pixels inside the caption's close button, at the dialog's
    top right: the button is the box of the dialog face's colour between
    the frame and the client area, the glyph what is dark inside it."""
    face = frame.at(int(d.frame) + 2, d.button_top + 3)
    xs, ys = range(d.right - 40, d.right - 2), range(1, int(d.client_top))
    box = [(x, y) for x in xs for y in ys if frame.at(x, y) == face]
    if not box:
        return set()
    x0, x1 = min(x for x, _ in box), max(x for x, _ in box)
    y0, y1 = min(y for _, y in box), max(y for _, y in box)
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1) if dark(frame, x, y)}


def is_cross(glyph):
    """An X, as the frame's glyph font draws the close button: dark at the
    four corners of its box and the same mirrored left to right and top to
    bottom (the letter "r" a text font draws instead is neither)."""
    if len(glyph) < 6:
        return False
    x0, x1 = min(x for x, _ in glyph), max(x for x, _ in glyph)
    y0, y1 = min(y for _, y in glyph), max(y for _, y in glyph)
    corners = {(x0, y0), (x1, y0), (x0, y1), (x1, y1)}
    mirrored = {(x0 + x1 - x, y) for x, y in glyph} | {(x, y0 + y1 - y) for x, y in glyph}
    return corners <= glyph and mirrored <= glyph


class DialogLayout:
    """Where the dialog and its controls are on the screen, measured from
    the pixels alone: the window (at the desktop's top-left corner), the
    four buttons by the white highlight on their left edges, and the text
    lines by their dark pixels. From these come the pixels per dialog unit:
    horizontally from the buttons' pitch, vertically from the distance of
    the first two text lines, the font's height, which is eight units."""

    def __init__(self, frame, background):
        f = frame
        self.right = next(x for x in range(f.w) if f.at(x, 40) == background)
        self.bottom = next(y for y in range(f.h) if f.at(5, y) == background)
        band = {}
        for y in range(self.bottom // 2, self.bottom):
            whites = [x for x in range(4, self.right - 4) if f.at(x, y) == WHITE]
            if len(whites) == 4:
                band[y] = whites
        if not band:
            raise ValueError("no row of four buttons")
        self.button_top, self.button_bottom = min(band) - 1, max(band) + 2
        self.lefts = band[sorted(band)[len(band) // 2]]
        self.sx = (self.lefts[3] - self.lefts[0]) / (BUTTON_X[3] - BUTTON_X[0])
        self.frame = (self.right - 192 * self.sx) / 2
        # Text lines: runs of rows with dark pixels between caption and buttons.
        face = f.at(int(self.frame) + 2, self.button_top + 3)
        caption_end = next(y for y in range(3, self.button_top) if f.at(self.right // 2, y) == face)
        self.lines = []  # (first row, leftmost x, rightmost x, last row)
        for y in range(caption_end + 1, self.button_top - 1):
            xs = [x for x in range(int(self.frame) + 2, self.right - 4) if dark(f, x, y)]
            if not xs:
                continue
            if self.lines and y - self.lines[-1][3] <= 1:
                first, lo, hi, _ = self.lines[-1]
                self.lines[-1] = (first, min(lo, xs[0]), max(hi, xs[-1]), y)
            else:
                self.lines.append((y, xs[0], xs[-1], y))
        # The first two lines follow each other: their distance is the font's height.
        self.pitch = self.lines[1][0] - self.lines[0][0]
        self.sy = self.pitch / 8
        self.client_top = self.button_top - 64 * self.sy

    def centre(self, button):
        i = BUTTONS.index(button)
        return int(self.lefts[i] + 20 * self.sx), (self.button_top + self.button_bottom) // 2

    def button_region(self, button):
        """(w, h, x, y) around the button, which changes as it is pressed."""
        x = self.lefts[BUTTONS.index(button)] - 3
        return (int(40 * self.sx) + 6, self.button_bottom - self.button_top + 6, x, self.button_top - 3)


def notepad_processes():
    """{pid: (arguments, its directory)} of this prefix's notepad processes."""
    found = {}
    for path in glob.glob("/proc/[0-9]*"):
        with contextlib.suppress(OSError):
            with open(os.path.join(path, "environ"), "rb") as f:
                if ("WINEPREFIX=" + h.PREFIX).encode() not in f.read().split(b"\0"):
                    continue
            with open(os.path.join(path, "cmdline"), "rb") as f:
                args = [a.decode("cp1252") for a in f.read().split(b"\0") if a]
            if args and os.path.basename(args[0].replace("\\", "/")).lower() in ("notepad", "notepad.exe"):
                found[int(os.path.basename(path))] = (args[1:], os.path.realpath(os.path.join(path, "cwd")))
    return found


class DialogTest(DriverMachine, GuiTestCase):
    def run_dialog(self):
        return h.GuiRun(self.desktop, self.medium, exe_name=r"STMDRV\Setup.exe")

    def wait_dialog(self, name):
        """Waits for the whole dialog; returns its layout and the frame."""
        layouts = []

        def shown(frame):
            with contextlib.suppress(ValueError, StopIteration, IndexError):
                layouts[:] = [DialogLayout(frame, self.desktop.background)]
                return len(layouts[0].lines) >= 5
            return False

        frame = self.desktop.wait_screen(shown, name)
        return layouts[0], frame

    def test_dialog_layout_information_and_exit(self):
        with self.run_dialog() as run:
            d, shot = self.wait_dialog("pardrvinst-dialog")
            # 192 x 85 dialog units: the window is that and its frame (and caption).
            self.assertTrue(1 <= d.frame <= 5, (d.right, d.sx))
            self.assertTrue(14 <= d.client_top - d.frame <= 30, "caption %s" % (d.client_top - d.frame))
            self.assertAlmostEqual(d.bottom - d.frame, d.client_top + 85 * d.sy, delta=3)
            # Four buttons 40 x 14 units at x 7, 53, 99, 145 and y 64.
            for i, left in enumerate(d.lefts):
                self.assertAlmostEqual(left, d.frame + BUTTON_X[i] * d.sx, delta=2.5, msg=BUTTONS[i])
            self.assertAlmostEqual(d.button_bottom - d.button_top, 14 * d.sy, delta=2.5)
            # A 10-point font: eight vertical units are a line of it (15-16 pixels).
            self.assertTrue(14 <= d.pitch <= 17, d.pitch)
            # Every line of the text shows, centred in the dialog, the last
            # one too (a box 49 units high would cut it off).
            expected = [i for i, t in enumerate(TEXT_LINES) if t]
            starts = [round((l[0] - d.lines[0][0]) / d.pitch) for l in d.lines]
            self.assertEqual(starts, expected, d.lines)
            for first, lo, hi, _ in d.lines:
                self.assertAlmostEqual((lo + hi) / 2, d.right / 2, delta=4, msg="line at %d" % first)
            # The program's icon in the caption bar.
            self.assertGreater(shot.count(YELLOW, (24, int(d.client_top), 0, 0)), 3)
            # The close button shows an X, drawn with the window frame's
            # glyph font as Windows draws it (not a letter of a text font).
            glyph = close_glyph(shot, d)
            self.assertTrue(is_cross(glyph), sorted(glyph))

            # Information: notepad opens readme.txt in the program's directory;
            # the dialog stays.
            self.desktop.click(*d.centre("Information"))
            pad = h.wait_until(notepad_processes, "notepad")
            (args, _), = pad.values()
            self.assertEqual(args, ["readme.txt"])
            # Wine moves a process's Unix directory about for moments while it
            # opens files relative to a handle (into the Fonts folder at start,
            # say), but it is only ever the program's directory if Wine put it
            # there for the Windows current directory.
            here = os.path.realpath(self.medium.path("STMDRV"))
            h.wait_until(lambda: any(cwd == here for _, cwd in notepad_processes().values()),
                         lambda: "notepad in %s, not %s" % ([c for _, c in notepad_processes().values()], here),
                         timeout=10)
            # Its window, wider than the dialog, with the readme's text at its top left.
            self.desktop.wait_screen(lambda f: f.at(d.right + 40, 100) != self.desktop.background
                                     and f.count((0, 0, 0), (300, 200, 5, 40)) > 500, "pardrvinst-information")
            self.assertIsNone(run.log().exit_line())
            self.desktop.key("alt+F4")  # closes notepad, in front
            h.wait_until(lambda: not notepad_processes(), "notepad to close")
            self.wait_dialog("pardrvinst-dialog-again")

            # Exit ends the program, successfully and silently.
            self.desktop.click(*d.centre("Exit"))
            r = run.wait_exit()
            self.assertEqual(r.exit_line(), 0)
            self.assertFalse(r.lines_starting("box "), r.lines)
        self.assertIsNone(query(SERVICE))

    def test_install_and_uninstall_buttons(self):
        for button, text in (("Install", "Installation successful"), ("Uninstall", "Uninstallation successful")):
            with self.run_dialog() as run:
                d, before = self.wait_dialog("pardrvinst-before-" + button.lower())
                self.desktop.click(*d.centre(button))
                run.wait_log(lambda r: r.lines_starting("box "), "the message box")
                # The box, once painted: the screen changes beyond the button.
                pressed = d.button_region(button)
                self.desktop.wait_screen(
                    lambda f: f.differing(before) - f.differing(before, pressed) > 200,
                    "pardrvinst-box-" + button.lower())
                self.desktop.key("Return")
                r = DriverRun(None, "\n".join(run.wait_exit().lines))
                self.assertEqual((r.exit_line(), r.boxes()), (0, [(CAPTION, text)]))
        self.assertIsNone(query(SERVICE))


if __name__ == "__main__":
    unittest.main()
