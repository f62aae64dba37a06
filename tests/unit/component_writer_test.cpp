// mkcomponent against the engine: what it writes installs as the manifest
// says, whatever the setup would read otherwise is refused with the
// manifest line, and the read-back finds a data file that disagrees with
// its script.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "component_writer.h"
#include "engine/component_installer.h"
#include "engine_fixture.h"

using namespace enginetest;
namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& content) {
  std::ofstream(p, std::ios::binary) << content;
}

class MkComponentTest : public EngineTest {
 protected:
  MkComponentTest() {
    // mkdtemp fills in the trailing six X characters in place, so it needs the string's writable
    // buffer; each test gets a directory of its own.
    std::string pattern = (fs::temp_directory_path() / "mkcomponent-test-XXXXXX").string();
    dir = mkdtemp(pattern.data());
    // These are the two source files the manifests name; their lengths, 5 and 7 bytes, show up as
    // L5 and L7 in the expected copy lines.
    WriteAll(dir / "a.txt", "alpha");
    WriteAll(dir / "LongName.htm", "<html/>");
  }
  // Removes the whole directory, including out and the manifest, after every test.
  ~MkComponentTest() override { fs::remove_all(dir); }

  // Writes the manifest and runs the tool into dir/out.
  bool Make(const std::string& manifest, std::string& error) {
    WriteAll(dir / "manifest", manifest);
    // The base name "T" makes the outputs out/T.INS and out/T.DAT, the paths Out builds.
    return mkcomponent::MakeComponent((dir / "manifest").string(), (dir / "out").string(), "T", error);
  }
  fs::path Out(const char* ext) const { return dir / "out" / (std::string("T.") + ext); }

  fs::path dir;
};

TEST_F(MkComponentTest, WrittenMediumInstallsAsTheManifestSays) {
  std::string error;
  ASSERT_TRUE(Make("# the sample\n"
                   "md BIN\n"
                   "md html/pages\n"
                   "file a.txt BIN percent 40 V32ONLY\r\n"
                   "file LongName.htm html/pages as LONGNA~1.HTM name LongName.htm\n"
                   "regentrywithpath Path Tools BIN\\a.txt\n"
                   "simentry\n"
                   "regentry Name ignored MySim\n"
                   "endsimentry\n"
                   "raw ; a comment line\n",
                   error))
      << error;
  std::string script = ReadAll(Out("INS"));
  // a.txt is stored under the upper-case name A.TXT at offset P0 with length L5. The flag comes
  // before the percent value. Each line ends in CRLF, whichever ending the manifest line used.
  EXPECT_NE(script.find("copy A.TXT BIN V32ONLY P0 L5 40\r\n"), std::string::npos) << script;
  // Offset 11 follows from the first entry: the name A.TXT (5 bytes), its zero byte (1) and
  // "alpha" (5) give 5+1+5 = 11. The "name" keyword becomes the quoted N field.
  EXPECT_NE(script.find("copy LONGNA~1.HTM html/pages P11 L7 N\"LongName.htm\"\r\n"), std::string::npos) << script;

  // Hands the written script and data file to the fixture as component T.
  Component("T", script, ReadAll(Out("DAT")));
  EXPECT_EQ(engine::InstallComponent(session, "T"), 1);
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\A.TXT"), "alpha");
  // The manifest directory keeps its forward slash and is joined to the install root with a
  // backslash.
  EXPECT_EQ(p.files.get("C:\\LUMO\\html/pages\\LongName.HTM"), "<html/>");
  // BIN\a.txt from regentrywithpath comes back prefixed with the install root.
  EXPECT_EQ(Lumo("Tools", "Path"), "C:\\LUMO\\BIN\\a.txt");
  EXPECT_EQ(Lumo("Simulator0", "Name"), "MySim");
  EXPECT_TRUE(BoxTexts().empty());
}

// Every case must fail, report the manifest line it came from, and leave neither output file
// behind.
TEST_F(MkComponentTest, RefusesWhatTheSetupWouldReadOtherwiseWithTheManifestLine) {
  const struct {
    std::string manifest;
    // Matched as a substring of the returned error.
    const char* error;  // after "line N: "
  } cases[] = {
      // The setup splits directories at "/" too.
      {"md BIN\nmd a/../../x\n", "line 2: directory must stay below the destination"},
      {"file a.txt ..\\BIN\n", "line 1: directory must stay below the destination"},
      // Six flags push the L field past the tenth.
      {"md BIN\nfile a.txt BIN VERSION SHARED V16ONLY V32ONLY WINDIR WINSYS\n",
       "line 2: the copy line would have 11 fields"},
      {"file a.txt BIN VERSION VERSION VERSION VERSION percent 5 name x.txt\n",
       "line 1: the copy line would have 11 fields"},
      {"file a.txt winsys\n", "line 1: the setup would read the directory winsys as a flag"},
      {"file a.txt BIN as A;B.TXT\n", "line 1: stored name must be a plain file name"},
      {"file a.txt BIN as ..\n", "line 1: stored name must be a plain file name"},
      // Names Windows would read otherwise: a device, a trailing dot, a wildcard.
      {"file a.txt BIN as CON.TXT\n", "line 1: stored name must be a plain file name"},
      {"file a.txt BIN as A.TX.\n", "line 1: stored name must be a plain file name"},
      {"file a.txt BIN name Lo*ng.htm\n", "line 1: target name must be a plain file name"},
      {"file a.txt BIN name nul.htm\n", "line 1: target name must be a plain file name"},
      {"md COM1\n", "line 1: directory must stay below the destination"},
      {"file a.txt BIN.\n", "line 1: directory must stay below the destination"},
      {"file a.txt BIN\nraw copy A.TXT BIN P0 L5 N\"AUX.TXT\"\n", "line 2: a name or directory leaves the destination"},
      {"file a.txt BIN name " + std::string(77, 'n') + "\n", "line 1: target name must have 1 to 76 characters"},
      {"file a.txt BIN\nraw copy A.TXT BIN P1 L5\n", "line 2: the setup cannot extract A.TXT (P1 L5)"},
      {"file a.txt BIN\nraw copy A.TXT BIN P0 L6\n", "line 2: the setup cannot extract A.TXT (P0 L6)"},
      {"file a.txt BIN\nraw copy A.TXT BIN P-0 L5\n", "line 2: the setup cannot extract A.TXT (P-1 L5)"},
      {"raw md ..\\x\n", "line 1: a name or directory leaves the destination"},
      {"file a.txt BIN\nraw copy A.TXT BIN P0 L5 N\"..\\x\"\n", "line 2: a name or directory leaves the destination"},
      {"file a.txt BIN\nraw copy A.TXT BIN 1 2 3 4 5 6 P0 L5\n", "line 2: copy line with more than ten fields"},
      {"raw " + std::string(255, 'x') + "\n", "line 1: script line longer than 254 characters"},
  };
  // Worked count for the first 11-field case: copy, A.TXT and BIN are 3 fields, the six flags make
  // 9, and P and L make 11.
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Make(c.manifest, error)) << c.manifest;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.manifest << "\n" << error;
    // A refusal writes nothing, not even a partial script.
    EXPECT_FALSE(fs::exists(Out("INS")) || fs::exists(Out("DAT"))) << c.manifest;
  }
}

TEST_F(MkComponentTest, UncheckedLinesAreWrittenAsTheyStand) {
  std::string error;
  // An unchecked line is passed through verbatim, even though its ..\.. would otherwise be
  // refused.
  ASSERT_TRUE(Make("md BIN\nunchecked copy A.TXT ..\\.. L4\n", error)) << error;
  // Comparing exactly shows each line gaining CRLF and nothing else being added.
  EXPECT_EQ(ReadAll(Out("INS")), "md BIN\r\ncopy A.TXT ..\\.. L4\r\n");
}

TEST_F(MkComponentTest, ReadBackFindsEveryDisagreementOfScriptAndDataFile) {
  WriteAll(dir / "manifest", "md BIN\nfile a.txt BIN\nfile LongName.htm BIN as LONG.HTM\n");
  // BuildComponent returns the script and data in memory without writing files. Its lines map
  // script lines back to manifest lines for VerifyComponent.
  mkcomponent::Component c = mkcomponent::BuildComponent((dir / "manifest").string());
  // Make is not used here, so the out directory must be created by hand.
  fs::create_directory(dir / "out");
  // The second entry: LONG.HTM, its zero byte and 7 bytes at offset 11.
  const struct {
    const char* what;
    std::string script;
    std::string data;
    const char* error;
  } cases[] = {
      {"as written", c.script, c.data, nullptr},
      {"a different name header", c.script, std::string(c.data).replace(11, 1, "S"),
       "line 3: the setup cannot extract LONG.HTM"},
      {"an unended name header", c.script, std::string(c.data).replace(19, 1, "x"),
       "line 3: the setup cannot extract LONG.HTM"},
      {"short content", c.script, c.data.substr(0, c.data.size() - 1), "line 3: the setup cannot extract LONG.HTM"},
      {"other content", c.script, std::string(c.data).replace(8, 1, "x"),
       "line 2: the setup would extract other content for A.TXT"},
      {"a script that names another entry",
       std::string(c.script).replace(c.script.find("P0"), 2, "P11"), c.data,
       "line 2: the setup would read field 3 as \"P11\""},
  };
  // The offsets follow the layout: the LONG.HTM header starts at 11. Its zero byte sits at 11+8 =
  // 19. Byte 8 lies inside "alpha" (bytes 6 to 10). Dropping the last byte shortens LONG.HTM's
  // content.
  for (const auto& k : cases) {
    WriteAll(Out("INS"), k.script);
    WriteAll(Out("DAT"), k.data);
    try {
      // Throws Refusal at the first disagreement and returns normally otherwise.
      mkcomponent::VerifyComponent(Out("INS").string(), Out("DAT").string(), c.lines);
      // This is reached only when nothing was thrown, so only the unaltered case may get here.
      EXPECT_EQ(k.error, nullptr) << k.what;
    } catch (const mkcomponent::Refusal& r) {
      ASSERT_NE(k.error, nullptr) << k.what << ": " << r.message;
      // Rebuilds the "line N: message" form that Make reports, so the expected texts read the same
      // in both tests.
      std::string got = "line " + std::to_string(r.line) + ": " + r.message;
      EXPECT_NE(got.find(k.error), std::string::npos) << k.what << ": " << got;
    }
  }
}

}  // namespace
