"""File systems mounted for a test: a small tmpfs that fills up, a folder
bind-mounted read-only.

Mounting needs root with CAP_SYS_ADMIN (an unprivileged container's root
has no such capability). Where the process has that right, a mount that
fails is a fault of the test run and fails the test; only where it has
not is the test skipped, and ctest reports the module as skipped, not as
passed. Test processes running side by side take turns: one holds the
mount lock from its mount to its unmount.

    python3 tools/winekit/mounts.py    tells which case this machine is in
"""

import contextlib
import os
import subprocess
import sys
import unittest

if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

from winekit.prefix import build_lock  # noqa: E402

CAP_SYS_ADMIN = 21


def effective_capabilities():
    with open("/proc/self/status") as f:
        for line in f:
            if line.startswith("CapEff:"):
                return int(line.split()[1], 16)
    return 0


def mount_rights():
    """(True, why) where this process may mount, else (False, why not)."""
    root = os.geteuid() == 0
    cap = bool(effective_capabilities() >> CAP_SYS_ADMIN & 1)
    if root and cap:
        return True, "root with CAP_SYS_ADMIN"
    if root:
        return False, "root without CAP_SYS_ADMIN"
    return False, "not root (uid %d)" % os.geteuid()


def describe():
    may, why = mount_rights()
    if may:
        return "mount rights: yes (%s): the Wine tests that mount must run, a mount that fails fails them" % why
    return "mount rights: no (%s): the Wine tests that mount are skipped and reported as skipped" % why


def _run(args):
    return subprocess.run(args, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=60)


@contextlib.contextmanager
def mounted(testcase, what, *mount_commands):
    """Runs each mount command (the arguments of `mount`) while the block
    runs, holding the mount lock, and unmounts the last target at the end.
    `what` names the scenario in the skip or failure message."""
    may, why = mount_rights()
    if not may:
        raise unittest.SkipTest("%s needs a mount, impossible here: %s" % (what, why))
    target = mount_commands[0][-1]
    with build_lock("mounts"):
        done = 0
        try:
            for args in mount_commands:
                r = _run(["mount"] + list(args))
                if r.returncode != 0:
                    testcase.fail("%s: mount %s failed although the process may mount (%s): %s"
                                  % (what, " ".join(args), why, r.stdout.decode(errors="replace").strip()))
                done += 1
            yield target
        finally:
            if done:
                _run(["umount", target])


if __name__ == "__main__":
    print(describe())
