"""Helpers of the engine's Wine tests: component media made with mkcomponent
and DLLs with real version resources (from winekit), the version words of a
file, and engine_probe.exe, a test-only program that runs the engine's steps
without the wizard's pages."""

import contextlib
import os
import shutil
import subprocess

import harness as h

PROBE_EXE = os.path.join(h.BUILD, "win32", "bin", "engine_probe.exe")

# mkcomponent and versioned DLLs serve the tools too: they live in winekit.
MKCOMPONENT = h.MKCOMPONENT
component = h.component
versioned_dll = h.versioned_dll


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


def small_drive(testcase, name, letter="e", size="1m"):
    """A tmpfs of `size` mounted under build/<name> and mapped as drive
    `letter` for the test (skipped only where this process may not mount,
    see winekit.mounts); returns its host path."""
    mount = os.path.join(h.BUILD, name)
    os.makedirs(mount, exist_ok=True)
    testcase.enterContext(h.mounted(testcase, "a %s drive" % size,
                                    ["-t", "tmpfs", "-o", "size=" + size, "tmpfs", mount]))
    h.map_drive(letter, mount, cdrom=False)
    return mount


RUN_LOG = r"C:\lumo-test-run.log"


def start_probe(testcase, medium, steps):
    """engine_probe.exe of the medium started unattended as drive D:, not
    waited for (the test acts while it runs, and it is killed should the
    test end first); returns (the process, the host path of its run log)."""
    shutil.copy(PROBE_EXE, medium.path("engine_probe.exe"))
    h.map_drive("d", medium.root)
    log = h.drive_c("lumo-test-run.log")
    with contextlib.suppress(FileNotFoundError):
        os.remove(log)
    with open(os.devnull, "wb") as null:
        run = subprocess.Popen([h.WINE, r"D:\engine_probe.exe", "-SILENT", "-LOG=" + RUN_LOG] + list(steps),
                               env=h.wine_env(), stdin=subprocess.DEVNULL, stdout=null, stderr=null)
    testcase.addCleanup(lambda: run.poll() is None and run.kill())
    return run, log
