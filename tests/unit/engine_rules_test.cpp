// The pure rules of the component engine: script lines, copy attributes,
// derived names, display and directory comparisons, the media-check table
// and the version-file rule of the manifest.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/run.h"
#include "engine/finishing_files.h"
#include "engine/install_names.h"
#include "engine/media_check.h"
#include "engine/script_line.h"
#include "platform/fake/fake_platform.h"
#include "core/entry_counters.h"
#include "core/tool_names.h"
#include "core/setup_context.h"

using namespace engine;

namespace {

ScriptLine Split(const std::string& text) {
  ScriptLine l;
  SplitFields(StripComment(text), l);
  return l;
}

TEST(ScriptLine, CommentsFieldsAndLimits) {
  ScriptLine l = Split("  copy\tFOO.DL_   BIN ; P0 L10 is a comment\r\n");
  EXPECT_EQ(l.count, 3);
  EXPECT_EQ(l.field[0].str(), "copy");
  EXPECT_EQ(l.field[2].str(), "BIN");
  EXPECT_TRUE(l.field[3].empty());

  EXPECT_EQ(Split("; only a comment").count, 0);
  EXPECT_EQ(Split(" \t \r\n").count, 0);

  // Ten fields at most; an eleventh is ignored, but noticed.
  l = Split("a b c d e f g h i j k");
  EXPECT_EQ(l.count, 10);
  EXPECT_EQ(l.field[9].str(), "j");
  EXPECT_TRUE(l.moreFields);
  EXPECT_FALSE(Split("a b c d e f g h i j \t ; k").moreFields);

  // A field is cut to 79 characters, never spilled into the next.
  l = Split("md " + std::string(200, 'X') + " next");
  EXPECT_EQ(l.field[1].size(), 79u);
  EXPECT_EQ(l.field[2].str(), "next");

  // A reused line starts empty.
  SplitFields("md", l);
  EXPECT_EQ(l.count, 1);
  EXPECT_TRUE(l.field[1].empty());
}

TEST(CopyAttributes, FlagScanAndValueScan) {
  CopyAttributes a = ScanCopyAttributes(Split("copy FOO.DL_ BIN version Shared P12 L345 60 N\"Long Name.dll\""));
  EXPECT_TRUE(a.version);
  EXPECT_TRUE(a.shared);
  EXPECT_FALSE(a.v16only);
  EXPECT_EQ(a.offset, 12);
  EXPECT_EQ(a.length, 345);
  EXPECT_EQ(a.percent, 60);
  // Fields hold no blanks: the field is N"Long and its last character goes.
  ASSERT_TRUE(a.hasTargetName);
  EXPECT_EQ(a.targetName.str(), "Lon");

  a = ScanCopyAttributes(Split("copy LONGNA~1.HTM HTML N\"LongName.htm\" P0"));
  ASSERT_TRUE(a.hasTargetName);
  EXPECT_EQ(a.targetName.str(), "LongName.htm");

  // Defaults; Field2 is the subdirectory, never a value or (as a value) a length.
  a = ScanCopyAttributes(Split("copy FOO.TXT L5"));
  EXPECT_EQ(a.offset, -1);
  EXPECT_EQ(a.length, 0);
  EXPECT_EQ(a.percent, -1);
  EXPECT_FALSE(a.hasTargetName);

  // The flag scan reads Field2; values are case-sensitive letters.
  a = ScanCopyAttributes(Split("copy FOO.TXT WINSYS p5 l7 Nnoquote WINDIR"));
  EXPECT_TRUE(a.winsys);
  EXPECT_TRUE(a.windir);
  EXPECT_EQ(a.offset, -1);
  EXPECT_EQ(a.length, 0);
  EXPECT_FALSE(a.hasTargetName);

  // An offset is never signed: "P-1" and "P+0" name no entry.
  for (const char* signedOffset : {"P-1", "P+0", "P-0"})
    EXPECT_EQ(ScanCopyAttributes(Split(std::string("copy FOO.TXT BIN L4 ") + signedOffset)).offset, -1)
        << signedOffset;

  // Both scans stop at the first empty field: nothing after a gap exists,
  // and huge numbers are capped rather than wrapped negative.
  a = ScanCopyAttributes(Split("copy FOO.TXT BIN P99999999999999999999 V16ONLY"));
  EXPECT_EQ(a.offset, 0x7FFFFFFF);
  EXPECT_TRUE(a.v16only);
  // The same on the 32-bit program, where a long wraps past 0x7FFFFFFF: a
  // value one past the cap, or one that wraps to a small number, is capped.
  for (const char* field : {"2147483648", "4294967296", "4294967297", "21474836470"}) {
    a = ScanCopyAttributes(Split(std::string("copy FOO.TXT BIN P") + field + " L" + field));
    EXPECT_EQ(a.offset, 0x7FFFFFFF) << field;
    EXPECT_EQ(a.length, 0x7FFFFFFF) << field;
  }
}

TEST(ScriptLine, ReaderGivesPiecesOfLongLinesAndTheirLineNumbers) {
  fake::FakeFiles files;
  std::string longLine = "md " + std::string(300, 'A');
  files.put("D:\\X.INS", "; first\r\n\r\n" + longLine + "\r\ncopy A B\nlast");
  plat::FileId f = files.open("D:\\X.INS", "rt");
  ScriptReader reader(files, f);
  ScriptLine l;
  std::vector<std::pair<int, std::string>> seen;
  while (reader.Next(l)) seen.emplace_back(reader.LineNumber(), l.count ? l.field[0].str() : "-");
  files.close(f);
  // 254 characters a piece: the rest of the long line is a line of its own.
  EXPECT_EQ(seen, (std::vector<std::pair<int, std::string>>{
                      {1, "-"}, {2, "-"}, {3, "md"}, {3, std::string(49, 'A')}, {4, "copy"}, {5, "last"}}));
}

TEST(InstallNames, CompressedExtensionsAndTildes) {
  const struct {
    const char* stored;
    const char* install;
  } cases[] = {
      {"FOO.DL_", "FOO.DLL"},      {"foo.ex_", "foo.EXE"},     {"MACROS.MA_", "MACROS.MAC"},
      {"DATA.XY_", "DATA.XY_"},    {"LONGNA~1.HTM", "LONGNA_1.HTM"}, {"A~B~C.IN_", "A_B_C.INC"},
      {"README", "README"},        {"X.BM_", "X.BMP"},         {"X.25_", "X.251"},
  };
  for (const auto& c : cases) EXPECT_EQ(InstallNameOf(c.stored), c.install) << c.stored;
  EXPECT_EQ(kCompressedExtensionCount, 29u);
}

TEST(InstallNames, LongNames) {
  EXPECT_FALSE(IsLongName("ABCDEFGH.TXT"));
  EXPECT_TRUE(IsLongName("ABCDEFGHI.TXT"));
  EXPECT_TRUE(IsLongName("A.HTML"));
  EXPECT_FALSE(IsLongName("NOEXT"));
}

TEST(PathRules, ShortenPathForDisplay) {
  EXPECT_EQ(ShortenPathForDisplay("c:\\lumo\\bin\\foo.dll"), "C:\\LUMO\\BIN\\FOO.DLL");
  EXPECT_EQ(ShortenPathForDisplay("c:\\lumo\\some\\deep\\directory\\tree\\foo.dll"),
            "C:\\...\\FOO.DLL");
  EXPECT_EQ(ShortenPathForDisplay("c:\\lumo\\\\bin\\x"), "C:\\LUMO\\BIN\\X");
  EXPECT_EQ(ShortenPathForDisplay("foo.dll"), "foo.dll");  // no drive: unchanged
  EXPECT_EQ(ShortenPathForDisplay("\\lumo\\foo.dll"), "\\lumo\\foo.dll");
}

TEST(PathRules, DifferentDirectory) {
  const struct {
    const char* a;
    const char* b;
    bool different;
  } cases[] = {
      {"C:\\LUMO\\BIN\\", "c:\\lumo\\bin", false}, {"C:\\LUMO\\BIN", "D:\\LUMO\\BIN", true},
      {"\\LUMO\\BIN", "D:\\LUMO\\BIN", false},     {"C:\\LUMO", "C:\\LUMO\\BIN", true},
      {"C:\\", "C:", false},                       {"C:", "D:", true},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DifferentDirectory(c.a, c.b), c.different) << c.a << " | " << c.b;
}

TEST(PathRules, MediumPathsStayBelowTheDestination) {
  for (const char* ok : {"BIN", "bin\\new", "a\\..\\b", ".", "x.y", "a\\b\\..\\..\\c"})
    EXPECT_TRUE(IsSafeRelativePath(ok)) << ok;
  for (const char* bad : {"..", "..\\x", "a\\..\\..\\x", "\\WINDOWS", "/etc", "C:\\X", "C:x",
                          "a\\...\\..", "BIN:stream", "a/../../x"})
    EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
  EXPECT_TRUE(IsPlainFileName("FOO.DL_"));
  for (const char* bad : {"", ".", "..", "...", "a\\b", "a/b", "C:X"}) EXPECT_FALSE(IsPlainFileName(bad)) << bad;

  // Names Windows would read otherwise: a device whatever its extension,
  // trailing dots or blanks (dropped), wildcards, control characters.
  for (const char* ok : {"FOO.TXT", "LONGNA~1.HTM", "a.b.c", "CONSOLE.TXT", "COM0", "LPT10.TXT",
                         "x$y", "\xA3Q\xA3"})
    EXPECT_TRUE(IsPlainFileName(ok)) << ok;
  for (const char* bad : {"CON", "nul.txt", "COM1.DL_", "lpt9", "AUX.H", "PRN", "CLOCK$", "FOO.TX.",
                          "FOO.TX ", "FOO.", " FOO", "A*.TXT", "A?.TXT", "A<B", "A>B", "A|B",
                          "A\"B", "A\x01.TXT", "A\tB"})
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  for (const char* bad : {"BIN.", "CON\\x", "a\\LPT1", "A*", "BIN \\x", "x\\nul.h\\y", "A\x1F"})
    EXPECT_FALSE(IsSafeRelativePath(bad)) << bad;
}

class MediaTableTest : public ::testing::Test {
 protected:
  std::uint32_t* Word(core::FeatureWord w) { return &core::Ctx().Words[w]; }
  void Fresh() {
    run.reset();
    run.emplace();
  }
  fake::FakePlatform p;
  std::optional<core::Run> run{std::in_place};
};

TEST_F(MediaTableTest, KeywordsAnnounceTheirComponents) {
  const struct {
    core::FeatureWord word;
    std::uint32_t value;
    std::vector<std::string> components;
  } cases[] = {
      {core::kEditionMask, 0x1, {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Lumo_5", "Debug"}},
      {core::kEditionMask, 0x4, {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Debug"}},  // LUMOST6
      {core::kTools51Mask, 0x4, {"cc51_1", "cc51_2"}},                                         // LK51 alone
      {core::kAddOnMask, (1u << 13) | (1u << 23), {"Version", "sxa21sim", "ccamsxa", "sxa21ph"}},
      {core::kAddOnMask, 1u << 13, {"Version", "sxa21sim", "ccamsxa"}},
      {core::kAddOnMask, 1u << 24, {"Version", "Trie5"}},  // Triscend-E5 shares its bit
      {core::kToolsST5Mask, 1u << 5, {"simst5", "amst5", "lkst5"}},
      {core::kToolsST5Mask, (1u << 5) | 2u, {"simst5", "amst5", "ccst5", "lkst5"}},
      {core::kToolsST7Mask, 1u << 5, {"simst7", "amst7", "ccst7", "lkst7", "Wizard"}},
      {core::kToolsXEMask, 1, {"simxe", "toolsxe"}},
      {core::kToolsMXMask, 1u << 5, {"simmx", "ammx", "ccmx", "lkmx"}},
  };
  for (const auto& c : cases) {
    Fresh();
    *Word(c.word) = c.value;
    EXPECT_EQ(ComponentsToCheck(), c.components) << c.word << " = " << c.value;
  }
}

TEST(MediaCheck, EveryRowTestsAKeywordThatExists) {
  EXPECT_EQ(UnknownMediaKeywords(), std::vector<std::string>{});
}

TEST(ManifestRules, VersionFileForEachName) {
  const struct {
    const char* name;
    const char* file;
  } cases[] = {
      {"CC251", "BUILD51.INI"},          {"80251 ROM-Monitor", "BUILD51.INI"},
      {"MainSMXA.UTL", "BUILDXA.INI"},   {"TraceSTC.UTL", "BUILDSTC.INI"},
      {"HX16", "BUILD.INI"},             {"OPTOROM", "BUILD.INI"},
      {"LUMO", "BUILD.INI"},             {"am51 to amxa", "BUILDXA.INI"},
      {"R2P", "BUILDXA.INI"},            {"ODB", "BUILDXA.INI"},
      {"AMMC", "BUILDMIC.INI"},          {"LIBMGRMX", "BUILDMX.INI"},
      {"CXE", "BUILDXE.INI"},            {"TWBNX500.UTL", "BUILDUTL.INI"},
      {"HXST6", "BUILDST6.INI"},         {"CodePackerST7", "BUILDST7.INI"},
      {"EMUST6", "BUILDST6.INI"},        {"CodePacker51", "BUILD51.INI"},
  };
  for (const auto& c : cases) EXPECT_EQ(VersionFileFor(c.name), c.file) << c.name;
  EXPECT_STREQ(core::kToolNames[0], "CC51");
  EXPECT_STREQ(core::kToolNames[53], "CodePackerST7");
}

TEST(EntryCounters, EachKindCountsFromZero) {
  fake::FakePlatform p;
  core::Run run;
  EXPECT_STREQ(core::NextSimulatorSection(), "Simulator0");
  EXPECT_STREQ(core::NextEmulatorSection(), "Emulator0");
  EXPECT_STREQ(core::NextSimulatorSection(), "Simulator1");
  EXPECT_STREQ(core::NextDosToolSection(), "DosTool0");
  EXPECT_EQ(core::AddPdfEntry("8051-Tools\\AM51", "\\DOC\\AM51.PDF"), 1);
  core::AddHelpEntry("8051 Handbook", "\\Help\\51BOOK.HLP");
  EXPECT_EQ(core::Counters().simulators, 2);
  EXPECT_EQ(core::Counters().userTools, 0);
  std::string lumo = p.system.windowsDir + "\\LUMO.ini";
  EXPECT_EQ(p.profile.get(lumo, "Pdf0", "Path"), "c:\\LUMO\\DOC\\AM51.PDF");
  EXPECT_EQ(p.profile.get(lumo, "Help0", "Name"), "8051 Handbook");
}

}  // namespace
