// -VERIFY: the installation's uninstall log against the medium's entries.
#include <gtest/gtest.h>

#include "core/run_log.h"
#include "engine/component_installer.h"
#include "engine/uninstall_log.h"
#include "engine/verification.h"
#include "engine_fixture.h"
#include "support/compressed_writer.h"

using namespace enginetest;

namespace {

class VerificationTest : public EngineTest {
 protected:
  // Two components installed as a run installs them, then the log closed.
  void Install() {
    DataFile d;
    long a = d.Add("A.TXT", "alpha");
    long b = d.Add("B.TXT", "beta");
    long longName = d.Add("LONGNA~1.HTM", "<html/>");
    // Compressed, expanded on the way; and one that promises more than it
    // holds, which only the platform's expansion reads (its way).
    const std::string zipped = testsupport::Compress("zzzzz");
    long packed = d.Add("Z.DL_", zipped);
    const std::string cut = testsupport::CompressedHeader(5) + "\x01y";
    long cutAt = d.Add("Y.DL_", cut);
    Component("one",
              "md BIN\r\n"
              "copy A.TXT BIN P" + std::to_string(a) + " L5\r\n"
              "copy B.TXT BIN P" + std::to_string(b) + " L4\r\n"
              "copy B.TXT BIN P" + std::to_string(b) + " L4 V16ONLY\r\n",
              d.bytes);
    Component("two",
              "md HTML\r\n"
              "copy LONGNA~1.HTM HTML P" + std::to_string(longName) + " L7 N\"LongName.htm\"\r\n"
              "copy Z.DL_ HTML P" + std::to_string(packed) + " L" + std::to_string(zipped.size()) + "\r\n"
              "copy Y.DL_ HTML P" + std::to_string(cutAt) + " L" + std::to_string(cut.size()) + "\r\n",
              d.bytes);
    p.version.model = true;
    ASSERT_EQ(engine::InstallComponent(session, "one"), 1);
    ASSERT_EQ(engine::InstallComponent(session, "two"), 1);
    // What the finish phase adds: a release document, the IDE's desktop file
    // that does not exist yet.
    engine::AppendUninstallLine("copy", "C:\\LUMO\\readme.txt");
    engine::AppendUninstallLine("copy", "C:\\LUMO\\BIN\\Pavo32.dsk");
    p.files.put("C:\\LUMO\\readme.txt", "read me");
    engine::CloseUninstallLog();
    core::OpenRunLog("C:\\verify.log");
  }
  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    std::string log = p.files.get("C:\\verify.log");
    for (std::size_t at = 0, end; (end = log.find('\n', at)) != std::string::npos; at = end + 1) {
      std::string line = log.substr(at, end - at);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(VerificationTest, WholeThenMissingAndChanged) {
  Install();
  std::string before = UninstallLog();
  engine::VerifyCounts counts;
  ASSERT_TRUE(engine::VerifyInstallation(true, counts));
  EXPECT_TRUE(counts.whole());
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "verify ok C:\\LUMO\\BIN\\A.TXT",
                         "verify ok C:\\LUMO\\BIN\\B.TXT",
                         "verify ok C:\\LUMO\\HTML\\LongName.HTM",  // under its target name only
                         "verify ok C:\\LUMO\\HTML\\Z.DLL",
                         "verify unchecked C:\\LUMO\\HTML\\Y.DLL",
                         "verify extra C:\\LUMO\\readme.txt",
                         "verify 4 ok, 0 missing, 0 changed, 1 extra, 1 unchecked",
                     }));

  p.files.files.erase(fake::Fold("C:\\LUMO\\BIN\\A.TXT"));
  p.files.put("C:\\LUMO\\BIN\\B.TXT", "BETA");
  p.files.put("C:\\LUMO\\HTML\\Z.DLL", "zzzzy");  // the size it expands to, not its bytes
  core::OpenRunLog("C:\\verify.log");
  ASSERT_TRUE(engine::VerifyInstallation(true, counts));
  EXPECT_FALSE(counts.whole());
  EXPECT_EQ(counts.missing, 1);
  EXPECT_EQ(counts.changed, 2);
  EXPECT_EQ(Lines().back(), "verify 1 ok, 1 missing, 2 changed, 1 extra, 1 unchecked");
  EXPECT_EQ(Lines()[0], "verify missing C:\\LUMO\\BIN\\A.TXT");
  EXPECT_EQ(Lines()[1], "verify changed C:\\LUMO\\BIN\\B.TXT");
  // Nothing of the installation was written.
  EXPECT_EQ(UninstallLog(), before);
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\B.TXT"), "BETA");
  EXPECT_EQ(p.files.openCount(), 0);
}

TEST_F(VerificationTest, WithoutAnUninstallLogNothingIsCompared) {
  core::OpenRunLog("C:\\verify.log");
  engine::VerifyCounts counts;
  EXPECT_FALSE(engine::VerifyInstallation(true, counts));
  EXPECT_EQ(Lines(), std::vector<std::string>{"verify no uninstall log C:\\LUMO\\uninst.ins"});
}

}  // namespace
