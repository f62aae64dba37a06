// The component script's lines: comments, fields and their limits, the copy
// line's attributes and values, and the reader's pieces of long lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script_line.h"
#include "platform/fake/fake_platform.h"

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

}  // namespace
