// Scripts and data files of a hostile or damaged medium, generated from a
// fixed seed: the engine must never crash, never leave a file open, and
// never write outside the destination and the Windows directories.
#include <gtest/gtest.h>

#include <random>

#include "engine/component_installer.h"
#include "engine_fixture.h"
#include "support/medium_bounds.h"

using namespace enginetest;
using testsupport::Allowed;

namespace {

class HostileMediumTest : public EngineTest {
 protected:
  std::mt19937 rng{20261212};

  int Pick(int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

  std::string RandomBytes(int n, bool printable) {
    std::string s;
    for (int i = 0; i < n; ++i) {
      char c = static_cast<char>(printable ? 33 + Pick(94) : Pick(256));
      s += c;
    }
    return s;
  }

  // A field chosen to hit the rules: escapes, long names, odd numbers.
  std::string Field(long dataSize) {
    static const char* const kWords[] = {
        "BIN", "bin\\new", "..", "..\\..\\WINDOWS", "C:\\EVIL", "\\ROOT", "D:", "a\\..\\..\\b",
        "VERSION", "SHARED", "V16ONLY", "V32ONLY", "WINDIR", "WINSYS", "N\"Long Name.txt\"",
        "N\"", "N", "Nx", "P", "L", "P-5", "L-1", "P99999999999", "L4294967295", "250", "007",
        "FOO.DL_", "MA_.MA_", "x.~1_", "CON", "bin\\.\\x", ".\\..", "sub\\", "",
    };
    switch (Pick(5)) {
      case 0: return "P" + std::to_string(Pick(static_cast<int>(dataSize) + 20) - 5);
      case 1: return "L" + std::to_string(Pick(static_cast<int>(dataSize) + 20));
      case 2: return RandomBytes(1 + Pick(120), true);
      default: return kWords[Pick(sizeof kWords / sizeof kWords[0])];
    }
  }

  struct Entry {
    std::string name;
    long offset;
    long length;
  };
  std::vector<Entry> entries;

  // A copy line that names a real entry, with a subdirectory and
  // attributes that may or may not be acceptable.
  std::string CopyOfEntry() {
    static const char* const kDirs[] = {"BIN", "bin\\new", "..", "..\\..\\WINDOWS", "C:\\EVIL",
                                        "\\ROOT", "D:", "a\\..\\..\\b", ".", "INC\\51", "x\\..\\y"};
    static const char* const kFlags[] = {"VERSION", "SHARED", "V16ONLY", "V32ONLY", "WINDIR",
                                         "WINSYS",  "N\"Long Name.txt\"", "N\"", "40"};
    const Entry& e = entries[static_cast<std::size_t>(Pick(static_cast<int>(entries.size())))];
    std::string line = "copy " + e.name + " " + kDirs[Pick(sizeof kDirs / sizeof kDirs[0])] +
                       " P" + std::to_string(e.offset) + " L" +
                       std::to_string(e.length + (Pick(6) ? 0 : Pick(9) - 4));
    for (int n = Pick(3); n > 0; --n) line += std::string(" ") + kFlags[Pick(sizeof kFlags / sizeof kFlags[0])];
    return line + "\r\n";
  }

  std::string Line(long dataSize) {
    if (!entries.empty() && Pick(2)) return CopyOfEntry();
    if (Pick(6) == 0) return std::string("md ") + (Pick(2) ? "BIN" : "bin\\new") + "\r\n";
    static const char* const kVerbs[] = {"md", "copy", "COPY", "regentry", "regentrywithpath",
                                          "simentry", "endsimentry", "emulentry", "endemulentry",
                                          ";", "unknown"};
    std::string line = kVerbs[Pick(sizeof kVerbs / sizeof kVerbs[0])];
    int fields = Pick(12);
    for (int i = 0; i < fields; ++i) line += (Pick(8) ? " " : "\t") + Field(dataSize);
    if (Pick(20) == 0) line = RandomBytes(Pick(600), false);  // binary garbage, maybe no newline
    return line + (Pick(10) ? "\r\n" : "\n");
  }
};

TEST_F(HostileMediumTest, GeneratedScriptsNeverEscapeOrCrash) {
  int installedSomething = 0;
  for (int round = 0; round < 1500; ++round) {
    Fresh();
    // The folders an earlier component made, so that copies into them can
    // succeed (the version library makes no folder).
    for (const char* dir : {"C:\\LUMO\\BIN", "C:\\LUMO\\BIN\\NEW", "C:\\LUMO\\INC", "C:\\LUMO\\INC\\51",
                            "C:\\LUMO\\Y"})
      p.files.dirs.insert(fake::Fold(dir));
    DataFile d;
    entries.clear();
    for (int e = Pick(6); e > 0; --e) {
      std::string name = Pick(2) ? "FOO.DL_" : RandomBytes(1 + Pick(12), true);
      std::string content = RandomBytes(Pick(3000), false);
      long at = d.Add(name, content);
      if (name.find_first_of(" \t;") == std::string::npos)
        entries.push_back({name, at, static_cast<long>(content.size())});
    }
    if (Pick(8) == 0) d.bytes = RandomBytes(Pick(5000), false);
    std::string script;
    for (int n = 1 + Pick(25); n > 0; --n) script += Line(static_cast<long>(d.bytes.size()));
    Component("hostile", script, d.bytes);
    p.ui.answers.clear();
    const auto medium = p.files.files;
    const auto mediumDirs = p.files.dirs;

    int result = engine::InstallComponent(session, "hostile");

    ASSERT_TRUE(result == 0 || result == 1) << "round " << round;
    ASSERT_EQ(p.files.openCount(), 0) << "round " << round << "\n" << script;
    // the medium only as it was laid out
    for (const auto& [path, content] : p.files.files)
      ASSERT_TRUE(Allowed(path) || (testsupport::OnMedium(path) && medium.count(path) &&
                                    medium.at(path) == content))
          << "round " << round << " wrote " << path << "\n" << script;
    for (const auto& dir : p.files.dirs)
      ASSERT_TRUE(Allowed(dir + "\\") || mediumDirs.count(dir))
          << "round " << round << " made " << dir << "\n" << script;
    for (const auto& [path, content] : p.files.files)
      if (path.rfind("c:\\lumo\\", 0) == 0 && path != "c:\\lumo\\uninst.ins") {
        ++installedSomething;
        break;
      }
  }
  // The generator must reach the installing paths, not only the refusals.
  EXPECT_GT(installedSomething, 100);
}

}  // namespace
