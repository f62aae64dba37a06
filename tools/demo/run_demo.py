"""The main job: makes the sample kit media, installs the full kit under
Wine on a fresh prefix without a window, then its service pack, then
removes it again with the uninstaller, and prints after each step a short
summary a person can read at a glance. The run logs and the machine's
state stay in build/demo for a closer look.

    scripts/demo           the unattended run
    scripts/demo --gui     the same wizard clicked through under Xvfb, with
                           a gallery of screenshots in build/demo/index.html
"""

import os
import shutil
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD_DIR = os.environ.get("LUMO_BUILD") or os.path.join(os.path.dirname(os.path.dirname(HERE)), "build")
# A fresh machine of its own: the demo never runs in the tests' prefix.
DEMO_PREFIX = os.path.join(BUILD_DIR, "demo-wineprefix")
os.environ["LUMO_WINEPREFIX"] = DEMO_PREFIX
sys.path.insert(0, os.path.dirname(HERE))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "kit"))
import kit  # noqa: E402
from winekit import media, prefix  # noqa: E402

PRODUCT_KEY = r"HKLM\Software\CORVANE\Lumo\6.1"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumo"
ENVIRONMENT_KEY = r"HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
GROUP = "Corvane Kit 6.1"
DEMO = os.path.join(prefix.BUILD, "demo")
EXIT_MEANING = {0: "installed", 1: "refused", 2: "incomplete", 3: "cancelled"}


def tree_stats(root):
    files = size = 0
    for base, _, names in os.walk(root):
        for n in names:
            files += 1
            size += os.path.getsize(os.path.join(base, n))
    return files, size


def registry_keys(key):
    """Every key below `key` (itself included), from `reg query /s`."""
    out = prefix.run_captured([prefix.WINE, "reg", "query", key, "/s"]).stdout.decode("cp1252", "replace")
    return [l.strip() for l in out.splitlines() if l.strip().upper().startswith("HKEY_")]


def value(key, name):
    got = prefix.reg_query(key, name)
    return got if got is not None else "(none)"


def group_links():
    found = []
    for base in (prefix.drive_c("ProgramData"), prefix.drive_c("users")):
        for dirpath, _, names in os.walk(base):
            if os.path.basename(dirpath) == GROUP:
                found += [os.path.join(dirpath, n) for n in sorted(names)]
    return found


def line(label, text):
    print("  %-18s %s" % (label, text))


def step(title, medium, args, log_name):
    print("\n" + title)
    started = time.time()
    r = media.run_install(medium, args)
    took = time.time() - started
    with open(os.path.join(DEMO, log_name), "w") as f:
        f.write(r.log_text)
    code = r.returncode
    line("exit code", "%s (%s) in %.1f s" % (code, EXIT_MEANING.get(code, "?"), took))
    comps = r.lines_starting("component ")
    failed = [c.split()[1] for c in comps if not c.endswith(" 1")]
    line("components", "%d installed%s" % (len(comps) - len(failed),
                                            ", failed: " + " ".join(failed) if failed else ""))
    files = r.lines_starting("file ")
    placed = [f for f in files if f.endswith(" installed")]
    line("files", "%d put in place, %d kept or refused" % (len(placed), len(files) - len(placed)))
    for box in r.boxes():
        line("box", "%s %s: %s" % (box[0], box[1], box[2][:70].replace("\\n", " ")))
    return r


def summary_of_machine():
    files, size = tree_stats(prefix.drive_c("LUMO"))
    line(r"C:\LUMO", "%d files, %.1f MB" % (files, size / 1e6))
    keys = registry_keys(PRODUCT_KEY)
    line("registry", "%d keys below %s" % (max(0, len(keys) - 1), PRODUCT_KEY))
    firsts = sorted({k.split("\\")[5] for k in keys if len(k.split("\\")) > 5})
    if firsts:
        line("", ", ".join(firsts)[:300])
    links = group_links()
    line("shortcuts", ", ".join(os.path.basename(l) for l in links) or "(none)")
    line("PATH", value(ENVIRONMENT_KEY, "Path"))
    line("uninstall entry", "%s: %s" % (value(UNINSTALL_KEY, "DisplayName"),
                                         value(UNINSTALL_KEY, "UninstallString")))


def uninstall():
    print("\nThe uninstaller")
    log = os.path.join(DEMO, "uninstall.log")
    if not prefix.find_case_insensitive(prefix.drive_c("LUMO", "PAVORMV.EXE")):
        line("PAVORMV.EXE", "(not installed by this kit)")
        return 0
    started = time.time()
    host_log = prefix.drive_c("lumo-uninstall.log")
    code = prefix.run_captured([prefix.WINE, r"C:\LUMO\PAVORMV.EXE", "-SILENT",
                                r"-LOG=C:\lumo-uninstall.log", r"C:\LUMO\uninst.ins"]).returncode
    if os.path.exists(host_log):
        shutil.move(host_log, log)
    line("exit code", "%s in %.1f s" % (code, time.time() - started))
    files, _ = tree_stats(prefix.drive_c("LUMO"))
    left = os.path.isdir(prefix.drive_c("LUMO"))
    line(r"C:\LUMO", "%d files left" % files if left else "gone")
    links = group_links()
    line("shortcuts", ", ".join(os.path.basename(l) for l in links) or "(none)")
    entry = prefix.reg_query(UNINSTALL_KEY, "DisplayName")
    line("uninstall entry", entry or "(none)")
    # Whatever the kit and its service pack put there goes with them.
    return code if code or not (left or links or entry) else 1


def main(argv):
    kits = os.path.join(prefix.BUILD, "kit")
    if not os.path.isdir(os.path.join(kits, "english")):
        kit.build_kit(os.path.join(kits, "english"), "English")
        kit.build_kit(os.path.join(kits, "french"), "French")
        kit.build_service_pack(os.path.join(kits, "sp1"))
    english = media.Medium(os.path.join(kits, "english"))
    sp1 = media.Medium(os.path.join(kits, "sp1"))
    # A fresh copy of the template prefix, an earlier run's server ended.
    prefix.ensure_prefix(fresh=True)
    if "--gui" in argv:
        import gallery
        return gallery.main()
    # The gallery of an earlier --gui run stays beside the run logs.
    os.makedirs(DEMO, exist_ok=True)

    files, size = tree_stats(english.root)
    print("Pavo 6.1 sample kit, installed unattended under Wine (Windows NT, English)")
    line("medium", "%s: %d files, %.1f MB" % (english.root, files, size / 1e6))
    first = step("The full kit", english,
                 ["-ACCEPTLICENSE", "-USER=Demo User", "-COMPANY=Demo Company"], "kit.log")
    summary_of_machine()
    second = step("Its service pack", sp1, [], "sp1.log")
    summary_of_machine()
    removed = uninstall()
    print("\nRun logs in %s" % DEMO)
    return 0 if first.returncode == 0 and second.returncode == 0 and removed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
