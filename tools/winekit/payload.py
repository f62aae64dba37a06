"""The benchmarks' generated payload: 2,000 files, 32 MB, 60 directories,
sizes around the mean, content cut from one block of random bytes (the
same payload on every run, so runs and installers compare). Other shapes
for the scale runs: more files of the same mean size, or a few large
files."""

import os
import random

FILES = 2000
DIRECTORIES = 60
TOTAL_BYTES = 32 * 1024 * 1024


def build_payload(root, files=FILES, directories=DIRECTORIES, total=TOTAL_BYTES, compress=False):
    """Writes the files below root (Dnn\\Fnnnn.BIN); returns the
    mkcomponent manifest lines that install them (each stored compressed
    with `compress`)."""
    rng = random.Random(1)
    mean = total // files
    lines = []
    for d in range(directories):
        lines.append("md D%02d" % d)
    block = bytes(rng.getrandbits(8) for _ in range(64 * 1024))
    for i in range(files):
        d = "D%02d" % (i % directories)
        size = max(1, int(rng.uniform(0.5, 1.5) * mean))
        start = rng.randrange(0, len(block) - 1)
        data = (block[start:] + block)[:size] if size <= len(block) else (block * (size // len(block) + 2))[start:start + size]
        rel = os.path.join(d, "F%04d.BIN" % i)
        os.makedirs(os.path.join(root, d), exist_ok=True)
        with open(os.path.join(root, rel), "wb") as f:
            f.write(data)
        lines.append("file %s/F%04d.BIN %s%s" % (d, i, d, " compress" if compress else ""))
    return lines


def payload_files(root):
    """(path relative to root with backslashes, host path) of every payload file, sorted."""
    out = []
    for dp, _, fs in os.walk(root):
        for f in fs:
            if not f.startswith("manifest"):
                full = os.path.join(dp, f)
                out.append((os.path.relpath(full, root).replace(os.sep, "\\"), full))
    return sorted(out)


def payload_bytes(root):
    return sum(os.path.getsize(full) for _, full in payload_files(root))
