"""The benchmarks' generated payload: 2,000 files, 32 MB, 60 directories,
sizes around the mean, content cut from one block of random bytes (the
same payload on every run, so runs and installers compare)."""

import os
import random

FILES = 2000
DIRECTORIES = 60
TOTAL_BYTES = 32 * 1024 * 1024


def build_payload(root):
    """Writes the files below root (D00..D59\\Fnnnn.BIN); returns the
    mkcomponent manifest lines that install them."""
    rng = random.Random(1)
    mean = TOTAL_BYTES // FILES
    lines = []
    for d in range(DIRECTORIES):
        lines.append("md D%02d" % d)
    block = bytes(rng.getrandbits(8) for _ in range(64 * 1024))
    for i in range(FILES):
        d = "D%02d" % (i % DIRECTORIES)
        size = max(1, int(rng.uniform(0.5, 1.5) * mean))
        start = rng.randrange(0, len(block) - 1)
        data = (block[start:] + block)[:size] if size <= len(block) else (block * (size // len(block) + 1))[:size]
        rel = os.path.join(d, "F%04d.BIN" % i)
        os.makedirs(os.path.join(root, d), exist_ok=True)
        with open(os.path.join(root, rel), "wb") as f:
            f.write(data)
        lines.append("file %s/F%04d.BIN %s" % (d, i, d))
    return lines


def payload_bytes(root):
    return sum(os.path.getsize(os.path.join(dp, f)) for dp, _, fs in os.walk(root) for f in fs
               if f != "manifest")
