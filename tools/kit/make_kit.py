"""Writes the sample kit media under build/kit: the English kit, the French
kit and the service pack. Run by scripts/build; the demo and the tests
install them under Wine. The media are made again only when something
they are made from changed (the generator, the programs it puts on them
or runs, the driver's readme): making them takes some twenty seconds,
and scripts/test runs scripts/build every time."""

import glob
import hashlib
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import kit  # noqa: E402


KITS = ("english", "french", "sp1")
STAMP = ".made-from"


def inputs_fingerprint():
    """What the media are made from: the generator's own sources and the
    files it copies or runs, each by size and modification time."""
    tools = os.path.dirname(HERE)
    paths = sorted(glob.glob(os.path.join(HERE, "*.py")) + glob.glob(os.path.join(tools, "winekit", "*.py")))
    paths += [kit.KITPLAN, kit.media.MKCOMPONENT, kit.media.INSTALL_EXE,
              os.path.join(kit.ROOT, "src", "pardrvinst", "readme.txt")]
    paths += [os.path.join(kit.WIN32_BIN, n) for n in ("PAVORMV.EXE", "pardrvinst.exe", "parstm.sys")]
    h = hashlib.sha256()
    for p in paths:
        try:
            st = os.stat(p)
            h.update(("%s %d %d\n" % (p, st.st_size, st.st_mtime_ns)).encode())
        except FileNotFoundError:
            h.update(("%s missing\n" % p).encode())
    return h.hexdigest()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(kit.BUILD, "kit")
    fingerprint = inputs_fingerprint()
    stamp = os.path.join(out, STAMP)
    try:
        with open(stamp) as f:
            if f.read().strip() == fingerprint and all(os.path.isdir(os.path.join(out, n)) for n in KITS):
                print("kit: up to date in %s" % out)
                return 0
    except FileNotFoundError:
        pass
    if os.path.exists(stamp):
        os.remove(stamp)
    for name, make in (("english", lambda p: kit.build_kit(p, "English")),
                       ("french", lambda p: kit.build_kit(p, "French")),
                       ("sp1", kit.build_service_pack)):
        m = make(os.path.join(out, name))
        files = sum(len(f) for _, _, f in os.walk(m.root))
        size = sum(os.path.getsize(os.path.join(b, f)) for b, _, fs in os.walk(m.root) for f in fs)
        print("kit: %-8s %4d files %9d bytes  %s" % (name, files, size, m.root))
    with open(stamp, "w") as f:
        f.write(fingerprint + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
