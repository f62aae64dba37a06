"""The setup's own expansion of compressed entries against the version
library's, under Wine. expand_probe.exe (test-only) installs each file of a
folder with VerInstallFileA and expands it with the setup's expander; the
two must give the same bytes for every entry the setup takes as whole, and
every entry it does not take must be one the library judges (the engine
then leaves it to the library's full sequence). Over a table of entries of
every shape and over every compressed entry of the sample kit; then the
engine itself, on a medium with whole and damaged compressed entries."""

import os
import random
import re
import shutil
import subprocess
import tempfile
import unittest

import engine_media as em
import harness as h
from harness import WineTestCase

EXPAND_PROBE = os.path.join(h.BUILD, "win32", "bin", "expand_probe.exe")
KIT = os.path.join(h.BUILD, "kit")


def mscompress(data):
    """The entry mkcomponent's "compress" makes of data."""
    with tempfile.TemporaryDirectory() as d:
        plain = os.path.join(d, "f")
        with open(plain, "wb") as f:
            f.write(data)
        subprocess.run(["mscompress", plain], check=True, stdout=subprocess.DEVNULL)
        with open(plain + "_", "rb") as f:
            return f.read()


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def header(length, method=b"A"):
    return b"SZDD\x88\xf0\x27\x33" + method + b"\x00" + length.to_bytes(4, "little")


def entries_table():
    """name -> (entry, whether the setup must take it as whole)."""
    rnd = random.Random(20)
    text = b"hello world, hello world, hello world! " * 100
    good = mscompress(text)
    period = bytes(rnd.randrange(256) for _ in range(4000)) * 3
    return {
        "EMPTY.TX_": (header(0), True),
        "MSEMPTY.TX_": (mscompress(b""), False),  # mscompress's empty file gives one byte
        "ONE.TX_": (mscompress(b"x"), True),
        "REPEAT.TX_": (mscompress(b"abc" * 30000), True),
        "ZEROS.BI_": (mscompress(bytes(100000)), True),
        "RANDOM.BI_": (mscompress(rnd.randbytes(60000)), True),
        "W4095.BI_": (mscompress(rnd.randbytes(4095)), True),
        "W4096.BI_": (mscompress(rnd.randbytes(4096)), True),
        "W4097.BI_": (mscompress(rnd.randbytes(4097)), True),
        "PERIOD.BI_": (mscompress(period), True),
        "TEXT.TX_": (good, True),
        # Ring positions written by hand: the spaces it starts with, and a
        # reference that runs into the bytes it writes.
        "SPACES.TX_": (header(5) + b"\x00\x00\x02", True),
        "OVERLAP.TX_": (header(6) + b"\x01a\xf0\xf2", True),
        "TRUNC.TX_": (good[:len(good) // 2], False),
        "CUTREF.TX_": (header(1) + b"\x01a\xf0", False),
        "HDRONLY.TX_": (good[:14], False),
        "HDRCUT.TX_": (good[:10], False),
        "METHOD.TX_": (good[:8] + b"B" + good[9:], False),
        "LONGER.TX_": (good[:10] + (len(text) + 5).to_bytes(4, "little") + good[14:], False),
        "SHORTER.TX_": (good[:10] + (100).to_bytes(4, "little") + good[14:], False),
        "SIGNATURE.TX_": (b"SZDD\x88\xf0\x27\x34" + good[8:], None),  # no signature: a plain file
    }


def kit_entries():
    """Every compressed entry of the sample kit's media, read from the data
    files at the copy lines' offsets: (a unique name, the entry)."""
    out = []
    for root, _, names in os.walk(KIT):
        for name in sorted(names):
            if not name.upper().endswith(".INS"):
                continue
            base = os.path.join(root, name[:-4])
            data_path = base + ".DAT" if os.path.exists(base + ".DAT") else base + ".dat"
            with open(os.path.join(root, name), "rb") as f:
                script = f.read().decode("cp1252")
            with open(data_path, "rb") as f:
                data = f.read()
            for line in script.splitlines():
                words = line.split()
                if not words or words[0].lower() != "copy" or not words[1].endswith("_"):
                    continue
                at = next(int(w[1:]) for w in words if re.fullmatch(r"P\d+", w))
                length = next(int(w[1:]) for w in words if re.fullmatch(r"L\d+", w))
                start = at + len(words[1]) + 1
                out.append(("K%04d.%s" % (len(out), words[1].rsplit(".", 1)[-1]), data[start:start + length]))
    return out


class ExpansionTestCase(WineTestCase):
    def expand_both(self, entries):
        """Runs expand_probe over the entries; {name: (library result,
        own outcome, library bytes, own bytes or None)}."""
        base = h.drive_c("lumo-expand")
        shutil.rmtree(base, ignore_errors=True)
        self.addCleanup(shutil.rmtree, base, True)
        for sub in ("src", "lib", "own"):
            os.makedirs(os.path.join(base, sub))
        for name, data in entries:
            with open(os.path.join(base, "src", name), "wb") as f:
                f.write(data)
        shutil.copy(EXPAND_PROBE, os.path.join(base, "expand_probe.exe"))
        r = h.run_captured([h.WINE, r"C:\lumo-expand\expand_probe.exe", r"C:\lumo-expand\src",
                            r"C:\lumo-expand\lib", r"C:\lumo-expand\own", r"C:\lumo-expand\report.txt"],
                           timeout=300)
        with open(os.path.join(base, "report.txt")) as f:
            lines = f.read().split("\n")
        self.assertEqual(r.returncode, 0, lines)
        self.assertIn("done", lines)
        out = {}
        for line in lines[:lines.index("done")]:
            name, result, outcome = line.split()
            files = []
            for sub in ("lib", "own"):
                p = os.path.join(base, sub, name)
                files.append(read_bytes(p) if os.path.exists(p) else None)
            out[name] = (int(result, 16), outcome, files[0], files[1])
        self.assertEqual(sorted(out), sorted(name for name, _ in entries))
        return out

    def assertSameWhereTaken(self, results):
        for name, (result, outcome, library, own) in results.items():
            if outcome == "expanded":
                self.assertEqual(result, 0, name)
                self.assertIsNotNone(library, name)
                self.assertTrue(own == library, "%s: %d bytes against the library's %d"
                                % (name, len(own), len(library)))


class ExpansionDifferentialTest(ExpansionTestCase):
    def test_entries_of_every_shape(self):
        table = entries_table()
        results = self.expand_both([(name, entry) for name, (entry, _) in table.items()])
        self.assertSameWhereTaken(results)
        for name, (_, whole) in table.items():
            expected = {True: "expanded", False: "corrupt", None: "plain"}[whole]
            self.assertEqual(results[name][1], expected, name)
        # What the library makes of the damaged ones (under Wine: whatever
        # the data gives up to its end, the header's length ignored) is what
        # the engine gives too, since it leaves them to the library.
        self.assertEqual(results["TRUNC.TX_"][0], 0)
        self.assertLess(len(results["TRUNC.TX_"][2]), 3900)
        self.assertEqual(results["SIGNATURE.TX_"][2], table["SIGNATURE.TX_"][0])

    def test_every_compressed_entry_of_the_sample_kit(self):
        entries = kit_entries()
        self.assertGreater(len(entries), 100, "the kit is built by scripts/build")
        results = self.expand_both(entries)
        self.assertSameWhereTaken(results)
        not_taken = sorted(name for name, r in results.items() if r[1] != "expanded")
        self.assertEqual(not_taken, [])


class CompressedMediumTest(ExpansionTestCase):
    def test_whole_entries_are_expanded_and_damaged_ones_end_as_the_library_leaves_them(self):
        em.full_edition(self.medium)
        rnd = random.Random(7)
        whole = {"a%d.dll" % i: rnd.randbytes(rnd.randrange(3000, 30000)) + b"tail" * i for i in range(8)}
        good = mscompress(b"hello world, hello world, hello world! " * 100)
        damaged = {"cut.ex_": good[:len(good) // 2], "method.ex_": good[:8] + b"B" + good[9:],
                   "shorter.ex_": good[:10] + (100).to_bytes(4, "little") + good[14:]}
        manifest = "md BIN\n" + "".join("file %s BIN compress\n" % n for n in whole) + \
                   "".join("file %s BIN\n" % n for n in damaged) + \
                   "file long.dll BIN compress as LONGNA~1.DL_ name LongName.dll\n"
        whole_and_long = dict(whole, **{"long.dll": b"long " * 3000})
        em.component(self.medium, "packed", manifest, dict(whole_and_long, **damaged))
        library = self.expand_both([(n.upper(), d) for n, d in damaged.items()])

        r = em.run_probe(self.medium, ["+prepare", "+install=packed"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.box_ids(), [])
        for name, content in whole.items():
            with open(h.find_case_insensitive(h.drive_c("LUMO", "BIN", name)), "rb") as f:
                self.assertEqual(f.read(), content, name)
            self.assertIn(r"file c:\LUMO\BIN\%s installed" % name.upper(), r.lines)
        with open(h.find_case_insensitive(h.drive_c("LUMO", "BIN", "LongName.DLL")), "rb") as f:
            self.assertEqual(f.read(), whole_and_long["long.dll"])
        for name in damaged:
            placed = name.upper()[:-1] + "E"  # EX_ is restored to .EXE
            with open(h.find_case_insensitive(h.drive_c("LUMO", "BIN", placed)), "rb") as f:
                self.assertEqual(f.read(), library[name.upper()][2], name)
            self.assertIn(r"file c:\LUMO\BIN\%s installed" % placed, r.lines)
        left = sorted(os.listdir(h.drive_c("LUMO", "BIN")))
        self.assertEqual(len(left), len(whole) + len(damaged) + 1, left)
        self.assertIsNone(h.find_case_insensitive(h.drive_c("LUMO", "tempfile.tmp")))
        self.assertIsNone(h.find_case_insensitive(h.drive_c("LUMO", "tempdest.des")))


if __name__ == "__main__":
    unittest.main()
