"""pardrvinst.exe under Wine, with Wine's real service control manager.

The program runs from a medium as "STMDRV\\Setup.exe" beside "parstm.sys"
and "readme.txt", the folder the win32 build stages in build/win32/STMDRV.
Unattended runs (-INSTALL / -UNINSTALL, -SILENT, -LOG) install and remove
the driver service; svcprobe.exe, a test-only program, reads each service
back through QueryServiceConfigA and the registry and sets up the services
the installer must deal with. Wine loads kernel drivers in its own device
host, so parstm.sys really starts and, having an unload routine, stops.
The dialog is photographed under Xvfb, measured and clicked.
"""

import contextlib
import glob
import os
import shutil
import stat
import time
import unittest

import harness as h
from harness import WineTestCase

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


def wait_until(predicate, what, timeout=30):
    """Polls predicate() until it holds; the service manager and /proc offer
    nothing to wait on."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError("timed out waiting for " + what)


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


class PardrvTestCase(WineTestCase):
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


class UnattendedTest(PardrvTestCase):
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
        wait_until(lambda: query(PROTOCOLS) is None, "the protocols driver service to go")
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
        # The service is stopped and removed; the image it still held when
        # the program deleted it first stays behind.
        self.assertEqual(run_driver_installer(self.medium, ["-INSTALL", "-SILENT"]).returncode, 0)
        r = run_driver_installer(self.medium, ["-UNINSTALL", "-SILENT"])
        self.assertEqual((r.returncode, r.boxes()), (0, [(CAPTION, "Uninstallation successful")]), r.lines)
        wait_until(lambda: query(SERVICE) is None, "the driver service to go")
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


if __name__ == "__main__":
    unittest.main()
