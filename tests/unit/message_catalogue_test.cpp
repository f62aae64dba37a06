// The message catalogue and the string tables of the resource scripts it
// names: every English text has its French counterpart at id + 1000, and
// both sides keep the same printf conversions so a formatted French message
// never reads a missing argument; every row names a string with its values
// and an unattended answer that fits its buttons.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "core/message_catalogue.h"

namespace {

// Reads every .rc script in src/resources into one id-to-text map. A line containing STRINGTABLE
// opens a table and a line starting with END in its first column closes it, so only the lines
// between them are matched. Each text is kept exactly as the script writes it, with escapes and
// doubled quotes left undecoded.
std::map<unsigned, std::string> LoadStringTables() {
  std::map<unsigned, std::string> table;
  // Captures the decimal id and the quoted text: for `  1071 "%s is in use"` group 1 is "1071" and
  // group 2 is "%s is in use". A backslash pair or a doubled quote counts as part of the text, so
  // neither one ends it early.
  const std::regex entry(R"re(^\s*(\d+)\s+"((?:[^"\\]|\\.|"")*)")re");
  for (const auto& f : std::filesystem::directory_iterator(LUMO_SOURCE_DIR "/src/resources")) {
    if (f.path().extension() != ".rc") continue;
    std::ifstream in(f.path());
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
      if (line.find("STRINGTABLE") != std::string::npos) inTable = true;
      if (inTable && line.rfind("END", 0) == 0) inTable = false;
      std::smatch m;
      if (inTable && std::regex_search(line, m, entry)) {
        unsigned id = static_cast<unsigned>(std::stoul(m[1]));
        // emplace keeps the first text of an id, so a second definition in any script fails the
        // test instead of replacing the first.
        EXPECT_TRUE(table.emplace(id, m[2]).second) << "string " << id << " defined twice";
      }
    }
  }
  return table;
}

// Builds a signature of a text's printf conversions: each spec from '%' through its flags, width,
// precision and length letters to the conversion letter, followed by a blank. "%%" is skipped as a
// literal percent. "%.0f Mbytes" gives "%.0f " and "100%% of %s" gives "%s ". A '%' as the last
// character gives nothing, because the loop stops one character before the end.
std::string Conversions(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '%') continue;
    if (text[i + 1] == '%') {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    while (j < text.size() && std::string(".0123456789-+ #lh").find(text[j]) != std::string::npos) ++j;
    // When only flag, digit or length characters follow the '%' up to the end of the text, there
    // is no conversion letter and nothing is added.
    if (j < text.size()) out += text.substr(i, j - i + 1) + " ";
  }
  return out;
}

// English ids whose French text lives elsewhere than id + 1000.
unsigned FrenchId(unsigned english) { return english == 289 ? 1289 : english + 1000; }

// English ids are 289 and 1000 to 1999 except 1289, which holds the French text of 289.
bool IsEnglish(unsigned id) { return id == 289 || (id >= 1000 && id < 2000 && id != 1289); }

TEST(StringTables, EveryEnglishTextHasItsFrenchTextWithTheSameConversions) {
  auto table = LoadStringTables();
  // With no scripts read, the map would be empty and both loops below would pass without checking
  // anything.
  ASSERT_TRUE(table.count(1061)) << "the setup's caption";
  for (const auto& [id, text] : table) {
    if (!IsEnglish(id)) continue;
    auto fr = table.find(FrenchId(id));
    ASSERT_NE(fr, table.end()) << "no French text for " << id;
    // Comparing whole signatures checks order as well as kind: "%s in %s" and "%s dans %s" both
    // give "%s %s ", while a French "%u" against an English "%lu" fails.
    EXPECT_EQ(Conversions(text), Conversions(fr->second)) << "formats of " << id << " differ";
  }
  for (const auto& [id, text] : table) {
    if (IsEnglish(id)) continue;
    // Every id not taken as English is taken as French and mapped back: 1289 to 289, and any other
    // id by subtracting 1000, e.g. 2071 to 1071.
    unsigned english = id == 1289 ? 289 : id - 1000;
    EXPECT_TRUE(table.count(english)) << "French text " << id << " has no English text";
  }
}

// Counts the '%' signs in the signature. That is one per conversion, because literal "%%" pairs
// never reach it: "%s in %s" gives "%s %s ", so 2.
int ConversionCount(const std::string& text) {
  int n = 0;
  for (std::size_t at = 0; (at = Conversions(text).find('%', at)) != std::string::npos; ++at) ++n;
  return n;
}

// The low four bits of the style pick the button set. Only OK, OK/Cancel and Yes/No are
// recognised, and a row with any other set fails whatever its answer.
bool ButtonFits(int answer, unsigned style) {
  switch (style & 0xF) {
    case plat::kMbOk: return answer == plat::kIdOk;
    case plat::kMbOkCancel: return answer == plat::kIdOk || answer == plat::kIdCancel;
    case plat::kMbYesNo: return answer == plat::kIdYes || answer == plat::kIdNo;
    default: return false;
  }
}

TEST(MessageCatalogue, EveryRowNamesAStringWithItsValuesAndAFittingAnswer) {
  auto table = LoadStringTables();
  // Each text row's English string must exist and carry exactly as many conversions as the row
  // says it fills. The French side then follows from the string-table test.
  for (std::size_t i = 0; i < core::kTextRowCount; ++i) {
    const core::TextRow& row = core::kTextRows[i];
    auto text = table.find(row.englishId);
    ASSERT_NE(text, table.end()) << row.name << " has no string " << row.englishId;
    EXPECT_EQ(ConversionCount(text->second), row.arguments) << row.name;
  }
  for (std::size_t i = 0; i < core::kBoxRowCount; ++i) {
    const core::BoxRow& row = core::kBoxRows[i];
    // Box rows must be stored in the order of the Box values, so the row at index i belongs to the
    // box whose value is i.
    EXPECT_EQ(static_cast<std::size_t>(row.box), i) << row.name;
    EXPECT_TRUE(ButtonFits(row.unattendedAnswer, row.style)) << row.name;
    // An English id of zero means the row names no string, so only a nonzero id is looked up.
    if (row.englishId) {
      EXPECT_TRUE(table.count(row.englishId)) << row.name;
    }
  }
}

// FillIn replaces conversions in order, each only with a value of its own kind. A missing value, a
// value of the other kind, a conversion it does not fill or an oversized width leaves that
// conversion's text as written. "%.0f" of 2.6 rounds to 3.
TEST(MessageCatalogue, ValuesFillOnlyConversionsOfTheirKind) {
  const struct {
    const char* text;
    std::vector<core::TextValue> values;
    const char* filled;
  } cases[] = {
      {"%s in %s", {"A.DLL", "C:\\X"}, "A.DLL in C:\\X"},
      {"%.0f Mbytes", {2.6}, "3 Mbytes"},
      {"%lu bytes", {1024ul}, "1024 bytes"},
      {"100%% of %s", {"it"}, "100% of it"},
      {"%s and %s", {"one"}, "one and %s"},        // a value short: left as written
      {"%s", {2.5}, "%s"},                          // a number never reads as a string
      {"%lu", {"text"}, "%lu"},                     // nor a string as a number
      {"%n%p%d", {"x"}, "%n%p%d"},                  // never a conversion we do not fill
      {"%99999999999s", {"x"}, "%99999999999s"},    // widths stay small
      {"50%", {"x"}, "50%"},
  };
  for (const auto& c : cases) {
    std::string filled;
    // FillIn takes its values as a braced list, so each case's vector is spread into a list of its
    // own length.
    switch (c.values.size()) {
      case 1: filled = core::FillIn(c.text, {c.values[0]}); break;
      case 2: filled = core::FillIn(c.text, {c.values[0], c.values[1]}); break;
      default: filled = core::FillIn(c.text, {}); break;
    }
    EXPECT_EQ(filled, c.filled) << c.text;
  }
}

// Unattended answers: Cancel for the file in use and the exit question, No for the older file and
// the other copy, and OK for the two boxes that only inform.
TEST(MessageCatalogue, UnattendedDefaultsAreTheSafeButtons) {
  const struct {
    core::Box box;
    int answer;
  } cases[] = {
      {core::Box::CorruptedSource, plat::kIdOk}, {core::Box::FileInUse, plat::kIdCancel},
      {core::Box::OlderFile, plat::kIdNo},       {core::Box::OtherCopy, plat::kIdNo},
      {core::Box::ExitQuestion, plat::kIdCancel}, {core::Box::BadCommandLine, plat::kIdOk},
  };
  for (const auto& c : cases)
    EXPECT_EQ(core::RowOf(c.box).unattendedAnswer, c.answer) << core::RowOf(c.box).name;
}

}  // namespace
