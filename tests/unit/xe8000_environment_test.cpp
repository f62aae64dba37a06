// The XE8000 build environment: the specs file, the NT environment in the
// registry and the AUTOEXEC.BAT of other Windows systems.
#include <gtest/gtest.h>

#include "registration/xe8000_environment.h"
#include "registration_fixture.h"

using namespace std::string_literals;

namespace regtest {
namespace {

// The installation root passed to every call under test. Each expected value below is derived from
// it; for example, C816_ROOT is this path with forward slashes.
constexpr char kRoot[] = "C:\\LUMO\\coolrcts";
// The folder that holds the source specs-2.txt, the rewritten specs and the scratch file
// tempdest.des, which must be gone after every run.
constexpr char kGccDir[] = "C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\c816\\egcs-2.91.02";
// The fake registry looks keys and value names up through fake::Fold, so the spelling here only
// has to match up to case folding.
constexpr char kEnvironment[] = "HKLM\\SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

using Xe8000Test = RegistrationTest;

// The source lines end in CR LF and the result lines in LF alone, and the last line, which has no
// line end, gets one.
TEST_F(Xe8000Test, TheSpecsFilePointsAtTheInstallationLineByLine) {
  const std::string specs = std::string(kGccDir) + "\\specs";
  // 600 characters put the " /coolsoft" of that line well past a fixed read buffer; if the line
  // were split there, an extra line feed would appear in the expected text.
  std::string tail(600, 'x');
  // The s suffix makes the literal a std::string, so the zero byte and everything after it stay
  // part of the file's contents.
  p.files.put(std::string(kGccDir) + "\\specs-2.txt",
              "*cpp:\r\n-I/coolsoft/include -L/coolsoft/lib\r\nno root here\r\n" + tail +
                  " /coolsoft/long\r\na zero\0byte /coolsoft\r\nlast line without a line feed /coolsoft"s);
  // Only the root is passed; the call finds specs-2.txt below the gcc folder itself and writes
  // specs beside it.
  registration::RewriteSpecsFile(kRoot);
  // Only the first "/coolsoft" of a line changes; a line longer than the
  // reader's buffer stays one line, and a zero byte is copied like any other.
  EXPECT_EQ(p.files.get(specs), "*cpp:\n-IC:/LUMO/coolrcts/include -L/coolsoft/lib\nno root here\n" + tail +
                                    " C:/LUMO/coolrcts/long\na zero\0byte C:/LUMO/coolrcts\n"
                                    "last line without a line feed C:/LUMO/coolrcts\n"s);
  // The file is the installation's: the uninstaller must find it.
  EXPECT_EQ(UninstallLog(), "copy " + specs + "\n");
  // The scratch file is removed after a successful rewrite too, not only after the failures of the
  // next test.
  EXPECT_FALSE(p.files.has(std::string(kGccDir) + "\\tempdest.des"));
}

// The old specs file is replaced only by a complete new one, and only once
// the log names it.
TEST_F(Xe8000Test, TheSpecsFileIsNeverCutNorUnlogged) {
  const std::string specs = std::string(kGccDir) + "\\specs";
  // Each case names a failure, arranges it on the fake platform and gives the uninstall log
  // expected afterwards. The log shows how far the rewrite got: empty with no source, the whole
  // copy line when the write fails later, and the cut "copy " when the log has room for five
  // characters.
  const struct {
    const char* name;
    bool source;
    void (*arrange)(fake::FakePlatform&);
    const char* log;
  } cases[] = {
      {"no specs-2.txt", false, [](fake::FakePlatform&) {}, ""},
      {"the disk fills up", true, [](fake::FakePlatform& f) { f.files.writeLimit = 8; },
       "copy C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\c816\\egcs-2.91.02\\specs\n"},
      {"the log takes no line", true, [](fake::FakePlatform& f) { f.files.logRoom = 5; }, "copy "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh resets the fake platform, so limits such as writeLimit and logRoom do not carry into
    // the next case.
    Fresh();
    p.files.put(specs, "an old specs file\n");
    // Without a source the rewrite stops before writing, so the two failure cases need one.
    if (c.source) p.files.put(std::string(kGccDir) + "\\specs-2.txt", "-I/coolsoft/include with more text\r\n");
    c.arrange(p);
    registration::RewriteSpecsFile(kRoot);
    EXPECT_EQ(p.files.get(specs), "an old specs file\n");
    EXPECT_EQ(UninstallLog(), c.log);
    EXPECT_FALSE(p.files.has(std::string(kGccDir) + "\\tempdest.des"));
  }
}

// Each case seeds Path as expandable and, optionally, C816_PATH, then checks Path, its type,
// C816_PATH and the four fixed variables.
TEST_F(Xe8000Test, TheNTEnvironmentGetsTheVariablesAndKeepsThePathsType) {
  // At 303 characters, Path cannot fit in the first buffer the read uses.
  const std::string longPath = "C:\\" + std::string(300, 'p');
  const struct {
    const char* name;
    std::string oldPath;  // empty: no Path value
    std::string oldC816;  // empty: no C816_PATH value
    std::string path;     // Path afterwards
    std::string c816;     // C816_PATH afterwards
  } cases[] = {
      {"a Tcl element survives", "%SystemRoot%\\system32;%SystemRoot%", "C:\\OLD\\bin;C:\\TCL\\bin;D:\\tcl2",
       "%C816_PATH%;%SystemRoot%\\system32;%SystemRoot%;", "C:\\LUMO\\coolrcts\\win32\\bin;C:\\TCL\\bin"},
      {"no Tcl element: replaced whole", "C:\\WINNT", "C:\\OLD\\bin;C:\\Tcl\\bin",
       "%C816_PATH%;C:\\WINNT;", "C:\\LUMO\\coolrcts\\win32\\bin"},
      {"a Path that has it already is left alone", "%C816_PATH%;C:\\WINNT;", "",
       "%C816_PATH%;C:\\WINNT;", "C:\\LUMO\\coolrcts\\win32\\bin"},
      {"a Path longer than the first buffer is read whole", longPath, "",
       "%C816_PATH%;" + longPath + ";", "C:\\LUMO\\coolrcts\\win32\\bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    p.registry.setString(kEnvironment, "Path", c.oldPath);
    // The type is forced directly in the fake's map, through folded key and value names, so Path
    // starts as REG_EXPAND_SZ and the later type check shows the rewrite keeps it.
    p.registry.keys[fake::Fold(kEnvironment)].types[fake::Fold("Path")] = plat::kRegExpandSz;
    if (!c.oldC816.empty()) p.registry.setString(kEnvironment, "C816_PATH", c.oldC816);
    registration::SetNtEnvironment(kRoot);

    // "%C816_PATH%;" goes in front and ";" at the end, so "C:\WINNT" becomes
    // "%C816_PATH%;C:\WINNT;". A Path that already holds the reference is left as it is.
    EXPECT_EQ(p.registry.getString(kEnvironment, "Path"), c.path);
    EXPECT_EQ(p.registry.typeOf(kEnvironment, "Path"), plat::kRegExpandSz);
    // Only the uppercase element "C:\TCL\bin" of an old C816_PATH is kept after the bin folder;
    // "C:\Tcl\bin" and "D:\tcl2" are dropped, so the match depends on case.
    EXPECT_EQ(p.registry.getString(kEnvironment, "C816_PATH"), c.c816);
    EXPECT_EQ(p.registry.getString(kEnvironment, "GCC_EXEC_PREFIX"),
              "C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\");
    // The C816_ values use forward slashes, while GCC_EXEC_PREFIX keeps backslashes and ends with
    // one.
    EXPECT_EQ(p.registry.getString(kEnvironment, "C816_ROOT"), "C:/LUMO/coolrcts");
    EXPECT_EQ(p.registry.getString(kEnvironment, "C816_GCCLIB"),
              "C:/LUMO/coolrcts/win32/lib/gcc-lib/c816/egcs-2.91.02");
    EXPECT_EQ(p.registry.getString(kEnvironment, "C816_CLIB"), "C:/LUMO/coolrcts/win32/c816/lib");
    // Only these three are checked for plain REG_SZ.
    for (const char* v : {"C816_PATH", "C816_ROOT", "C816_CLIB"})
      EXPECT_EQ(p.registry.typeOf(kEnvironment, v), plat::kRegSz) << v;
  }

  Fresh();  // without the environment key nothing is set, nothing created
  registration::SetNtEnvironment(kRoot);
  // The environment key is opened, never created, so its absence leaves the registry untouched.
  EXPECT_FALSE(p.registry.hasKey(kEnvironment));
}

// ---- AUTOEXEC.BAT ------------------------------------------------------------------

const std::string kOwnLines =
    "SET C816_PATH=C:\\LUMO\\coolrcts\\win32\\bin;C:\\TCL\\BIN\n"
    "SET GCC_EXEC_PREFIX=C:\\LUMO\\coolrcts\\win32\\lib\\gcc-lib\\\n"
    "SET C816_ROOT=C:\\LUMO\\coolrcts\n"
    "SET C816_GCCLIB=C:/LUMO/coolrcts/win32/lib/gcc-lib/c816/egcs-2.91.02\n"
    "SET C816_CLIB=C:/LUMO/coolrcts/win32/c816/lib\n"
    "SET PATH=%C816_PATH%;%PATH%;\n";

// After each run the batch file is the same, while the backup holds the file as it was before that
// run: the original after the first run, then the once-rewritten file.
TEST_F(Xe8000Test, AutoexecTwiceHoldsOneSetOfLinesAndTheBackupOfTheRunBefore) {
  const std::string longLine = "REM " + std::string(1500, 'r');
  // The old C816_PATH, C816_ROOT and PATH=%C816_PATH% lines are dropped and the six own lines are
  // appended at the end. The other lines keep their order but lose the CR.
  const std::string original =
      "@ECHO OFF\r\nSET PATH=C:\\WINDOWS;C:\\DOS\r\n" + longLine +
      "\r\nREM a zero\0byte\r\nSET C816_PATH=C:\\OLD\\win32\\bin;C:\\TCL\\BIN\r\nSET C816_ROOT=C:\\OLD\r\n"
      "SET PATH=%C816_PATH%;%PATH%;\r\n"s;
  // Written uppercase and read back lowercase, so file names are folded as well.
  p.files.put("C:\\AUTOEXEC.BAT", original);
  // A file of the user's that happens to have the name a scratch file would.
  p.files.put("C:\\autoexec.tmp", "the user's own");
  registration::RewriteAutoexec(kRoot);
  // A line with a zero byte stays one line, whole.
  const std::string once =
      "@ECHO OFF\nSET PATH=C:\\WINDOWS;C:\\DOS\n" + longLine + "\nREM a zero\0byte\n"s + kOwnLines;
  EXPECT_EQ(p.files.get("C:\\autoexec.bat"), once);
  // The backup is a byte copy: CR LF line ends are kept.
  EXPECT_EQ(p.files.get("C:\\autoexec.bak"), original);

  registration::RewriteAutoexec(kRoot);
  EXPECT_EQ(p.files.get("C:\\autoexec.bat"), once);
  EXPECT_EQ(p.files.get("C:\\autoexec.bak"), once);
  // The scratch file does not overwrite the user's autoexec.tmp, and no numbered alternative such
  // as autoexec1.tmp is left behind.
  EXPECT_EQ(p.files.get("C:\\autoexec.tmp"), "the user's own");
  EXPECT_FALSE(p.files.has("C:\\autoexec1.tmp"));
}

TEST_F(Xe8000Test, AutoexecIsNeverLostNorCut) {
  const std::string original = "@ECHO OFF\r\nSET PATH=C:\\WINDOWS\r\n";
  // In the first case the C816_PATH line has no ";C:\TCL\BIN", because that element only comes
  // from an existing C816_PATH line; the rest is kOwnLines from its second line on.
  const struct {
    const char* name;
    void (*arrange)(fake::FakePlatform&);
    bool batchExists;
    std::string batch;  // afterwards
  } cases[] = {
      {"no batch file: the six lines alone, an old backup is not read",
       [](fake::FakePlatform& f) { f.files.put("C:\\autoexec.bak", "REM stale backup\r\n"); }, false,
       "SET C816_PATH=C:\\LUMO\\coolrcts\\win32\\bin\n" + kOwnLines.substr(kOwnLines.find('\n') + 1)},
      {"no backup can be made: the batch file stays as it was",
       [](fake::FakePlatform& f) {
         f.files.put("C:\\autoexec.bak", "");
         // An empty read-only autoexec.bak makes the backup copy fail, and the rewrite must then
         // stop.
         f.files.readOnly.insert(fake::Fold("C:\\autoexec.bak"));
       },
       true, original},
      {"the disk fills up: the batch file stays as it was",
       [](fake::FakePlatform& f) { f.files.writeLimit = 40; }, true, original},
      {"the disk fills up, seen only at the flush: the batch file stays as it was",
       [](fake::FakePlatform& f) {
         // 40 bytes are fewer than the rewritten file needs.
         f.files.writeLimit = 40;
         // The shortage shows only when the data is flushed, so the rewrite has to check the flush
         // as well as each write.
         f.files.fullOnlyAtFlush = true;
       },
       true, original},
      {"the old batch file cannot be replaced: it stays as it was",
       [](fake::FakePlatform& f) { f.files.readOnly.insert(fake::Fold("C:\\autoexec.bat")); }, true,
       original},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    if (c.batchExists) p.files.put("C:\\autoexec.bat", original);
    c.arrange(p);
    registration::RewriteAutoexec(kRoot);
    EXPECT_EQ(p.files.get("C:\\autoexec.bat"), c.batch);
    // In every case the scratch file is gone.
    EXPECT_FALSE(p.files.has("C:\\autoexec.tmp"));
  }
}

// On NT the variables go to the registry and no batch file is created. Otherwise the batch file is
// written and the registry's C816_ROOT stays empty.
TEST_F(Xe8000Test, TheSystemDecidesWhereTheVariablesGo) {
  for (bool nt : {true, false}) {
    SCOPED_TRACE(nt ? "NT" : "Windows 98");
    Fresh();
    // The shared context's IsNT chooses the branch, so it is set before the call.
    core::Ctx().IsNT = nt;
    // Setting Path creates the environment key; without that key the NT branch would set nothing.
    p.registry.setString(kEnvironment, "Path", "C:\\WINNT");
    registration::PrepareXE8000Environment();
    EXPECT_EQ(p.registry.getString(kEnvironment, "C816_ROOT"), nt ? "C:/LUMO/coolrcts" : "");
    EXPECT_EQ(p.files.has("C:\\autoexec.bat"), !nt);
  }
}

}  // namespace
}  // namespace regtest
