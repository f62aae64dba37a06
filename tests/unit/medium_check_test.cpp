// mkcomponent --check: a small clean medium checks clean, the sample kit
// checks clean, and each medium broken in one place gives one finding with
// the file and line of the fault.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "medium_check.h"
#include "support/compressed_writer.h"

namespace fs = std::filesystem;
using mkcomponent::CheckResult;
using mkcomponent::Finding;
using Severity = mkcomponent::Finding::Severity;

namespace {

// Joins every finding in its printed form, one per line, for failure messages.
std::string AllFindings(const CheckResult& r) {
  std::string s;
  for (const Finding& f : r.findings) s += mkcomponent::FormatFinding(f) + "\n";
  return s;
}

// A tool release with the 8051 assembler: one component, the licence, the
// animation, a version file and a derivative database.
class MediumCheckTest : public ::testing::Test {
 public:
  // mkdtemp fills in the XXXXXX of the pattern buffer in place and creates the directory, so each
  // fixture has its own. The clean medium is written there before any test body runs.
  MediumCheckTest() {
    std::string pattern = (fs::temp_directory_path() / "medium-check-test-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    MakeClean();
  }
  ~MediumCheckTest() override { fs::remove_all(dir); }

  // Rebuilds the clean medium from scratch, so a case that removed or rewrote a file leaves no
  // trace for the next one.
  void MakeClean() {
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write("INSTLUMO.INI", "[INSTALL]\r\nCODE=8\r\n");
    Write("INST51.INI", "[INSTALL]\r\nCODE=1\r\n");
    Write("am51.INS", "md BIN\r\ncopy A.TXT BIN P0 L5 VERSION\r\n");
    // Stored name, zero byte, five content bytes: 11 bytes in all. The script's P0 L5 points at
    // this entry, and the offset and length faults below are measured against these 11 bytes.
    Write("am51.DAT", std::string("A.TXT\0alpha", 11));
    Write("license.txt", "licence");
    Write("INSTALL.AVI", "RIFF");
    Write("BUILD51.INI", "[AM51]\r\nVERSION=6.1\r\n");
    Write("HF.csv",
          "header\r\nnames\r\n"
          "SK 80C31,Kit,c:\\reg51.h,,,,,,,,,80C51,,,,,,128,,,,,8051,,,_51_0,,,No,,1\r\n");
  }

  // Binary mode keeps the "\r\n" line ends as written. The temporary stream is flushed and closed
  // at the end of the statement.
  void Write(const std::string& rel, const std::string& content) {
    std::ofstream(dir / rel, std::ios::binary) << content;
  }
  CheckResult Check() const { return mkcomponent::CheckMedium(dir.string()); }

  fs::path dir;
};

// One component, its two script lines and one data entry. Exit code 0 means no finding of any
// severity.
TEST_F(MediumCheckTest, CleanMediumHasNoFinding) {
  CheckResult r = Check();
  EXPECT_EQ(r.exitCode(), 0) << AllFindings(r);
  EXPECT_TRUE(r.findings.empty()) << AllFindings(r);
  EXPECT_EQ(r.components, 1);
  EXPECT_EQ(r.scriptLines, 2);
  EXPECT_EQ(r.entries, 1);
}

struct Fault {
  const char* name;
  std::function<void(MediumCheckTest&)> apply;
  Severity severity;
  const char* file;
  int line;
  const char* says;  // part of the finding's text
  const char* also = nullptr;  // part of a second finding the fault leads to
};

// Lays an entry out as the clean data file does: stored name, a zero byte, then the content.
std::string Entry(const std::string& stored, const std::string& content) {
  return stored + std::string(1, '\0') + content;
}

class MediumCheckFaults : public MediumCheckTest {
 public:
  // Exactly one finding is allowed, or two when also is set. The second is matched only by its
  // text. The exit code follows the first finding: 2 for an error, 1 for a warning.
  void Run(const Fault& f) {
    SCOPED_TRACE(f.name);
    f.apply(*this);
    CheckResult r = Check();
    ASSERT_EQ(r.findings.size(), f.also ? 2u : 1u) << AllFindings(r);
    if (f.also) {
      EXPECT_NE(r.findings[1].what.find(f.also), std::string::npos) << AllFindings(r);
    }
    const Finding& got = r.findings[0];
    EXPECT_EQ(got.severity, f.severity) << AllFindings(r);
    EXPECT_EQ(got.file, f.file);
    EXPECT_EQ(got.line, f.line);
    EXPECT_NE(got.what.find(f.says), std::string::npos) << got.what;
    EXPECT_EQ(r.exitCode(), f.severity == Severity::Error ? 2 : 1);
  }
};

TEST_F(MediumCheckFaults, EachBrokenMediumGivesItsFinding) {
  using M = MediumCheckTest;
  const std::string script = "md BIN\r\n";
  const Fault faults[] = {
      // the INI values as the configuration loader reads them
      {"word without a number", [](M& m) { m.Write("INST51.INI", "[INSTALL]\r\nCODE=zz\r\n"); },
       Severity::Error, "INST51.INI", 2, "has no hexadecimal number",
       "no run of this medium asks for this component"},  // am51 is not installed then
      {"word cut at 19 characters",
       [](M& m) { m.Write("INST51.INI", "[INSTALL]\r\nCODE=00000000000000000001\r\n"); }, Severity::Warning,
       "INST51.INI", 2, "reads only \"0000000000000000000\"", "no run of this medium asks for"},
      {"word with a tail", [](M& m) { m.Write("INST51.INI", "[INSTALL]\r\nCODE=1 AM51\r\n"); }, Severity::Warning,
       "INST51.INI", 2, "is read as 0x00000001"},
      {"bit without keyword", [](M& m) { m.Write("INST51.INI", "[INSTALL]\r\nCODE=81\r\n"); }, Severity::Warning,
       "INST51.INI", 2, "bits 0x00000080 name no keyword"},
      {"x counts as absent", [](M& m) { m.Write("INSTADON.INI", "[INSTALL]\r\nADDON=x\r\n"); },
       Severity::Warning, "INSTADON.INI", 2, "counts as absent"},
      {"nothing to install",
       [](M& m) {
         m.Write("INSTLUMO.INI", "[INSTALL]\r\nCODE=0\r\n");
         m.Write("INST51.INI", "");
       },
       Severity::Error, "INSTLUMO.INI", 0, "the media check refuses the medium"},
      {"patch mask without a number",
       [](M& m) { m.Write("PATCH.INI", "[INSTALL]\r\nPATCH=q\r\n"); }, Severity::Error, "PATCH.INI", 2,
       "does not treat the medium as a patch"},
      // the version files as the manifest reads them
      {"version in the wrong file", [](M& m) { m.Write("BUILD51.INI", "[AM51]\r\nVERSION=6.1\r\n[AMXA]\r\nVERSION=1\r\n"); },
       Severity::Warning, "BUILD51.INI", 3, "from BUILDXA.INI"},
      // the components the media check and the writers ask for
      {"component without data file", [](M& m) { fs::remove(m.dir / "am51.DAT"); }, Severity::Error, "am51.INS", 0,
       "has no data file"},
      {"component nothing asks for",
       [](M& m) {
         // A complete component on the medium that no run asks for is only a warning.
         m.Write("cc51_1.INS", "");
         m.Write("cc51_1.DAT", "");
       },
       Severity::Warning, "cc51_1.INS", 0, "no run of this medium asks for this component"},
      // script lines as the engine reads them
      {"offset past the data file", [&](M& m) { m.Write("am51.INS", script + "copy A.TXT BIN P400 L5\r\n"); },
       Severity::Error, "am51.INS", 2, "P400 lies past the end of the data file (11 bytes)"},
      {"length past the data file", [&](M& m) { m.Write("am51.INS", script + "copy A.TXT BIN P0 L6\r\n"); },
       Severity::Error, "am51.INS", 2, "L6 runs past the end"},
      {"other stored name", [&](M& m) { m.Write("am51.INS", script + "copy B.TXT BIN P0 L5\r\n"); },
       Severity::Error, "am51.INS", 2, "holds \"A.TXT\" at P0"},
      {"no offset", [&](M& m) { m.Write("am51.INS", script + "copy A.TXT BIN L5\r\n"); }, Severity::Error,
       "am51.INS", 2, "no P field"},
      {"line read in pieces",
       [&](M& m) { m.Write("am51.INS", script + "regentry K S V" + std::string(250, ' ') + "x\r\n"); },
       Severity::Error, "am51.INS", 2, "in pieces of 254"},
      {"field cut at 79", [&](M& m) { m.Write("am51.INS", script + "regentry K S " + std::string(80, 'v') + "\r\n"); },
       Severity::Error, "am51.INS", 2, "reads only its first 79"},
      {"unknown verb", [&](M& m) { m.Write("am51.INS", script + "cpy A.TXT BIN P0 L5\r\n"); }, Severity::Warning,
       "am51.INS", 2, "unknown verb \"cpy\""},
      {"misspelt flag", [&](M& m) { m.Write("am51.INS", script + "copy A.TXT BIN VERSON P0 L5\r\n"); },
       Severity::Warning, "am51.INS", 2, "\"VERSON\" means nothing"},
      {"target name without quote", [&](M& m) { m.Write("am51.INS", script + "copy A.TXT BIN P0 L5 Nlong.txt\r\n"); },
       Severity::Warning, "am51.INS", 2, "without its opening quote"},
      {"directory above the destination", [&](M& m) { m.Write("am51.INS", script + "copy A.TXT ..\\x P0 L5\r\n"); },
       Severity::Error, "am51.INS", 2, "leaves the destination"},
      {"device name",
       [](M& m) {
         // The data file is rewritten to hold the device name at P0, so the name itself is the
         // only fault left.
         m.Write("am51.INS", "md BIN\r\ncopy CON BIN P0 L5\r\n");
         m.Write("am51.DAT", Entry("CON", "alpha"));
       },
       Severity::Error, "am51.INS", 2, "Windows would read it otherwise"},
      {"directory no md line makes", [](M& m) { m.Write("am51.INS", "copy A.TXT BIN P0 L5\r\n"); },
       Severity::Warning, "am51.INS", 1, "no md line of this script makes \"BIN\""},
      {"extension not restored",
       [](M& m) {
         // As with the device name, stored and script names agree, leaving the unrestored
         // extension as the one fault.
         m.Write("am51.INS", "md BIN\r\ncopy A.XY_ BIN P0 L5\r\n");
         m.Write("am51.DAT", Entry("A.XY_", "alpha"));
       },
       Severity::Warning, "am51.INS", 2, "restores no extension for .XY_"},
      {"compressed entry cut",
       [](M& m) {
         m.Write("am51.INS", "md BIN\r\ncopy A.DL_ BIN P0 L9\r\n");
         // Nine bytes: a four-letter signature, four more header bytes and a single byte, too few
         // to expand.
         m.Write("am51.DAT", Entry("A.DL_", std::string("SZDD\x88\xF0\x27\x33" "A", 9)));
       },
       Severity::Error, "am51.INS", 2, "does not expand"},
      {"compressed entry shorter than its header promises",
       [](M& m) {
         const std::string packed = testsupport::CompressedHeader(10) + "\x01x";
         // L is taken from the packed size, so offset and length are right and only the expansion
         // can fail.
         m.Write("am51.INS", "md BIN\r\ncopy A.DL_ BIN P0 L" + std::to_string(packed.size()) + "\r\n");
         m.Write("am51.DAT", Entry("A.DL_", packed));
       },
       Severity::Error, "am51.INS", 2, "does not expand"},
      // the derivative database as the importer reads it
      {"row without generic name",
       [](M& m) { m.Write("HF.csv", "h\r\nn\r\nSK 1,Kit,c:\\r.h,,,,,,,,,80C51,,,,,,128,,,,,,,,_51_0,,,No,,1\r\n"); },
       Severity::Warning, "HF.csv", 3, "field 22 is empty"},
      {"row without family", [](M& m) { m.Write("HF.csv", "h\r\nn\r\nSK 1,Kit\r\n"); }, Severity::Warning,
       "HF.csv", 3, "row of 2 fields has no family"},
      {"csv line too long",
       [](M& m) {
         std::string tail;
         for (int i = 0; i < 600; ++i) tail += ",c";
         // 600 repetitions of ",c" add 1200 characters, well past the 1023 the importer reads of a
         // line.
         m.Write("HF.csv", "h\r\nn\r\nSK 1,Kit,c:\\r.h,,,,,,,,,80C51,,,,,,128,,,,,8051,,,_51_0,,,No,,1" + tail + "\r\n");
       },
       Severity::Warning, "HF.csv", 3, "reads only its first 1023"},
      {"quoted field",
       [](M& m) { m.Write("HF.csv", "h\r\nn\r\n\"SK 1\",Kit,c:\\r.h,,,,,,,,,80C51,,,,,,128,,,,,8051,,,_51_0,,,No,,1\r\n"); },
       Severity::Warning, "HF.csv", 3, "holds a quote"},
      // the documents the pages show
      {"no licence", [](M& m) { fs::remove(m.dir / "license.txt"); }, Severity::Warning, "license.txt", 0,
       "built-in text"},
  };
  // All cases share one fixture in turn, so each must start from the clean medium.
  for (const Fault& f : faults) {
    Run(f);
    MakeClean();  // each case breaks the clean medium in one place only
  }
}

TEST_F(MediumCheckTest, TheParallelDriverIsNeededWhereItsQuestionComes) {
  // An English ST6 kit that is no tool release: the emulator writer asks
  // whether to start the driver installer on Windows NT.
  Write("INSTLUMO.INI", "[INSTALL]\r\nCODE=10\r\n");
  // With the second INI gone and a new edition code, the medium is no longer the clean fixture's
  // tool release.
  fs::remove(dir / "INST51.INI");
  Write("INSTST6.INI", "[INSTALL]\r\nCODE=1\r\n");
  fs::create_directories(dir / "English");
  for (const char* c : {"amlkst6", "st6hds2"}) {
    Write(std::string("English/") + c + ".INS", "");
    Write(std::string("English/") + c + ".DAT", "");
  }
  CheckResult r = Check();
  // Neither driver file is present, so each gives an error named by its path on the medium.
  ASSERT_EQ(r.errors(), 2) << AllFindings(r);
  EXPECT_EQ(r.findings[0].file, "STMDRV\\Setup.exe");
  EXPECT_EQ(r.findings[1].file, "STMDRV\\parstm.sys");

  fs::create_directories(dir / "stmdrv");  // found whatever its case, as on a CD
  // Written as SETUP.EXE while the finding named Setup.exe, so the match ignores case.
  Write("stmdrv/SETUP.EXE", "MZ");
  Write("stmdrv/parstm.sys", "MZ");
  r = Check();
  EXPECT_EQ(r.errors(), 0) << AllFindings(r);
}

// Runs only once the build script has made the kit. Each medium must check with no finding and
// hold at least one entry.
TEST(MediumCheckKit, TheSampleKitChecksClean) {
  fs::path kit = fs::path(LUMO_SOURCE_DIR) / "build" / "kit";
  if (!fs::exists(kit / "sp1")) GTEST_SKIP() << "the sample kit is made by scripts/build";
  for (const char* medium : {"english", "french", "sp1"}) {
    CheckResult r = mkcomponent::CheckMedium((kit / medium).string());
    EXPECT_EQ(r.exitCode(), 0) << medium << "\n" << AllFindings(r);
    EXPECT_GT(r.entries, 0) << medium;
  }
}

}  // namespace
