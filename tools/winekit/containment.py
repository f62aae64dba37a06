"""Containment: what a run changed on the prefix's drive C: outside the
places a setup may write.

A setup may write below its destination, in the Windows and system
directories (LUMO.ini, shared DLLs, WININIT.INI), in its program group and
in the boot drive's AUTOEXEC.BAT (with its backup and the new file written
beside it). Anything else that appears, goes or changes on drive C: during
a run is a write the medium had no business causing.

    snap = DriveSnapshot(allowed=[r"C:\\LUMO"])
    ... run ...
    snap.assert_contained(testcase)
"""

import os

from winekit.prefix import drive_c

# Places every setup run may change, as paths relative to C:\ (lower case).
SYSTEM_PLACES = ("windows", "autoexec.bat", "autoexec.bak", "autoexec.tmp")
# The program group, wherever the Programs folder of the prefix lies.
PROGRAM_GROUP = "corvane kit 6.1"
# What the Wine test library itself writes on C: (the run log of -LOG=).
HARNESS_FILES = ("lumo-test-run.log",)


def _relative(win_or_rel):
    """'C:\\LUMO\\BIN' or 'LUMO/BIN' -> 'lumo/bin'."""
    p = win_or_rel.replace("\\", "/")
    if len(p) >= 2 and p[1] == ":":
        if p[0].lower() != "c":
            return None  # another drive: nothing of drive C:
        p = p[2:]
    return p.strip("/").lower()


def scan(root=None):
    """{relative lower-case path: (kind, size, mtime_ns)} of everything below
    root (drive C: by default), symbolic links not followed."""
    root = root or drive_c()
    out = {}
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        rel_dir = "" if rel_dir == "." else rel_dir
        for name in dirnames + filenames:
            full = os.path.join(dirpath, name)
            try:
                st = os.lstat(full)
            except FileNotFoundError:
                continue
            rel = os.path.join(rel_dir, name).replace(os.sep, "/").lower()
            if os.path.isdir(full) and not os.path.islink(full):
                out[rel] = ("dir", 0, 0)
            else:
                out[rel] = ("file", st.st_size, st.st_mtime_ns)
    return out


class DriveSnapshot:
    """Drive C: as it was when made; `changes` lists what differs now
    outside the destination, the system places and `allowed`."""

    def __init__(self, allowed=(), root=None):
        self.root = root or drive_c()
        self.allowed = [a for a in (_relative(p) for p in allowed) if a]
        self.allowed += list(SYSTEM_PLACES) + list(HARNESS_FILES)
        self.before = scan(self.root)

    def _permitted(self, rel):
        for a in self.allowed:
            if rel == a or rel.startswith(a + "/"):
                return True
        parts = rel.split("/")
        return PROGRAM_GROUP in parts

    def changes(self):
        """['added x', 'removed y', 'changed z'] outside the permitted places."""
        after = scan(self.root)
        out = []
        for rel in sorted(set(self.before) | set(after)):
            if self._permitted(rel):
                continue
            old, new = self.before.get(rel), after.get(rel)
            if old == new:
                continue
            if old is None:
                out.append("added " + rel)
            elif new is None:
                out.append("removed " + rel)
            elif old[0] != "dir" or new[0] != "dir":
                out.append("changed " + rel)
        return out

    def assert_contained(self, testcase, what=""):
        changed = self.changes()
        testcase.assertEqual(changed, [], "written outside the destination %s" % what)
