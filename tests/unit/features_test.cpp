/*
 * Checks the feature table against HasFeature, which answers a keyword from the array of words a
 * medium announced. A keyword on a concrete bit is true only when that bit is set. A kAnyBit
 * keyword turns true once a bit of its word is set, even a bit that no keyword carries. Names
 * compare regardless of case and must match whole. The 80251 keywords and the unset keywords stay
 * false whatever the words hold, while IsKnownKeyword still recognizes the unset ones, and
 * IsFullEdition is checked against single edition bits.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/features.h"

using namespace core;

namespace {

// The words a medium announced, all clear until a case sets one.
class FeaturesTest : public ::testing::Test {
 protected:
  void SetWord(FeatureWord w, std::uint32_t v) { words[w] = v; }
  // The next case of a table: every word clear again.
  void Fresh() {
    for (std::uint32_t& w : words) w = 0;
  }
  // Has passes on HasFeature's int, so the expectations compare it with 1 and 0.
  int Has(std::string_view keyword) const { return HasFeature(words, keyword); }
  // One word per FeatureWord index, all zero at the start of every test.
  std::uint32_t words[kFeatureWordCount] = {};
};

TEST_F(FeaturesTest, EveryKeywordAnswersItsOwnBitOnly) {
  // Setting exactly one keyword's bit makes that keyword true and leaves every
  // keyword on another bit of the same word false.
  for (const FeatureKeyword& k : std::vector<FeatureKeyword>(kFeatureKeywords,
                                                             kFeatureKeywords + kFeatureKeywordCount)) {
    // kAnyBit keywords are covered by the next test. The 80251 word is skipped because its
    // keywords stay false whatever its bits hold.
    if (k.bit == kAnyBit || k.word == kTools251Mask) continue;
    Fresh();
    SetWord(k.word, 1u << k.bit);
    EXPECT_EQ(Has(k.name), 1) << k.name;
    for (std::size_t j = 0; j < kFeatureKeywordCount; ++j) {
      const FeatureKeyword& o = kFeatureKeywords[j];
      // Only keywords on a different concrete bit of the same word must stay false; a kAnyBit
      // keyword of that word would be true.
      if (o.word == k.word && o.bit != kAnyBit && o.bit != k.bit) {
        EXPECT_EQ(Has(o.name), 0) << k.name << " leaked into " << o.name;
      }
    }
  }
}

TEST_F(FeaturesTest, AnyKeywordsFollowTheirWord) {
  const struct {
    const char* keyword;
    FeatureWord word;
  } cases[] = {{"8051-Tools", kTools51Mask}, {"XA-Tools", kToolsXAMask},
               {"ST6-Tools", kToolsST6Mask}, {"MX-Tools", kToolsMXMask},
               {"XE-Tools", kToolsXEMask},   {"XE8000", kToolsXEMask},
               {"AddOn-Tools", kAddOnMask},  {"ST5-Tools", kToolsST5Mask},
               {"ST7-Tools", kToolsST7Mask}, {"Wizard", kToolsST7Mask}};
  for (const auto& c : cases) {
    Fresh();
    EXPECT_EQ(Has(c.keyword), 0) << c.keyword;
    SetWord(c.word, 0x80000000u);  // a bit that carries no keyword of its own
    EXPECT_EQ(Has(c.keyword), 1) << c.keyword;
  }
}

TEST_F(FeaturesTest, ComparisonIgnoresCaseAndUnknownNamesAreFalse) {
  // 0x1F sets the low five edition bits. LUMOX and LUM still answer 0, so a name must match whole,
  // not as a prefix or an extension.
  SetWord(kEditionMask, 0x1F);
  EXPECT_EQ(Has("lumo"), Has("LUMO"));
  EXPECT_EQ(Has("lUmOpHiLiPs"), 1);
  EXPECT_EQ(Has("LUMOX"), 0);
  EXPECT_EQ(Has(""), 0);
  EXPECT_EQ(Has("LUM"), 0);
}

TEST_F(FeaturesTest, The80251KeywordsAreAlwaysFalseAfterLoading) {
  for (int w = 0; w < kFeatureWordCount; ++w)
    if (w != kTools251Mask) SetWord(static_cast<FeatureWord>(w), 0xFFFFFFFFu);
  for (const char* k : {"80251-Tools", "AM251", "CC251", "LK251"}) EXPECT_EQ(Has(k), 0) << k;
  // The 80251 word also has no ini file in kFeatureFiles.
  EXPECT_EQ(kFeatureFiles[kTools251Mask].iniFile, nullptr);
}

TEST_F(FeaturesTest, WordsNoBitCarriesAreKnownAndAlwaysFalse) {
  for (int w = 0; w < kFeatureWordCount; ++w) SetWord(static_cast<FeatureWord>(w), 0xFFFFFFFFu);
  // Every bit of every word is set, yet each unset keyword still answers 0 while being known.
  for (std::size_t i = 0; i < kUnsetKeywordCount; ++i) {
    EXPECT_TRUE(IsKnownKeyword(kUnsetKeywords[i].name)) << kUnsetKeywords[i].name;
    EXPECT_EQ(Has(kUnsetKeywords[i].name), 0) << kUnsetKeywords[i].name;
  }
  EXPECT_TRUE(IsKnownKeyword("mn251"));
  EXPECT_TRUE(IsKnownKeyword("am51"));
  // Being known also needs the whole name: MN25 is a prefix of the known mn251 and is rejected.
  EXPECT_FALSE(IsKnownKeyword("MN25"));
  EXPECT_FALSE(IsKnownKeyword(""));
}

TEST_F(FeaturesTest, OneBitCarriesTwoKeywords) {
  // Bit 24 of the add-on word answers both Triscend-E5 and UPSD-OPI, while MSC1210-OPI stays
  // false.
  SetWord(kAddOnMask, 1u << 24);
  EXPECT_EQ(Has("Triscend-E5"), 1);
  EXPECT_EQ(Has("UPSD-OPI"), 1);
  EXPECT_EQ(Has("MSC1210-OPI"), 0);
}

// Bits 0, 1, 2 and 7 of the edition word are the full editions. 0x030 sets two bits, neither of
// them among those four, so it is not full.
TEST_F(FeaturesTest, FullEditionIsAnyOfTheFourEditionKeywords) {
  const struct {
    std::uint32_t edition;
    bool full;
  } cases[] = {{0x001, true},  {0x002, true},  {0x004, true},  {0x080, true},
               {0x008, false}, {0x030, false}, {0x1000, false}, {0, false}};
  for (const auto& c : cases) {
    Fresh();
    SetWord(kEditionMask, c.edition);
    EXPECT_EQ(IsFullEdition(words), c.full) << std::hex << c.edition;
  }
}

// Names are folded to upper case before insertion. Because lookups ignore case, two names that
// differ only in case could not be told apart.
TEST_F(FeaturesTest, KeywordNamesAreUniqueIgnoringCase) {
  std::set<std::string> seen;
  for (std::size_t i = 0; i < kFeatureKeywordCount; ++i) {
    std::string n = kFeatureKeywords[i].name;
    for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(seen.insert(n).second) << n;
  }
}

}  // namespace
