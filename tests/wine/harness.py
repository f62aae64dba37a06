"""Wine harness for end-to-end tests of install.exe.

The Wine machinery lives in tools/winekit, shared with the demo and the
benchmarks; this module re-exports it for the tests and adds their base
classes:

- WineTestCase: a prefix of the module's own (made afresh from the template
  when the module starts), a clean machine and a fresh medium per test;
- GuiTestCase: the same, on the desktop that all GUI tests of a module share
  (one Xvfb display and one Wine desktop, started by the module's first GUI
  test class and ended with the module).
"""

import os
import sys
import unittest

sys.path.insert(0, os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "tools")))

from winekit.media import *  # noqa: E402,F401,F403
from winekit.prefix import *  # noqa: E402,F401,F403
from winekit.screen import *  # noqa: E402,F401,F403
from winekit.media import INSTALL_EXE, Medium, reset_machine  # noqa: E402
from winekit.prefix import ensure_prefix, reg_add, reg_delete_value, reg_query_typed  # noqa: E402
from winekit.screen import Desktop  # noqa: E402
from winekit.containment import DriveSnapshot  # noqa: E402,F401
from winekit.mounts import mounted, mount_rights  # noqa: E402,F401

ENVIRONMENT_KEY = r"HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
XE_VARIABLES = ("C816_PATH", "GCC_EXEC_PREFIX", "C816_ROOT", "C816_GCCLIB", "C816_CLIB")


def keep_system_environment(testcase):
    """Starts the test without the XE8000 variables and puts the system
    environment back when it ends: installing the XE8000 tools on Windows NT
    changes Path and sets the C816 variables."""
    saved = {name: reg_query_typed(ENVIRONMENT_KEY, name) for name in ("Path",) + XE_VARIABLES}
    for name in XE_VARIABLES:
        if saved[name] is not None:
            reg_delete_value(ENVIRONMENT_KEY, name)

    def restore():
        for name, value in saved.items():
            if value is None:
                reg_delete_value(ENVIRONMENT_KEY, name)
            else:
                reg_add(ENVIRONMENT_KEY, name, value[1], value[0])
    testcase.addCleanup(restore)


class WineTestCase(unittest.TestCase):
    """Base class: a ready prefix, a clean machine and a fresh medium per test."""

    @classmethod
    def setUpClass(cls):
        if not os.path.exists(INSTALL_EXE):
            raise RuntimeError("install.exe is not built: " + INSTALL_EXE)
        ensure_prefix(fresh=True)

    def setUp(self):
        reset_machine()
        self.medium = Medium()
        self.addCleanup(self.medium.cleanup)


_desktop = None


def _end_desktop():
    global _desktop
    if _desktop:
        _desktop.stop()
        _desktop = None


def shared_desktop():
    """The desktop of the running test module, started on first use."""
    global _desktop
    if _desktop is None:
        _desktop = Desktop().start()
        unittest.addModuleCleanup(_end_desktop)
    return _desktop


class GuiTestCase(WineTestCase):
    """A WineTestCase whose runs show their windows on self.desktop."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.desktop = shared_desktop()
