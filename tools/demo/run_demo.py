"""Builds the sample kit medium, installs it under Wine unattended and
shows the run log, the exit code and what landed on the machine."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "wine"))
import harness as h  # noqa: E402
import sample_medium  # noqa: E402


def show_tree(root, title):
    print("\n== %s" % title)
    if not os.path.isdir(root):
        print("   (nothing)")
        return
    for base, dirs, files in sorted(os.walk(root)):
        dirs.sort()
        for name in sorted(files):
            p = os.path.join(base, name)
            print("   %-60s %8d bytes" % (os.path.relpath(p, root), os.path.getsize(p)))


def main():
    h.ensure_prefix()
    h.reset_machine()
    medium_dir = os.path.join(h.BUILD, "sample-medium")
    medium = sample_medium.build(medium_dir)
    print("== sample medium: %s (mapped as D:)" % medium.root)
    r = h.run_install(medium, ["-ACCEPTLICENSE", "-USER=Demo User", "-COMPANY=Demo Company"])
    print("\n== run log")
    for line in r.lines:
        print("   " + line)
    print("\n== exit code: %d" % r.returncode)
    show_tree(h.drive_c("LUMO"), r"installed files (C:\LUMO)")
    for key in (r"HKLM\Software\CORVANE\Lumo\6.1\User Info\Registration",
                r"HKLM\Software\CORVANE\Lumo\6.1\Miscellaneous"):
        out = h.run_captured([h.WINE, "reg", "query", key, "/s"]).stdout.decode("cp1252", "replace")
        print("\n== registry %s" % key)
        print("   " + ("\n   ".join(l for l in out.splitlines() if l.strip()) or "(nothing)"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
