// The version rules of file installation, against the fake version library:
// what is asked, which calls are made and where the file ends up.
#include <gtest/gtest.h>

#include "core/run_log.h"
#include "engine/component_installer.h"
#include "engine/versioned_install.h"
#include "engine_fixture.h"

using namespace enginetest;
using engine::InstallComponent;

namespace {

// The version library's bits as Windows numbers them, written out here so
// that a wrong value in the platform's header cannot pass unseen.
constexpr unsigned kCurNeDest = 0x0001, kFileInUse = 0x0002;  // of the query
constexpr unsigned kTempFile = 0x0001, kMismatch = 0x0002, kSrcOld = 0x0004, kDiffLang = 0x0008,
                   kDiffCodePage = 0x0010, kDiffType = 0x0020, kWriteProt = 0x0040, kInUse = 0x0080,
                   kOutOfSpace = 0x0100, kAccessViolation = 0x0200, kSharingViolation = 0x0400,
                   kCannotCreate = 0x0800, kCannotDelete = 0x1000, kCannotRename = 0x2000,
                   kOutOfMemory = 0x8000, kCannotReadSrc = 0x10000, kCannotReadDst = 0x20000;

class VersionedTest : public EngineTest {
 protected:
  // One component holding one entry, installed with the given copy options.
  int InstallOne(const std::string& stored, const std::string& options,
                 const std::string& subdir = "BIN") {
    DataFile d;
    long at = d.Add(stored, "content");
    // the folder an earlier "md" line made (the library makes none)
    p.files.dirs.insert(fake::Fold("C:\\LUMO\\" + subdir));
    Component("one", "copy " + stored + " " + subdir + " " + options + " P" + std::to_string(at) + " L7\r\n",
              d.bytes);
    return InstallComponent(session, "one");
  }
  // The "file" lines of the run log.
  std::vector<std::string> FileLines() const {
    std::vector<std::string> lines;
    std::string log = p.files.get("C:\\run.log");
    for (std::size_t at = 0; (at = log.find("file ", at)) != std::string::npos; at = log.find('\n', at))
      lines.push_back(log.substr(at, log.find('\r', at) - at));
    return lines;
  }
  std::vector<unsigned> CallFlags() const {
    std::vector<unsigned> f;
    for (const auto& c : p.version.installCalls) f.push_back(c.flags);
    return f;
  }
};

TEST_F(VersionedTest, OlderFileAsksBeforeOverwritingExceptForHexConverters) {
  const struct {
    const char* stored;
    int answer;
    std::vector<unsigned> flags;
    std::size_t boxes;
  } cases[] = {
      {"FOO.DL_", plat::kIdYes, {2, 1}, 1},
      {"FOO.DL_", plat::kIdNo, {2}, 1},
      {"hx51v32.dl_", plat::kIdYes, {2}, 0},  // "hx": never offered
      {"HX51V32.DL_", plat::kIdYes, {2, 1}, 1},  // the test is case-sensitive
  };
  for (const auto& c : cases) {
    Fresh();
    p.version.installResults = {kSrcOld | kMismatch | kTempFile, 0};  // as Windows gives it
    p.ui.answers = {c.answer};
    EXPECT_EQ(InstallOne(c.stored, ""), 1) << c.stored;
    EXPECT_EQ(CallFlags(), c.flags) << c.stored;
    EXPECT_EQ(p.ui.boxes.size(), c.boxes) << c.stored;
  }
}

TEST_F(VersionedTest, AccessProblemsAreReportedAndTheScriptGoesOn) {
  const struct {
    unsigned result;
    const char* box;
  } cases[] = {{kAccessViolation, "#1070"},
               {kSharingViolation, "#1070"},
               // what Wine's library gives for a read-only file and a
               // folder it cannot write to
               {kWriteProt, "#1070"},
               {kCannotCreate, "#1070"},
               {kCannotRename | kTempFile, "#1070"},
               // a file held open (what Wine gives) and the other
               // refusals that leave the library's copy beside it
               {kSharingViolation | kCannotDelete, "#1070"},
               {kCannotDelete | kTempFile, "#1070"},
               {kDiffType | kMismatch | kTempFile, "#1070"},
               {kDiffLang | kMismatch | kTempFile, "#1070"},
               {kDiffCodePage | kMismatch | kTempFile, "#1070"},
               {kInUse | kTempFile, "#1070"},
               {kCannotReadSrc, "#1070"},
               {kCannotReadDst | kTempFile, "#1070"},
               {kOutOfMemory, "#1073"}};
  for (const auto& c : cases) {
    Fresh();
    core::OpenRunLog("C:\\run.log");
    p.version.installResults = {c.result};
    EXPECT_EQ(InstallOne("FOO.TXT", ""), 1);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
    if (c.result != kOutOfMemory) {
      EXPECT_EQ(FileLines(), std::vector<std::string>{"file C:\\LUMO\\BIN\\FOO.TXT access-denied"}) << c.result;
    }
    EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\FOO.TXT")) << c.result;
    // The uninstall line is written before the attempt, whatever its outcome.
    EXPECT_EQ(UninstallLog(), "copy C:\\LUMO\\BIN\\FOO.TXT\n");
  }
}

TEST_F(VersionedTest, ReadOnlyAttributeIsClearedOnlyWhereItIsSet) {
  const struct {
    const char* stored;
    const char* readOnly;  // an earlier, read-only copy under the installed name
    std::vector<std::string> changes;
  } cases[] = {
      {"FOO.TXT", nullptr, {}},
      {"LONGFILENAME.TXT", nullptr, {}},  // neither the staging file nor the copy
      {"FOO.TXT", "C:\\LUMO\\BIN\\FOO.TXT", {"C:\\LUMO\\BIN\\FOO.TXT"}},
      {"LONGFILENAME.TXT", "C:\\LUMO\\BIN\\tempdest.des", {"C:\\LUMO\\BIN\\tempdest.des"}},
  };
  for (const auto& c : cases) {
    Fresh();
    if (c.readOnly) {
      p.files.put(c.readOnly, "old");
      p.files.readOnly.insert(fake::Fold(c.readOnly));
    }
    EXPECT_EQ(InstallOne(c.stored, ""), 1) << c.stored;
    EXPECT_EQ(p.files.attributeChanges, c.changes) << c.stored;
    EXPECT_TRUE(p.files.readOnly.empty()) << c.stored;  // the end state is the same
    EXPECT_EQ(p.files.get(std::string("C:\\LUMO\\BIN\\") + c.stored), "content") << c.stored;
  }
}

TEST_F(VersionedTest, FileInUseIsRetriedUntilTheUserGoesOn) {
  plat::VerFindResult inUse;
  inUse.flags = kFileInUse;
  inUse.destDir = "C:\\LUMO\\BIN";
  plat::VerFindResult free = inUse;
  free.flags = 0;
  p.version.findResults = {inUse, inUse, free};
  p.ui.answers = {plat::kIdOk, plat::kIdOk};
  EXPECT_EQ(InstallOne("FOO.TXT", ""), 1);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"FOO.TXT is in use", "FOO.TXT is in use"}));
  EXPECT_EQ(p.version.installCalls.size(), 1u);

  // Cancel still attempts the installation.
  Fresh();
  p.version.findResults = {inUse};
  p.ui.answers = {plat::kIdCancel};
  EXPECT_EQ(InstallOne("FOO.TXT", ""), 1);
  EXPECT_EQ(p.ui.boxes.size(), 1u);
  EXPECT_EQ(p.version.installCalls.size(), 1u);
}

TEST_F(VersionedTest, PrivateFilesStayOutOfTheSystemDirectory) {
  plat::VerFindResult sys;
  sys.destDir = p.system.systemDir + "\\";
  p.version.findResults = {sys};
  EXPECT_EQ(InstallOne("PRIV.DL_", ""), 1);
  ASSERT_EQ(p.version.installCalls.size(), 1u);
  EXPECT_EQ(p.version.installCalls[0].destDir, "C:\\LUMO\\BIN");
  EXPECT_EQ(p.version.installCalls[0].srcDir, "C:\\LUMO\\");
  EXPECT_EQ(p.version.installCalls[0].srcName, "tempfile.tmp");
  EXPECT_TRUE(p.files.has("C:\\LUMO\\BIN\\PRIV.DLL"));
}

TEST_F(VersionedTest, SharedDllsAreRecordedAndNotLogged) {
  plat::VerFindResult sys;
  sys.destDir = p.system.systemDir;
  p.version.findResults = {sys, sys, sys};
  DataFile d;
  long a = d.Add("FOO.DL_", "a"), b = d.Add("BAR.DLL", "b"), h = d.Add("HELP.HLP", "h");
  Component("shared",
            "copy FOO.DL_ BIN SHARED P" + std::to_string(a) + " L1\r\n"
            "copy BAR.DLL BIN SHARED P" + std::to_string(b) + " L1\r\n"
            "copy HELP.HLP BIN SHARED P" + std::to_string(h) + " L1\r\n",
            d.bytes);
  EXPECT_EQ(InstallComponent(session, "shared"), 1);
  EXPECT_EQ(p.version.installCalls[0].destDir, p.system.systemDir);  // shared: as recommended
  EXPECT_EQ(Lumo("Shared Dlls", "Shared0"), p.system.systemDir + "\\FOO.DLL");
  EXPECT_EQ(Lumo("Shared Dlls", "Shared1"), p.system.systemDir + "\\BAR.DLL");
  EXPECT_EQ(Lumo("Shared Dlls", "Shared2"), "<none>");
  EXPECT_EQ(UninstallLog(), "");
}

TEST_F(VersionedTest, LongNamesAreStagedAndTargetNamesRenamed) {
  EXPECT_EQ(InstallOne("LONGFILENAME.TXT", ""), 1);
  EXPECT_EQ(p.version.installCalls[0].destName, "tempdest.des");
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\LONGFILENAME.TXT"), "content");
  EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\tempdest.des"));

  Fresh();
  EXPECT_EQ(InstallOne("LONGNA~1.HTM", "N\"LongName.htm\"", "HTML"), 1);
  EXPECT_FALSE(p.files.has("C:\\LUMO\\HTML\\LONGNA_1.HTM"));
  EXPECT_EQ(p.files.get("C:\\LUMO\\HTML\\LongName.HTM"), "content");
  EXPECT_NE(UninstallLog().find("copy C:\\LUMO\\HTML\\LongName.HTM\n"), std::string::npos);
}

TEST_F(VersionedTest, CopyElsewhereIsOfferedForOverwrite) {
  plat::VerFindResult elsewhere;
  elsewhere.flags = kCurNeDest;
  elsewhere.currentDir = "C:\\OLD\\";
  elsewhere.destDir = "C:\\LUMO\\BIN";
  p.version.findResults = {elsewhere};
  p.ui.answers = {plat::kIdYes};
  EXPECT_EQ(InstallOne("LIB.DL_", "VERSION"), 1);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"another lib.dll in C:\\OLD\\"});
  ASSERT_EQ(p.version.installCalls.size(), 2u);
  EXPECT_EQ(p.version.installCalls[1].destDir, "C:\\OLD\\");
  EXPECT_EQ(p.version.installCalls[1].flags, 1u);

  // Without VERSION the usual path ignores the other copy.
  Fresh();
  p.version.findResults = {elsewhere};
  EXPECT_EQ(InstallOne("LIB.DL_", ""), 1);
  EXPECT_TRUE(p.ui.boxes.empty());
  EXPECT_EQ(p.version.installCalls.size(), 1u);
}

TEST_F(VersionedTest, EveryTemporaryCopyOfTheLibraryIsRemoved) {
  plat::VerFindResult elsewhere;
  elsewhere.flags = kCurNeDest;
  elsewhere.currentDir = "C:\\OLD\\";
  elsewhere.destDir = "C:\\LUMO\\BIN";
  const struct {
    const char* what;
    bool pathA;
    std::vector<unsigned> results;
    std::vector<std::string> temps;
    std::vector<int> answers;
    std::vector<std::string> leftovers;
  } cases[] = {
      {"older file, forced retry refused", false,
       {kSrcOld | kTempFile, kSharingViolation | kTempFile},
       {"VER1.TMP", "VER2.TMP"}, {plat::kIdYes},
       {"C:\\LUMO\\BIN\\VER1.TMP", "C:\\LUMO\\BIN\\VER2.TMP"}},
      {"copy elsewhere, forced retry refused", true,
       {kSrcOld | kTempFile, kAccessViolation | kTempFile, 0},
       {"VER1.TMP", "VER2.TMP"}, {plat::kIdYes, plat::kIdYes},
       {"C:\\LUMO\\BIN\\VER1.TMP", "C:\\LUMO\\BIN\\VER2.TMP"}},
      {"copy elsewhere, its overwrite refused", true,
       {0, kSharingViolation | kTempFile}, {"", "VER3.TMP"}, {plat::kIdYes},
       {"C:\\OLD\\VER3.TMP"}},
  };
  for (const auto& c : cases) {
    Fresh();
    p.files.dirs.insert(fake::Fold("C:\\OLD"));
    if (c.pathA) p.version.findResults = {elsewhere};
    p.version.installResults.assign(c.results.begin(), c.results.end());
    p.version.tempFiles.assign(c.temps.begin(), c.temps.end());
    p.ui.answers.assign(c.answers.begin(), c.answers.end());
    EXPECT_EQ(InstallOne("LIB.DL_", c.pathA ? "VERSION" : ""), 1) << c.what;
    EXPECT_EQ(p.version.installCalls.size(), c.results.size()) << c.what;
    for (const std::string& leftover : c.leftovers) EXPECT_FALSE(p.files.has(leftover)) << c.what << " " << leftover;
  }
}

TEST_F(VersionedTest, StagedCopyAndRenameFailuresAreReportedNotInstalled) {
  // The line names what the system answered for the copy or rename that
  // failed; a full disk is told apart by that answer alone.
  const struct {
    const char* what;
    const char* stored;
    const char* options;
    const char* blocked;  // read-only: the staged copy over it fails
    const char* held;  // an earlier file of the target name, held open: the rename cannot replace it
    bool diskFillsAtCopy;  // the staged copy finds the disk full
    int result;
    const char* line;
    const char* left;  // what stays under the short or staging name
  } cases[] = {
      {"staged copy, access denied", "LONGFILENAME.TXT", "", "C:\\LUMO\\BIN\\LONGFILENAME.TXT", nullptr, false, 1,
       "file C:\\LUMO\\BIN\\LONGFILENAME.TXT access-denied (error 5: System error 5)", nullptr},
      {"staged copy, disk full", "LONGFILENAME.TXT", "", nullptr, nullptr, true, 0,
       "file C:\\LUMO\\BIN\\LONGFILENAME.TXT disk-full (error 112: System error 112)", nullptr},
      {"rename", "LONGNA~1.HTM", "N\"LongName.htm\"", nullptr, "C:\\LUMO\\BIN\\LongName.HTM", false, 1,
       "file C:\\LUMO\\BIN\\LONGNA_1.HTM access-denied (error 32: System error 32)", "C:\\LUMO\\BIN\\LONGNA_1.HTM"},
  };
  for (const auto& c : cases) {
    Fresh();
    core::OpenRunLog("C:\\run.log");
    if (c.blocked) {
      p.files.put(c.blocked, "old");
      p.files.readOnly.insert(fake::Fold(c.blocked));
    }
    if (c.held) {
      p.files.put(c.held, "old");
      p.files.inUse.insert(fake::Fold(c.held));
    }
    if (c.diskFillsAtCopy) {
      // Full once the library has placed the staging file.
      std::string staging = fake::Fold(std::string("C:\\LUMO\\BIN\\") + engine::kStagingName);
      p.files.onPathOp = [&, staging](fake::FakeFiles::PathOp op, const std::string& path) {
        if (op == fake::FakeFiles::PathOp::Create && path == staging) p.files.writeLimit = 3;
      };
    }
    EXPECT_EQ(InstallOne(c.stored, c.options), c.result) << c.what;
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"#1070"}) << c.what;
    EXPECT_EQ(FileLines(), std::vector<std::string>{c.line}) << c.what;
    EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\tempdest.des")) << c.what;
    for (const char* kept : {c.blocked, c.held}) {
      if (kept) {
        EXPECT_EQ(p.files.get(kept), "old") << c.what;
      }
    }
    if (c.left) {
      EXPECT_EQ(p.files.get(c.left), "content") << c.what;
    }
  }
}

TEST_F(VersionedTest, RenameReplacesTheFileOfAnEarlierInstallation) {
  core::OpenRunLog("C:\\run.log");
  p.files.put("C:\\LUMO\\HTML\\LongName.HTM", "old");
  p.files.readOnly.insert(fake::Fold("C:\\LUMO\\HTML\\LongName.HTM"));
  EXPECT_EQ(InstallOne("LONGNA~1.HTM", "N\"LongName.htm\"", "HTML"), 1);
  EXPECT_EQ(p.files.get("C:\\LUMO\\HTML\\LongName.HTM"), "content");
  EXPECT_FALSE(p.files.has("C:\\LUMO\\HTML\\LONGNA_1.HTM"));
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(FileLines(), std::vector<std::string>{"file C:\\LUMO\\HTML\\LongName.HTM installed"});

  // A compressed entry with a long target name is renamed from the name it
  // was expanded to.
  Fresh();
  EXPECT_EQ(InstallOne("LONGNA~1.DL_", "N\"LongName.dll\""), 1);
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\LongName.DLL"), "content");
  EXPECT_FALSE(p.files.has("C:\\LUMO\\BIN\\LONGNA_1.DLL"));
}

}  // namespace
