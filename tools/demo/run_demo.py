"""The main job: builds the sample kit media, installs the kit and then its
service pack under Wine, unattended, and shows each run's log and exit code
and what landed on the machine."""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import sample_medium  # noqa: E402
from winekit import media, prefix  # noqa: E402

LUMO_KEY = r"HKLM\Software\CORVANE\Lumo\6.1"


def show_tree(root, title):
    print("\n== %s" % title)
    if not os.path.isdir(root):
        print("   (nothing)")
        return
    for base, dirs, files in sorted(os.walk(root)):
        dirs.sort()
        for name in sorted(files):
            p = os.path.join(base, name)
            print("   %-50s %8d bytes" % (os.path.relpath(p, root), os.path.getsize(p)))


def show_file(path, title):
    print("\n== %s" % title)
    found = prefix.find_case_insensitive(path)
    if not found:
        print("   (missing)")
        return
    with open(found, "rb") as f:
        for line in f.read().decode("cp1252").splitlines():
            print("   " + line)


def show_registry(key):
    out = prefix.run_captured([prefix.WINE, "reg", "query", key, "/s"]).stdout.decode("cp1252", "replace")
    print("\n== registry %s" % key)
    print("   " + ("\n   ".join(l for l in out.splitlines() if l.strip()) or "(nothing)"))


def run(title, medium, args):
    print("\n" + "=" * 72 + "\n%s: %s mapped as D:\n" % (title, medium.root) + "=" * 72)
    r = media.run_install(medium, args)
    print("\n== run log")
    for line in r.lines:
        print("   " + line)
    print("\n== exit code: %d" % r.returncode)
    return r


def main():
    prefix.ensure_prefix()
    media.reset_machine()
    kit = sample_medium.build_kit(os.path.join(prefix.BUILD, "sample-media", "kit"))
    sp1 = sample_medium.build_service_pack(os.path.join(prefix.BUILD, "sample-media", "sp1"))

    first = run("The sample kit", kit, ["-ACCEPTLICENSE", "-USER=Demo User", "-COMPANY=Demo Company"])
    show_tree(prefix.drive_c("LUMO"), r"C:\LUMO after the kit")
    show_file(prefix.drive_c("LUMO", "uninst.ins"), r"C:\LUMO\uninst.ins")
    show_file(prefix.drive_c("LUMO", "BUILD.INI"), r"C:\LUMO\BUILD.INI")
    show_file(prefix.drive_c("windows", "LUMO.ini"), r"the staging profile C:\windows\LUMO.ini")
    show_registry(LUMO_KEY)

    # The IDE's registry layout (written by the environment configuration,
    # not built yet) is what tells a patch where the kit is: register it.
    prefix.reg_add(LUMO_KEY + r"\Default Directories", "PavoInst", r"C:\LUMO")
    second = run("Its service pack", sp1, [])
    show_tree(prefix.drive_c("LUMO"), r"C:\LUMO after the service pack")
    show_file(prefix.drive_c("LUMO", "BUILD.INI"), r"C:\LUMO\BUILD.INI")
    show_registry(LUMO_KEY + r"\Miscellaneous")
    return 0 if first.returncode == 0 and second.returncode == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
