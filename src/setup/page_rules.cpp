/*
 * Turns the medium's feature words into the string ids and numbers the wizard pages show. Holds
 * tests one Condition. Choose and FirstThatHolds scan the TextChoice, DestinationTexts and
 * FinishTexts tables top to bottom, and the first row that holds wins, so a narrower row must
 * stand above a broader one. ChoosePresentationTexts tries the patch case first, then the fixed
 * editions, then the edition tables. The other functions format disk space, give the edition's
 * required size and a path's drive root, and load the licence lines from the medium's file or from
 * the built-in string.
 */
#include "setup/page_rules.h"

#include "platform/platform.h"
#include "core/features.h"
#include "core/messages.h"
#include "core/setup_context.h"
#include "core/text_rules.h"

namespace setup {

using namespace core;

namespace {

// One row of a text choice: the first row whose condition holds gives its
// text, or the choice of its sub-table.
struct TextChoice {
  // Tested by Holds. An all-empty condition holds for any words, which makes the last row of each
  // table its fallback.
  Condition when;
  unsigned id;
  // When set, the row's id is ignored and this function picks the text from another table, using
  // the same words.
  unsigned (*sub)(FeatureWords);
};

// Rows that list more tools come first. With SXA2Sim and SXASim set, the 1222 row fails for lack
// of SXA2SimLite, the 1221 row fails too, and 1219 is chosen. Any Mifare tool gives 1223 whatever
// SXA tools are set.
constexpr TextChoice kPhilipsTexts[] = {
    {{{}, {"MifareTools", "MifareEmu"}, nullptr}, 1223, nullptr},
    {{{"SXA2Sim", "SXA2SimLite", "SXASim"}, {}, nullptr}, 1222, nullptr},
    {{{"SXA2Sim", "SXA2SimLite"}, {}, nullptr}, 1221, nullptr},
    {{{"SXA2Sim", "SXASim"}, {}, nullptr}, 1219, nullptr},
    {{{"SXA2SimLite", "SXASim"}, {}, nullptr}, 1220, nullptr},
    {{{"SXA2Sim"}, {}, nullptr}, 1217, nullptr},
    {{{"SXA2SimLite"}, {}, nullptr}, 1218, nullptr},
    {{{}, {"SXASim", "SXAEmu"}, nullptr}, 1102, nullptr},
    {{{}, {}, nullptr}, 1085, nullptr},
};

// Reached only through the XA-Tools row of kLumoTexts. The 8051-Tools row needs ST6-Tools to be
// absent; with both set it fails and the next row gives 1001.
constexpr TextChoice kLumoXaTexts[] = {
    {{{}, {"MifareTools", "MifareEmu"}, nullptr}, 1223, nullptr},
    {{{"MRKITools", "MRKIITools"}, {}, nullptr}, 1227, nullptr},
    {{{"MRKITools"}, {}, nullptr}, 1094, nullptr},
    {{{"MRKIITools"}, {}, nullptr}, 1225, nullptr},
    {{{"MicSim"}, {}, nullptr}, 1210, nullptr},
    {{{"8051-Tools"}, {}, "ST6-Tools"}, 1085, nullptr},
    {{{}, {"8051-Tools", "ST6-Tools"}, nullptr}, 1001, nullptr},
    {{{}, {}, nullptr}, 1232, nullptr},
};

// Declared ahead because kLumoTexts points at it, while its body needs Choose and kLumoXaTexts,
// which come later.
unsigned ChooseLumoXaText(FeatureWords words);

// XE8000 is tested before XA-Tools, so a medium carrying both gets 1235. The sub-table row's id of
// 0 is never returned from this row.
constexpr TextChoice kLumoTexts[] = {
    {{{"XE8000"}, {}, nullptr}, 1235, nullptr},
    {{{"XA-Tools"}, {}, nullptr}, 0, ChooseLumoXaText},
    {{{}, {"MifareTools", "MifareEmu"}, nullptr}, 1223, nullptr},
    {{{"MRKITools", "MRKIITools"}, {}, nullptr}, 1226, nullptr},
    {{{"MRKITools"}, {}, nullptr}, 1105, nullptr},
    {{{"MRKIITools"}, {}, nullptr}, 1224, nullptr},
    {{{"MicSim"}, {}, nullptr}, 1210, nullptr},
    {{{}, {}, nullptr}, 1103, nullptr},
};

// Consulted only for RELEASE media that match no edition. When several families are set, ST6 wins
// over 51, and 51 wins over XA.
constexpr TextChoice kReleaseTexts[] = {
    {{{}, {"AMST6", "LKST6", "CCST6"}, nullptr}, 1099, nullptr},
    {{{}, {"AM51", "LK51", "CC51"}, nullptr}, 1100, nullptr},
    {{{}, {"AMXA", "LKXA", "CCXA"}, nullptr}, 1101, nullptr},
    {{{}, {}, nullptr}, 1098, nullptr},
};

// Returns 0 only when no row holds. Each table here ends in an all-empty row, so that row catches
// everything the others miss.
template <std::size_t N>
unsigned Choose(FeatureWords words, const TextChoice (&table)[N]) {
  for (const TextChoice& row : table) {
    // A sub-table's answer is returned as it is, even 0, and later rows are not looked at.
    if (Holds(words, row.when)) return row.sub ? row.sub(words) : row.id;
  }
  return 0;
}

unsigned ChooseLumoXaText(FeatureWords words) { return Choose(words, kLumoXaTexts); }

// Editions and tool families whose three texts are fixed.
struct FixedTexts {
  const char* keyword;
  // String ids for the Presentation page's main, second and note controls, in that order.
  unsigned main, second, note;
};
// Checked before any LUMO edition and in this order, so a medium with both ST5-Tools and LUMOST6
// gets the ST5 texts.
constexpr FixedTexts kFixedPresentations[] = {
    {"ST5-Tools", 1255, 1256, 1258},
    {"ST7-Tools", 1259, 1260, 1261},
    {"LUMOST6", 1005, 1006, 1008},
};

// Holds when at least one of the four edition keywords is set.
constexpr Condition kFullEdition = {{}, {"LUMO", "LUMOST6", "LUMOPHILIPS", "LUMOINFINEON"}, nullptr};
// All slots are null. Holds skips null keywords and a null none, so this condition holds for any
// words.
constexpr Condition kAlways = {};

// The Destination Location page: a full edition installs Pavo, the others
// a tool; the XE tools ask for a short path.
constexpr DestinationTexts kDestinationTexts[] = {
    {{{"XE-Tools"}, {"LUMO", "LUMOST6", "LUMOPHILIPS", "LUMOINFINEON"}, nullptr}, 1013, 1015, 1248, 1019},
    {kFullEdition, 1013, 1015, 1017, 1019},
    {kAlways, 1014, 1016, 1018, 1020},
};

// The Finish page: the first row whose condition holds.
constexpr FinishTexts kFinishTexts[] = {
    {{{}, {"MRKITools", "MRKIITools"}, nullptr}, true, 0, 289, true, {{"LUMO"}, {}, nullptr}},
    {{{"ST7-Tools"}, {}, nullptr}, false, 0, 1272, true, {{"LUMO"}, {}, nullptr}},
    {{{"XE-Tools"}, {}, nullptr}, false, 0, 1055, true, kFullEdition},
    {kAlways, false, 1054, 0, false, {{"LUMO"}, {}, nullptr}},
};

// Unlike Choose, it falls back to the last row when none holds, so it always has a row to return.
template <class Row, std::size_t N>
const Row& FirstThatHolds(FeatureWords words, const Row (&rows)[N]) {
  for (const Row& row : rows)
    if (Holds(words, row.when)) return row;
  return rows[N - 1];
}

}  // namespace

// Null entries mark unused slots of the fixed arrays and are skipped. Example: with any =
// {MifareTools, MifareEmu} and only MifareEmu set, anyListed and anySet both become true, so the
// any test passes.
bool Holds(FeatureWords words, const Condition& c) {
  for (const char* k : c.all)
    if (k && !HasFeature(words, k)) return false;
  // An any list whose slots are all null counts as no requirement, not as a requirement that
  // failed.
  bool anyListed = false, anySet = false;
  for (const char* k : c.any) {
    if (!k) continue;
    anyListed = true;
    anySet = anySet || HasFeature(words, k);
  }
  if (anyListed && !anySet) return false;
  return !(c.none && HasFeature(words, c.none));
}

const DestinationTexts& ChooseDestinationTexts(FeatureWords words) {
  return FirstThatHolds(words, kDestinationTexts);
}

const FinishTexts& ChooseFinishTexts(FeatureWords words) { return FirstThatHolds(words, kFinishTexts); }

PresentationTexts ChoosePresentationTexts(const SetupContext& setup) {
  // A patch needs both a nonzero PatchMask and a non-empty PatchBuild. In that case only the flag
  // is set, and the page formats its own texts.
  FeatureWords words = setup.Words;
  PresentationTexts t;
  if (setup.PatchMask && !setup.PatchBuild.empty()) {
    t.patch = true;
    return t;
  }
  // The first matching keyword wins, and its texts are used as they are.
  for (const FixedTexts& f : kFixedPresentations)
    if (HasFeature(words, f.keyword)) return {false, f.main, f.second, f.note};
  if (HasFeature(words, "LUMOPHILIPS")) return {false, Choose(words, kPhilipsTexts), 1002, 1004};
  if (HasFeature(words, "LUMOINFINEON")) return {false, 1103, 1002, 1004};
  if (HasFeature(words, "LUMO")) return {false, Choose(words, kLumoTexts), 1002, 1004};
  // Media of no edition leave main at 0, so the main control stays empty. The second text is 1010
  // unless RELEASE picks one from kReleaseTexts.
  t.second = HasFeature(words, "RELEASE") ? Choose(words, kReleaseTexts) : 1010;
  t.note = 1011;
  return t;
}

std::string FormatDiskSpace(std::uint64_t bytes) {
  if (bytes >= 1048577u) return Str(Text::Megabytes, {static_cast<double>(bytes) / 1048576.0});
  if (bytes < 1025u) return Str(Text::Bytes, {static_cast<unsigned long>(bytes)});
  return Str(Text::Kilobytes, {static_cast<double>(bytes) / 1024.0});
}

// LUMOST6 is tested first, so a medium that also carries another edition keyword needs 8.
unsigned RequiredMegabytes(FeatureWords words) {
  if (HasFeature(words, "LUMOST6")) return 8;
  if (HasFeature(words, "LUMO") || HasFeature(words, "LUMOPHILIPS") ||
      HasFeature(words, "LUMOINFINEON"))
    return 32;
  return 1;
}

// Only a letter followed by a colon counts: "d:tools" gives "D:\", while UNC paths, relative paths
// and strings shorter than two characters give an empty string.
std::string DriveRootOf(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') {
    char d = ToUpperAnsi(path[0]);
    if (d >= 'A' && d <= 'Z') return std::string(1, d) + ":\\";
  }
  return {};
}

// Returns true whenever the file opens, even when no lines result. False is returned only when
// open fails.
bool ReadLicenseLines(const std::string& path, std::vector<std::string>& lines) {
  // Room for the longest line shown, its line end and one more character,
  // so a longer line is seen as such.
  constexpr int kLineBuffer = 263;
  // The first line longer than this stops reading and is not added. The lines read before it are
  // kept.
  constexpr std::size_t kLongestLine = 259;
  lines.clear();
  plat::FileId f = plat::files().open(path, "rt");
  if (!f) return false;
  char buf[kLineBuffer];
  while (plat::files().readLine(f, buf, kLineBuffer)) {
    std::string line(buf);
    // The newline is removed first, then a carriage return before it, so CRLF and LF lines come
    // out alike.
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A line cut by the buffer is longer than that too.
    if (line.size() > kLongestLine) break;
    lines.push_back(line);
  }
  plat::files().close(f);
  // Lines made only of spaces and tabs are removed from the end, as are empty lines there. Blank
  // lines inside the text stay.
  while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
    lines.pop_back();
  return true;
}

// Splits on '\n' only. "a\n" gives "a" and then an empty entry, and an empty string gives one
// empty entry.
std::vector<std::string> BuiltInLicenseLines() {
  std::vector<std::string> lines;
  std::string text = Str(Text::BuiltInLicense);
  std::size_t start = 0;
  for (;;) {
    std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

}  // namespace setup
