"""The platform cases of tests/conformance against Windows.

conformance_probe.exe (a test-only program built from tests/win32) runs
the same table of cases that the native test conformance_tests runs
against the in-memory platform, here through the product's Win32 backends,
and logs for each case whether it gave the outcome the table expects. Both
must: a case that differs here means the table, and so the in-memory
platform the unit tests run on, no longer says what Windows does.
driver_conformance_probe.exe does the same for the driver installer's
calls (the service control manager and its files) and its in-memory
machine.
"""

import os
import shutil
import unittest

import harness as h

PROBE_EXE = os.path.join(h.BUILD, "win32", "bin", "conformance_probe.exe")
DRIVER_PROBE_EXE = os.path.join(h.BUILD, "win32", "bin", "driver_conformance_probe.exe")
LOG_WIN = r"C:\lumo-conformance.log"


class ConformanceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        for exe in (PROBE_EXE, DRIVER_PROBE_EXE):
            if not os.path.exists(exe):
                raise RuntimeError("not built: " + exe)
        h.ensure_prefix()

    def setUp(self):
        self.folder = h.drive_c("lumo-conformance")
        shutil.rmtree(self.folder, ignore_errors=True)
        self.addCleanup(shutil.rmtree, self.folder, True)
        self.log = h.drive_c("lumo-conformance.log")
        if os.path.exists(self.log):
            os.remove(self.log)

    def check_log(self, r):
        with open(self.log, encoding="cp1252") as f:
            lines = f.read().splitlines()
        self.assertEqual(r.returncode, 0, lines)
        self.assertTrue(lines and lines[-1].startswith("done "), lines)
        cases = lines[:-1]
        self.assertEqual(len(cases), int(lines[-1].split()[1]))
        differing = [line[len("differs "):] for line in cases if not line.startswith("same ")]
        self.assertEqual(differing, [], "\n" + "\n".join(differing))

    def test_every_case_gives_what_the_in_memory_platform_gives(self):
        self.check_log(h.run_captured([h.WINE, PROBE_EXE, "-LOG=" + LOG_WIN], timeout=300))

    def test_every_driver_case_gives_what_the_in_memory_machine_gives(self):
        folder = h.drive_c("lumo-conformance-driver")
        shutil.rmtree(folder, ignore_errors=True)
        self.addCleanup(shutil.rmtree, folder, True)
        image = "Z:" + os.path.join(h.BUILD, "win32", "bin", "parstm.sys").replace("/", "\\")
        self.check_log(h.run_captured([h.WINE, DRIVER_PROBE_EXE, LOG_WIN, image], timeout=300))


if __name__ == "__main__":
    unittest.main()
