"""Writes the sample kit media under build/kit: the English kit, the French
kit and the service pack. Run by scripts/build; the demo and the tests
install them under Wine."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import kit  # noqa: E402


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(kit.BUILD, "kit")
    for name, make in (("english", lambda p: kit.build_kit(p, "English")),
                       ("french", lambda p: kit.build_kit(p, "French")),
                       ("sp1", kit.build_service_pack)):
        m = make(os.path.join(out, name))
        files = sum(len(f) for _, _, f in os.walk(m.root))
        size = sum(os.path.getsize(os.path.join(b, f)) for b, _, fs in os.walk(m.root) for f in fs)
        print("kit: %-8s %4d files %9d bytes  %s" % (name, files, size, m.root))
    return 0


if __name__ == "__main__":
    sys.exit(main())
