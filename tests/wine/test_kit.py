"""The sample kit end to end, as `scripts/build` makes it: the full English
kit installs unattended on Windows NT with every component, and every file
the installation registers or logs exists; its program group, PATH entry
and uninstall entry are there; the French kit installs on a French system;
a second installation over the first leaves one of each."""

import ntpath
import os

import harness as h
from harness import WineTestCase
from winekit.media import Medium

KIT = os.path.join(h.BUILD, "kit")
LUMO_INI = h.drive_c("windows", "LUMO.ini")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lumo"


def kit(name):
    root = os.path.join(KIT, name)
    if not os.path.isdir(root):
        raise RuntimeError("the sample kit is not built (scripts/build makes it): " + root)
    m = Medium.__new__(Medium)  # the generator's medium as it stands
    m._tmp, m.root = None, root
    return m


def lines_of(path):
    found = h.find_case_insensitive(path)
    with open(found, "rb") as f:
        return f.read().decode("cp1252").splitlines()


def host(win_path):
    return h.find_case_insensitive(h.host_path(win_path))


def staged_files():
    """Values of the staging profile that name a file below C:\\LUMO."""
    out = []
    for line in lines_of(LUMO_INI):
        key, sep, value = line.partition("=")
        if not sep or not value.upper().startswith("C:\\LUMO\\"):
            continue
        value = value.split(' "')[0]  # a command line: its program
        if "." in ntpath.basename(value) and not any(c in value for c in "%{"):
            out.append(value)
    return out


class KitTestCase(WineTestCase):
    def setUp(self):
        super().setUp()
        h.keep_system_environment(self)

    def install(self, name, lang=h.LANG_ENGLISH):
        r = h.run_install(kit(name), ["-ACCEPTLICENSE", "-USER=Kit User"], lang=lang)
        self.assertEqual(r.returncode, 0, r.log_text)
        components = r.lines_starting("component ")
        self.assertGreater(len(components), 80)
        self.assertEqual([c for c in components if not c.endswith(" 1")], [])
        return r


class EnglishKitTest(KitTestCase):
    def test_installs_every_component_and_everything_it_names_exists(self):
        r = self.install("english")
        self.assertEqual(r.states(), [0, 1, 2, 3, 5, 6, 7, 8])
        # Unattended: the ST6 driver is not installed, the placeholder writer says so.
        self.assertEqual([b[:2] for b in r.boxes()], [(1086, "NO"), (0, "OK")])

        # Every file the uninstall log lists was put there, but the IDE's
        # desktop file, which the log names for the IDE to create later, and
        # the install name of an entry that the run log shows going to its
        # target name instead (which must exist).
        log = lines_of(h.drive_c("LUMO", "uninst.ins"))
        self.assertTrue(log[0].startswith(";The Uninstall program"))
        renamed = {}
        for line in r.lines_starting("rename "):
            source, sep, target = line[len("rename "):].partition(" -> ")
            self.assertTrue(sep, line)
            renamed[source.lower()] = target
        self.assertGreater(len(renamed), 0, "the kit has entries with a target name")
        missing = [l for l in log if l.startswith("copy ") and not host(l[5:])
                   and not l.lower().endswith("pavo32.dsk")
                   and not (l[5:].lower() in renamed and host(renamed[l[5:].lower()]))]
        self.assertEqual(missing, [])
        # Every file the installation registers for the environment exists.
        staged = staged_files()
        self.assertGreater(len(staged), 150)
        self.assertEqual([p for p in staged if not host(p)], [])

        # What the environment configuration made reachable.
        self.assertEqual(h.reg_query(UNINSTALL_KEY, "DisplayName"), "Pavo 6.1")
        self.assertEqual(h.reg_query(UNINSTALL_KEY, "UninstallString"),
                         r'c:\LUMO\PAVORMV.EXE "c:\LUMO\uninst.ins"')
        path = h.reg_query_typed(h.ENVIRONMENT_KEY, "Path")[1]
        self.assertEqual([e for e in path.split(";") if e.lower() == r"c:\lumo\bin"], [r"c:\LUMO\Bin"])
        links = r.lines_starting("shortcut ")
        self.assertEqual(sorted(ntpath.basename(l) for l in links),
                         ["Lumo IDE.lnk", "Lumo Reference.lnk", "Pavo Uninstall.lnk"])
        for l in links:
            self.assertTrue(host(l[len("shortcut "):]), l)

    def test_a_second_installation_leaves_one_of_each(self):
        self.install("english")
        second = self.install("english")
        path = h.reg_query_typed(h.ENVIRONMENT_KEY, "Path")[1]
        self.assertEqual(len([e for e in path.split(";") if e.lower() == r"c:\lumo\bin"]), 1)
        group = os.path.dirname(host(second.lines_starting("shortcut ")[0][len("shortcut "):]))
        self.assertEqual(len(os.listdir(group)), 3)
        log = lines_of(h.drive_c("LUMO", "uninst.ins"))
        self.assertEqual(len([l for l in log if l.startswith(";")]), 1, "a full edition starts it anew")


class FrenchKitTest(KitTestCase):
    def test_french_kit_on_a_french_system(self):
        r = self.install("french", lang=h.LANG_FRENCH)
        self.assertEqual(r.config()["LanguageOffset"], "1000")
        log = lines_of(h.drive_c("LUMO", "uninst.ins"))
        self.assertTrue(log[0].startswith(";Le programme de d\xe9sinstallation"), log[0])
        self.assertTrue(host(r"C:\LUMO\Bin\am51v32.dll"))
        french_box = [b for b in r.boxes() if b[0] == 1086][0]
        self.assertNotIn("Do you want", french_box[2])


if __name__ == "__main__":
    import unittest
    unittest.main()
