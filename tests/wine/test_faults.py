"""The engine under faults of the machine and the medium, under Wine: a full
destination disk, read-only folders and files, a file another process holds
open or replaces, a data file cut short, a medium taken away, and the
process killed at random instants. Each scenario names its outcome (boxes,
exit code, run-log lines, files on disk), and every file and folder left
under the destination must be named by uninst.ins (or be a scratch file the
uninstaller knows). Nothing may change on drive C: outside the destination,
the Windows folders and the files the setup owns."""

import contextlib
import os
import random
import re
import shutil
import subprocess
import time
import unittest

import engine_media as em
import harness as h
from harness import WineTestCase

HOLDER = os.path.join(h.BUILD, "win32", "bin", "file_holder.exe")
# The engine's scratch files, and the version library's copy of a file it
# is installing (GetTempFileName's "VER<hex>.TMP" in the target folder).
SCRATCH = {"tempfile.tmp", "tempdest.des", "test.tmp"}
VERSION_LIBRARY_COPY = re.compile(r"^ver[0-9a-f]{1,4}\.tmp$", re.IGNORECASE)


def big_component(medium, name="big", dirs=4, per_dir=40, seed=1, compress_every=5):
    """A component of dirs x per_dir files of 2 to 40 KB (every
    compress_every-th one compressed) in nested folders, with long and
    renamed names, and a last file DOC\\LAST.TXT in a folder made first;
    returns the host content of each installed file by its path below the
    destination."""
    rnd = random.Random(seed)
    lines, files, placed = ["md DOC"], {"last.txt": b"the last file"}, {"DOC\\LAST.TXT": b"the last file"}
    for d in range(dirs):
        sub = "SAMPLES\\S%d\\SUB" % d
        lines.append("md " + sub)
        for i in range(per_dir):
            host = "f%d_%02d.dat" % (d, i)
            files[host] = rnd.randbytes(rnd.randrange(2000, 40000))
            packed = i % compress_every == 0
            lines.append("file %s %s%s" % (host, sub, " compress" if packed else ""))
            # ".DA_" is not an extension the setup restores: it keeps its name.
            placed["%s\\%s" % (sub, host.upper()[:-1] + "_" if packed else host.upper())] = files[host]
        files["LongFileName%d.txt" % d] = "long %d" % d
        lines.append("file LongFileName%d.txt %s" % (d, sub))
        files["LongName%d.htm" % d] = "<html>%d</html>" % d
        lines.append("file LongName%d.htm SAMPLES\\S%d as LONGNA~%d.HTM name LongName%d.htm" % (d, d, d + 1, d))
    lines.append("file last.txt DOC")
    em.component(medium, name, "\n".join(lines) + "\n", files)
    return placed


def listed(log_text):
    """The upper-case paths the md and copy lines of a log name."""
    out = set()
    for line in (log_text or "").splitlines():
        verb, _, path = line.partition(" ")
        if verb in ("md", "copy") and path:
            out.add(path.rstrip("\\").upper())
    return out


def unlisted(dest_win, by_chain=False):
    """Every file and folder below the destination that its uninst.ins does
    not name and that is no scratch file. With by_chain, a folder counts as
    named when a line names something inside it: the uninstaller removes
    every folder from a named path up to the destination (a run over an
    earlier one starts a new log, and folders that are there get no line)."""
    root = h.host_path(dest_win)
    names = listed(em.read_text(os.path.join(root, "uninst.ins")))
    out = []
    for dirpath, dirnames, filenames in os.walk(root):
        for n in dirnames + filenames:
            rel = os.path.relpath(os.path.join(dirpath, n), root).replace(os.sep, "\\")
            win = (dest_win + "\\" + rel).upper()
            if rel.lower() == "uninst.ins" or win in names:
                continue
            if by_chain and n in dirnames and any(p.startswith(win + "\\") for p in names):
                continue
            if n in filenames and (n.lower() in SCRATCH or VERSION_LIBRARY_COPY.match(n)):
                continue
            out.append(win)
    return sorted(out)


class FaultTestCase(WineTestCase):
    """Each test watches drive C: for writes outside the permitted places."""

    allowed = (r"C:\LUMO",)

    def setUp(self):
        super().setUp()
        shutil.rmtree(h.drive_c("LUMO"), ignore_errors=True)
        em.full_edition(self.medium)
        self.snapshot = h.DriveSnapshot(self.allowed)

    def tearDown(self):
        self.snapshot.assert_contained(self)
        super().tearDown()

    def assertLogComplete(self, dest=r"C:\LUMO", by_chain=False):
        self.assertEqual(unlisted(dest, by_chain), [], em.read_text(os.path.join(h.host_path(dest), "uninst.ins")))

    def kill_runs(self, argv, instants, run_to_end, seed, what):
        """Runs argv to its end twice (the first also warms the prefix's
        caches), then kills it at `instants` instants spread over the shorter
        of the two (a fixed seed): after each kill everything left below
        C:\\LUMO is in its uninstall log or is a scratch file, and
        run_to_end(over_earlier_run=True) then runs it to its end. The
        shorter run, because a run slowed by a busy machine would put the
        later instants past the end of the runs that follow."""
        lengths = []
        for _ in range(2):
            shutil.rmtree(h.drive_c("LUMO"), ignore_errors=True)
            started = time.monotonic()
            run_to_end()
            lengths.append(time.monotonic() - started)
        length = min(lengths)

        rnd = random.Random(seed)
        complete, killed, failures = 0, 0, []
        for k in range(instants):
            shutil.rmtree(h.drive_c("LUMO"), ignore_errors=True)
            at = length * (k + rnd.random()) / instants
            with open(os.devnull, "wb") as null:
                run = subprocess.Popen(argv, env=h.wine_env(), stdin=subprocess.DEVNULL, stdout=null, stderr=null)
            try:
                run.wait(timeout=at)  # ends the wait early if the run ends first
            except subprocess.TimeoutExpired:
                run.kill()
                run.wait()
                killed += 1
            left = unlisted(r"C:\LUMO")
            if left:
                failures.append("killed at %.2fs: %s" % (at, left))
            else:
                complete += 1
            # The same medium, run again, installs to the end.
            run_to_end(over_earlier_run=True)
        print("%s%d of %d instants left a complete uninstall log (%d runs killed before their end; "
              "a whole run took %.2f s)" % (what, complete, instants, killed, length))
        self.assertEqual(failures, [])
        # The instants lie within the runs, not after them.
        self.assertGreaterEqual(killed, instants // 2)


def read_only_mount(testcase, host_dir):
    """host_dir as a read-only bind mount while the block runs: refused even
    to root, as a write-protected folder is to a user (skipped only where
    this process may not mount)."""
    os.makedirs(host_dir, exist_ok=True)
    return h.mounted(testcase, "a read-only folder", ["--bind", host_dir, host_dir],
                     ["-o", "remount,bind,ro", host_dir])


class DiskFullFaultTest(FaultTestCase):
    """The destination on a 1 MB tmpfs mapped as drive E:, filled half-way
    through a component of about 3 MB."""

    allowed = ()

    def setUp(self):
        super().setUp()
        self.mount = em.small_drive(self, "tmpfs-faults")

    def test_full_disk_half_way_gives_1070_exit_2_and_a_complete_log(self):
        big_component(self.medium)
        r = em.run_probe(self.medium, ["+prepare", "+install=big", "+finish"], [r"-DIR=E:\LUMO"])
        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertEqual(r.box_ids(), [1070])
        self.assertIn("component big 0", r.lines)
        installed = r.lines_starting("file ")
        # Whichever the full disk refuses first: the file, or its line in the
        # uninstall log (then the file is never put in place).
        self.assertTrue(installed and installed[-1].endswith((" disk-full", " not-logged")), installed[-3:])
        # Either way, the line says what Windows answered.
        self.assertEqual(r.cause(installed[-1]), 112, r.log_text)
        self.assertGreater(len(installed), 5)  # it stopped half-way, not at once
        self.assertLogComplete(r"E:\LUMO")
        self.assertFalse(os.path.exists(os.path.join(self.mount, "LUMO", "tempfile.tmp")))


class ReadOnlyFaultTest(FaultTestCase):
    def small(self):
        em.component(self.medium, "small", "md BIN\nfile a.txt BIN\nfile b.txt BIN\nregentry Reached Small 1\n",
                     {"a.txt": "new a", "b.txt": "new b"})

    def test_read_only_destination_folder(self):
        self.small()
        with read_only_mount(self, h.drive_c("LUMO")):
            r = em.run_probe(self.medium, ["+prepare", "+install=small"])
        # The folder cannot be written: no log, no temporary file, the
        # component is abandoned at its first copy.
        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertEqual(r.box_ids(), [1076, 1070])
        self.assertIn("component small 0", r.lines)
        self.assertEqual(os.listdir(h.drive_c("LUMO")), [])

    def test_read_only_subfolder(self):
        self.small()
        os.makedirs(h.drive_c("LUMO", "BIN"))
        with read_only_mount(self, h.drive_c("LUMO", "BIN")):
            r = em.run_probe(self.medium, ["+prepare", "+install=small"])
        # Each file is reported and the script goes on to its end.
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.box_ids(), [1070, 1070])
        self.assertIn(r"file c:\LUMO\BIN\A.TXT access-denied", r.lines)
        self.assertIn(r"file c:\LUMO\BIN\B.TXT access-denied", r.lines)
        self.assertIn("component small 1", r.lines)
        self.assertIn("[Small]\r\nReached=1", em.read_text(h.drive_c("windows", "LUMO.ini")))
        self.assertEqual(os.listdir(h.drive_c("LUMO", "BIN")), [])
        self.assertLogComplete()

    def test_read_only_existing_file(self):
        # The library refuses to replace a write-protected file: reported,
        # the file stays as it was, the script goes on.
        self.small()
        os.makedirs(h.drive_c("LUMO", "BIN"))
        old = h.drive_c("LUMO", "BIN", "A.TXT")
        with open(old, "w") as f:
            f.write("old a")
        os.chmod(old, 0o444)  # Wine's FILE_ATTRIBUTE_READONLY
        r = em.run_probe(self.medium, ["+prepare", "+install=small"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.box_ids(), [1070])
        self.assertIn(r"file c:\LUMO\BIN\A.TXT access-denied", r.lines)
        self.assertIn(r"file c:\LUMO\BIN\B.TXT installed", r.lines)
        self.assertIn("component small 1", r.lines)
        with open(old) as f:
            self.assertEqual(f.read(), "old a")
        self.assertLogComplete()


class InUseFaultTest(FaultTestCase):
    allowed = (r"C:\LUMO", r"C:\file_holder.exe", r"C:\holder-ready", r"C:\holder-release")

    def hold(self, win_path):
        """Starts file_holder on win_path; returns the function that lets go."""
        ready, release = h.drive_c("holder-ready"), h.drive_c("holder-release")
        for flag in (ready, release):
            with contextlib.suppress(FileNotFoundError):
                os.remove(flag)
        shutil.copy(HOLDER, h.drive_c("file_holder.exe"))
        with open(os.devnull, "wb") as null:
            holder = subprocess.Popen([h.WINE, r"C:\file_holder.exe", win_path, r"C:\holder-ready",
                                       r"C:\holder-release"],
                                      env=h.wine_env(), stdin=subprocess.DEVNULL, stdout=null, stderr=null)
        self.addCleanup(lambda: holder.poll() is None and holder.kill())
        h.wait_until(lambda: os.path.exists(ready) or holder.poll() is not None, "the holder to hold the file")
        self.assertIsNone(holder.poll(), "file_holder could not open " + win_path)

        def let_go():
            open(release, "w").close()
            self.assertEqual(holder.wait(timeout=60), 0)
        return let_go

    def test_file_held_open_without_sharing(self):
        em.component(self.medium, "small", "md BIN\nfile held.txt BIN\nfile b.txt BIN\n",
                     {"held.txt": "new", "b.txt": "b"})
        os.makedirs(h.drive_c("LUMO", "BIN"))
        with open(h.drive_c("LUMO", "BIN", "HELD.TXT"), "w") as f:
            f.write("old")
        let_go = self.hold(r"C:\LUMO\BIN\HELD.TXT")

        r = em.run_probe(self.medium, ["+prepare", "+install=small"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.box_ids(), [1070])
        self.assertIn(r"file c:\LUMO\BIN\HELD.TXT access-denied", r.lines)
        self.assertIn(r"file c:\LUMO\BIN\B.TXT installed", r.lines)
        with open(h.drive_c("LUMO", "BIN", "HELD.TXT")) as f:
            self.assertEqual(f.read(), "old")
        self.assertLogComplete()

        # Once the program lets go, running the medium again installs it.
        let_go()
        r = em.run_probe(self.medium, ["+prepare", "+install=small"])
        self.assertEqual(r.returncode, 0, r.log_text)
        self.assertEqual(r.box_ids(), [])
        with open(h.drive_c("LUMO", "BIN", "HELD.TXT")) as f:
            self.assertEqual(f.read(), "new")
        self.assertLogComplete()

    def test_files_replaced_while_the_component_installs(self):
        placed = big_component(self.medium, dirs=6)
        first, last = r"SAMPLES\S0\SUB\F0_01.DAT", r"DOC\LAST.TXT"
        run, log = em.start_probe(self, self.medium, ["+prepare", "+install=big"])
        # Another program replaces a file the setup has put in place, and
        # puts its own file where a later one is to go.
        h.wait_until(lambda: (r"file c:\LUMO\%s installed" % first) in h.read_log(log).lines,
                     "the first file to be installed")
        self.assertNotIn((r"file c:\LUMO\%s" % last), h.read_log(log).log_text, "the run ended too soon")
        for rel, content in ((first, b"replaced by another program"), (last, b"put there by another program")):
            target = h.host_path("C:\\LUMO\\" + rel)
            with open(target + ".new", "wb") as f:
                f.write(content)
            os.replace(target + ".new", target)
        self.assertEqual(run.wait(timeout=300), 0)

        r = h.read_log(log, 0)
        self.assertEqual(r.box_ids(), [])
        self.assertIn("component big 1", r.lines)
        with open(h.host_path("C:\\LUMO\\" + first), "rb") as f:
            self.assertEqual(f.read(), b"replaced by another program")  # done with before it changed
        with open(h.host_path("C:\\LUMO\\" + last), "rb") as f:
            self.assertEqual(f.read(), placed[last])  # the setup's own file
        self.assertLogComplete()


class DamagedMediumFaultTest(FaultTestCase):
    def test_data_file_cut_short_after_the_medium_check(self):
        # A full edition's medium with all its components; the first one
        # is large and loses the second half of its data file.
        for name in ("Lumo_2", "Lumo_3", "Lumo_4", "Lumo_5", "Version", "Debug"):
            em.component(self.medium, name, "md BIN\n")
        big_component(self.medium, name="Lumo_1")
        data = self.medium.path("English", "Lumo_1.DAT")
        # The media check opens the files; it never reads them.
        with open(data, "r+b") as f:
            f.truncate(os.path.getsize(data) // 2)
        r = em.run_probe(self.medium, ["+mediacheck", "+prepare", "+install=Lumo_1"])
        self.assertEqual(r.returncode, 2, r.log_text)
        self.assertEqual(r.box_ids(), [1069])
        self.assertIn("component lumo_1 0", r.lines)
        self.assertGreater(len(r.lines_starting("file ")), 5)
        self.assertIsNone(h.find_case_insensitive(h.drive_c("LUMO", "tempfile.tmp")))
        self.assertLogComplete()

    def test_medium_taken_away_in_the_middle_of_a_component(self):
        big_component(self.medium, dirs=6)
        em.component(self.medium, "second", "md SECOND\nfile s.txt SECOND\n", {"s.txt": "s"})
        run, log = em.start_probe(self, self.medium, ["+prepare", "+install=big", "+install=second"])
        h.wait_until(lambda: h.read_log(log).lines_starting("file "), "the first file to be installed")
        os.remove(os.path.join(h.PREFIX, "dosdevices", "d:"))
        self.addCleanup(h.map_drive, "d", self.medium.root)
        self.assertEqual(run.wait(timeout=300), 2)

        r = h.read_log(log, 2)
        # The component's files stay open to the engine (as on a drive whose
        # letter goes, not a disc that is ejected); the next component is
        # not found, and the unattended prompt for it is cancelled.
        self.assertIn("component big 1", r.lines)
        self.assertIn("component second 0", r.lines)
        self.assertEqual(len(r.lines_starting("prompt CANCEL")), 1, r.log_text)
        self.assertIsNone(h.find_case_insensitive(h.drive_c("LUMO", "SECOND")))
        self.assertLogComplete()


class KillFaultTest(FaultTestCase):
    """A large installation killed at instants spread over its run."""

    def test_a_run_killed_at_any_instant_leaves_a_complete_log(self):
        self.kill_at_instants(32, big_component(self.medium, dirs=6))

    def test_a_compressed_medium_killed_at_any_instant_leaves_a_complete_log(self):
        # Every numbered entry compressed, as on a kit medium made to fit
        # its disk: each is expanded on its way into the installation folder.
        self.kill_at_instants(16, big_component(self.medium, dirs=6, compress_every=1))

    def kill_at_instants(self, instants, placed):
        self.medium.write("license.txt", "licence")
        self.medium.write("readme.txt", "readme")
        shutil.copy(em.PROBE_EXE, self.medium.path("engine_probe.exe"))
        h.map_drive("d", self.medium.root)
        argv = [h.WINE, r"D:\engine_probe.exe", "-SILENT", r"-LOG=C:\lumo-test-run.log",
                "+prepare", "+install=big", "+finish"]

        def run_to_end(over_earlier_run=False):
            r = h.run_captured(argv, timeout=300)
            log = h.read_log(h.drive_c("lumo-test-run.log"))
            self.assertEqual(r.returncode, 0, log.log_text)
            # Nothing a killed run left behind makes the next one complain
            # (the rights probe in the system folder, say).
            self.assertEqual(log.box_ids(), [], log.log_text)
            self.assertLogComplete(by_chain=over_earlier_run)
            for rel, content in placed.items():
                with open(h.host_path("C:\\LUMO\\" + rel), "rb") as f:
                    self.assertEqual(f.read(), content if isinstance(content, bytes) else content.encode(), rel)

        self.kill_runs(argv, instants, run_to_end, seed=20261213, what="")


class PatchKillFaultTest(FaultTestCase):
    """A service pack over an installation whose folder was deleted (the
    registry still names it), killed at 32 instants spread over its run: it
    makes the folder again and logs there before anything else exists."""

    INSTANTS = 32
    DIRS_KEY = r"HKLM\Software\CORVANE\Lumo\6.1\Default Directories"

    def test_a_service_pack_over_a_deleted_folder_killed_at_any_instant_leaves_a_complete_log(self):
        self.medium.code("INSTLUMO.INI", "10")  # English, no edition: the patch's own medium
        self.medium.ini("PATCH.INI", {"INSTALL": {"PATCH": "1", "DISK": "SP1", "Desc": "Service Pack 1"}})
        big_component(self.medium, name="SP1", dirs=4)
        h.reg_add(self.DIRS_KEY, "PavoInst", r"C:\LUMO")
        self.addCleanup(h.reg_delete, r"HKLM\Software\CORVANE")
        h.map_drive("d", self.medium.root)
        argv = [h.WINE, r"D:\install.exe", "-SILENT", r"-LOG=C:\lumo-test-run.log"]

        def run_to_end(over_earlier_run=False):
            r = h.run_captured(argv, timeout=300)
            log = h.read_log(h.drive_c("lumo-test-run.log"))
            self.assertEqual(r.returncode, 0, log.log_text)
            self.assertEqual(log.box_ids(), [], log.log_text)
            self.assertIn("component sp1 1", log.lines)
            self.assertLogComplete(by_chain=over_earlier_run)

        self.kill_runs(argv, self.INSTANTS, run_to_end, seed=20261214, what="service pack: ")

if __name__ == "__main__":
    unittest.main()
