// New private files are placed by the engine itself, without the version
// library's calls. Each case runs twice on a model of the library, once
// with the engine allowed to place new files itself and once with every
// file going through the library, and both runs must leave the same files,
// attributes, log lines, shared-DLL records and messages.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/run_log.h"
#include "core/text_rules.h"
#include "engine/component_installer.h"
#include "engine_fixture.h"
#include "support/compressed_writer.h"

using namespace enginetest;
using engine::InstallComponent;

namespace {

// A compressed file's header that promises nothing.
const std::string kSzdd = testsupport::CompressedHeader(0);

struct Outcome {
  int result = -1;
  std::map<std::string, std::string> files;
  std::set<std::string> readOnly;
  std::string uninstallLog, runLog;
  std::vector<std::string> boxes;
  std::map<std::string, std::string> sharedDlls;
  std::size_t libraryCalls = 0;
};

struct Entry {
  const char* line;  // the copy line without P and L: "copy FOO.TXT BIN VERSION"
  std::string content;
  std::size_t missing = 0;  // bytes the L field claims beyond the content (a cut entry)
};

struct Case {
  const char* what;
  std::vector<Entry> entries;
  std::function<void(fake::FakePlatform&)> arrange;
  std::vector<int> answers;
  std::size_t directLibraryCalls;  // installFile calls when direct placement is allowed
  bool killSafe = true;
  const char* logged = nullptr;  // a line both runs must log
};

class DirectTest : public EngineTest {
 protected:
  Outcome Run(const Case& c, bool direct) {
    Fresh();
    p.version.model = true;
    p.version.modelAllowsDirect = direct;
    p.files.dirs.insert(fake::Fold("C:\\LUMO\\BIN"));
    p.files.dirs.insert(fake::Fold("C:\\LUMO\\HTML"));
    if (c.arrange) c.arrange(p);
    p.ui.answers.assign(c.answers.begin(), c.answers.end());
    core::OpenRunLog("C:\\run.log");

    DataFile d;
    std::string script = "md BIN\r\n";
    for (const Entry& e : c.entries) {
      std::string line = e.line;
      std::string stored = line.substr(5, line.find(' ', 5) - 5);
      long at = d.Add(stored, e.content);
      script += line + " P" + std::to_string(at) + " L" + std::to_string(e.content.size() + e.missing) + "\r\n";
    }
    Component("one", script, d.bytes);

    // At every instant the process could be killed, a new file under the
    // destination is either one of the engine's scratch files or named by
    // a "copy" line already on disk. (The library's way leaves a file
    // under its short name until it is renamed to its target name, and so
    // does the direct way when an earlier file holds the target name.)
    std::set<std::string> before;
    for (const auto& [path, content] : p.files.files) before.insert(path);
    p.files.onChange = [this, &c, &before, direct] {
      if (!direct || !c.killSafe) return;
      std::string log = core::LowerAnsi(p.files.get("C:\\LUMO\\uninst.ins"));
      for (const auto& [path, content] : p.files.files) {
        if (path.rfind("c:\\lumo\\", 0) != 0 || before.count(path)) continue;
        std::string name = path.substr(path.find_last_of('\\') + 1);
        if (name == "uninst.ins" || name == "tempfile.tmp" || name == "tempdest.des" || name == "test.tmp" ||
            name == "ver1.tmp" || name.find('.') == std::string::npos)
          continue;
        if (log.find("copy " + path + "\n") == std::string::npos)
          ADD_FAILURE() << c.what << (direct ? " (direct)" : "") << ": " << path << " before its line";
      }
    };
    Outcome o;
    o.result = InstallComponent(session, "one");
    p.files.onChange = nullptr;
    core::CloseRunLog();

    for (const auto& [path, content] : p.files.files)
      if (path != "c:\\run.log") o.files[path] = content;
    o.readOnly = p.files.readOnly;
    o.uninstallLog = UninstallLog();
    o.runLog = p.files.get("C:\\run.log");
    o.boxes = BoxTexts();
    for (int i = 0; i < 8; ++i) o.sharedDlls["Shared" + std::to_string(i)] = Lumo("Shared Dlls", "Shared" + std::to_string(i));
    o.libraryCalls = p.version.installCalls.size();
    return o;
  }
};

TEST_F(DirectTest, NewFilesPlacedDirectlyEndAsTheLibraryLeavesThem) {
  auto put = [](const char* path, std::string content, bool readOnly = false) {
    return [=](fake::FakePlatform& m) {
      m.files.put(path, content);
      if (readOnly) m.files.readOnly.insert(fake::Fold(path));
    };
  };
  const Case cases[] = {
      {"new file", {{"copy FOO.TXT BIN 40", "content"}}, nullptr, {}, 0},
      {"empty file", {{"copy EMPTY.TXT BIN", ""}}, nullptr, {}, 0},
      {"long name", {{"copy LONGFILENAME.TXT BIN", "long"}}, nullptr, {}, 0},
      {"N rename", {{"copy LONGNA~1.HTM HTML N\"LongName.htm\"", "<html>"}}, nullptr, {}, 0},
      {"N rename over an earlier file", {{"copy LONGNA~1.HTM HTML N\"LongName.htm\"", "<html>"}},
       put("C:\\LUMO\\HTML\\LongName.HTM", "old", true), {}, 0, false},
      {"existing newer, kept", {{"copy LIB.DLL BIN VERSION", "v3:new"}}, put("C:\\LUMO\\BIN\\LIB.DLL", "v5:old"),
       {plat::kIdNo}, 1},
      {"existing newer, overwritten", {{"copy LIB.DLL BIN VERSION", "v3:new"}},
       put("C:\\LUMO\\BIN\\LIB.DLL", "v5:old"), {plat::kIdYes}, 2},
      {"existing older", {{"copy LIB.DLL BIN VERSION", "v5:new"}}, put("C:\\LUMO\\BIN\\LIB.DLL", "v3:old"), {}, 1},
      {"read-only", {{"copy FOO.TXT BIN", "content"}}, put("C:\\LUMO\\BIN\\FOO.TXT", "old", true), {}, 1, true,
       "file C:\\LUMO\\BIN\\FOO.TXT access-denied"},
      {"held open", {{"copy FOO.TXT BIN", "content"}},
       [](fake::FakePlatform& m) {
         m.files.put("C:\\LUMO\\BIN\\FOO.TXT", "old");
         m.files.inUse.insert(fake::Fold("C:\\LUMO\\BIN\\FOO.TXT"));
       },
       {plat::kIdCancel}, 1, true, "file C:\\LUMO\\BIN\\FOO.TXT access-denied"},
      {"copy in the system directory", {{"copy SYS.DLL BIN VERSION", "v2:new"}},
       put("C:\\WINDOWS\\system32\\Sys.dll", "v1:old"), {plat::kIdNo}, 1},
      {"copy in the Windows directory", {{"copy WIN.TXT BIN", "new"}}, put("C:\\WINDOWS\\win.txt", "old"), {}, 1},
      {"put in the system directory earlier in the run",
       {{"copy TWICE.DLL BIN WINSYS", "v1:a"}, {"copy TWICE.DLL BIN VERSION", "v1:b"}}, nullptr,
       {plat::kIdNo}, 2},
      {"the same name twice in a directory", {{"copy DUP.TXT BIN", "v1:a"}, {"copy DUP.TXT BIN VERSION", "v2:b"}},
       nullptr, {}, 1},
      {"a name an earlier file of the run is renamed to",
       {{"copy LONGNA~1.HTM HTML N\"LongName.htm\"", "a"}, {"copy LONGNAME.HTM HTML", "b"}}, nullptr, {}, 1},
      {"compressed", {{"copy PACKED.DL_ BIN", testsupport::Compress("expanded, expanded, expanded")}}, nullptr, {}, 0},
      {"compressed, long target name",
       {{"copy LONGNA~1.HT_ HTML N\"LongName.htm\"", testsupport::Compress(std::string(5000, 'h'))}}, nullptr, {}, 0},
      {"compressed entries in a row, then a plain one",
       {{"copy ONE.DL_ BIN", testsupport::Compress(std::string(3000, 'o') + "ne")},
        {"copy TWO.EX_ BIN", testsupport::Compress("two two two two two")},
        {"copy THREE.TXT BIN", "three"}},
       nullptr, {}, 0},
      {"compressed, the file there", {{"copy PACKED.DL_ BIN", testsupport::Compress("v2:new")}},
       put("C:\\LUMO\\BIN\\PACKED.DLL", "v1:old"), {}, 1},
      {"compressed, cut", {{"copy PACKED.DL_ BIN", testsupport::Compress("expanded, expanded").substr(0, 20)}},
       nullptr, {}, 1},
      {"compressed, promising more", {{"copy PACKED.DL_ BIN", kSzdd + "\x01x"}}, nullptr, {}, 1},
      {"compressed, another method", {{"copy PACKED.DL_ BIN", "SZDD\x88\xF0\x27\x33" "B" + std::string(5, '\0') + "\x01x"}},
       nullptr, {}, 1},
      {"shared", {{"copy SH.DLL BIN SHARED", "shared"}}, nullptr, {}, 1},
      {"16-bit only", {{"copy OLD.TXT BIN V16ONLY", "old"}}, nullptr, {}, 0},
      {"disk full", {{"copy A.TXT BIN", "ab"}, {"copy BIG.TXT BIN", "0123456789"}, {"copy C.TXT BIN", "c"}},
       [](fake::FakePlatform& m) { m.files.writeLimit = 4; }, {}, 0, true,
       "file C:\\LUMO\\BIN\\BIG.TXT disk-full (error 112: System error 112)"},
      {"disk full, seen at the flush",
       {{"copy A.TXT BIN", "ab"}, {"copy BIG.TXT BIN", "0123456789"}, {"copy C.TXT BIN", "c"}},
       [](fake::FakePlatform& m) {
         m.files.writeLimit = 4;
         m.files.fullOnlyAtFlush = true;
       },
       {}, 0, true, "component one 0"},
      {"access denied", {{"copy FOO.TXT LOCKED", "content"}, {"copy NEXT.TXT BIN", "next"}},
       [](fake::FakePlatform& m) {
         m.files.dirs.insert(fake::Fold("C:\\LUMO\\LOCKED"));
         m.files.unwritable.insert(fake::Fold("C:\\LUMO\\LOCKED"));
       },
       {}, 1},
      {"entry cut short", {{"copy FOO.TXT BIN", "content"}, {"copy CUT.TXT BIN", "cut", 100}}, nullptr, {}, 0},
  };
  for (const Case& c : cases) {
    Outcome full = Run(c, false);
    Outcome direct = Run(c, true);
    EXPECT_EQ(direct.result, full.result) << c.what;
    EXPECT_EQ(direct.files, full.files) << c.what;
    EXPECT_EQ(direct.readOnly, full.readOnly) << c.what;
    EXPECT_EQ(direct.uninstallLog, full.uninstallLog) << c.what;
    EXPECT_EQ(direct.runLog, full.runLog) << c.what;
    EXPECT_EQ(direct.boxes, full.boxes) << c.what;
    EXPECT_EQ(direct.sharedDlls, full.sharedDlls) << c.what;
    EXPECT_EQ(direct.libraryCalls, c.directLibraryCalls) << c.what;
    if (c.logged) {
      EXPECT_NE(full.runLog.find(std::string(c.logged) + "\r\n"), std::string::npos) << c.what;
    }
  }
}

// An entry that ends under its target name says so in the run log, placed
// there at once or renamed; one that stays under its install name (its
// rename refused) does not.
TEST_F(DirectTest, TheRunLogShowsEveryTargetName) {
  const Case named = {"N rename", {{"copy LONGNA~1.HTM HTML N\"LongName.htm\"", "<html>"}}, nullptr, {}, 0};
  const std::string rename = "rename C:\\LUMO\\HTML\\LONGNA_1.HTM -> C:\\LUMO\\HTML\\LongName.HTM";
  const std::string file = "file C:\\LUMO\\HTML\\LongName.HTM installed";
  for (bool direct : {false, true}) {
    Outcome o = Run(named, direct);
    ASSERT_NE(o.runLog.find(rename), std::string::npos) << direct << "\n" << o.runLog;
    EXPECT_LT(o.runLog.find(rename), o.runLog.find(file)) << direct << "\n" << o.runLog;
  }
  Case kept = named;
  kept.arrange = [](fake::FakePlatform& m) { m.files.inUse.insert(fake::Fold("C:\\LUMO\\HTML\\LONGNA_1.HTM")); };
  Outcome o = Run(kept, false);
  EXPECT_EQ(o.runLog.find("rename "), std::string::npos) << o.runLog;
  EXPECT_NE(o.runLog.find("file C:\\LUMO\\HTML\\LONGNA_1.HTM access-denied"), std::string::npos) << o.runLog;
}

}  // namespace
