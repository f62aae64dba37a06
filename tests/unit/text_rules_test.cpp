// The text rules: numbers scanned as the C runtime scans them, and case
// folding over the ANSI code page.
#include <gtest/gtest.h>

#include "core/text_rules.h"

using namespace core;

// Each case pairs an input with whether ScanHex32 should report a scan and, if so, the value; as
// with %lx, blanks, a sign and a 0x prefix may come before the digits, and reading stops at the
// first non-hex character.
TEST(ScanHex32, BehavesAsScanfLx) {
  const struct {
    const char* text;
    bool scanned;
    std::uint32_t value;
  } cases[] = {
      {"1F", true, 0x1F},          {"  0x10", true, 0x10},      {"0X1f", true, 0x1F},
      {"ff zz", true, 0xFF},       {"zz", false, 0},            {"x", false, 0},
      {"", false, 0},              {"-1", true, 0xFFFFFFFFu},   {"+a", true, 0xA},
      {"0x", true, 0},             {"123456789", true, 0x23456789u},  // kept modulo 2^32
      {"\t\n7", true, 7},          {"g1", false, 0},
  };
  for (const auto& c : cases) {
    std::uint32_t v = 0;
    // The value is compared only after a reported scan, so whatever a failed scan leaves in v is
    // not checked.
    EXPECT_EQ(ScanHex32(c.text, v), c.scanned) << c.text;
    if (c.scanned) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
}

// Reading stops where a float cannot go on: " 6, 1, 0, 0" gives 6 and "6.1-b2x" gives 6.1, while
// "." alone has no digit and fails.
TEST(ScanFloat, BehavesAsScanfF) {
  const struct {
    const char* text;
    bool scanned;
    float value;
  } cases[] = {{"6.2", true, 6.2f},  {"6.10", true, 6.1f},    {" 6, 1, 0, 0", true, 6.0f},
               {"abc", false, 0.0f}, {"", false, 0.0f},       {"-1.5", true, -1.5f},
               {"1e1", true, 10.0f}, {".5", true, 0.5f},      {"7.", true, 7.0f},
               {".", false, 0.0f},   {"6.1-b2x", true, 6.1f}};
  for (const auto& c : cases) {
    float v = 0;
    EXPECT_EQ(ScanFloat(c.text, v), c.scanned) << c.text;
    if (c.scanned) {
      EXPECT_FLOAT_EQ(v, c.value) << c.text;
    }
  }
}

TEST(TextRules, CaseFoldingCoversTheAnsiLetters) {
  EXPECT_TRUE(EqualsNoCase("Pr\xE9sentation", "PR\xC9SENTATION"));  // in code page 1252
  EXPECT_FALSE(EqualsNoCase("abc", "abd"));
  EXPECT_EQ(UpperAnsi("6.1-b2x"), "6.1-B2X");
  EXPECT_EQ(UpperAscii("c:\\lumo\\\xE9"), "C:\\LUMO\\\xE9");
  EXPECT_EQ(LowerAscii("LUMO_1"), "lumo_1");
}
