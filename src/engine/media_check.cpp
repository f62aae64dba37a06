/*
 * Decides before the first page whether the medium carries every component the setup's feature
 * words announce. A fixed table maps a condition (full edition, or a keyword or its alternative)
 * to component names. ComponentsToCheck expands the rows that hold, and CheckInstallationMedia
 * probes each name through ComponentPresent, which tries every layout of the component's script
 * and data file. A patch mask replaces the table with the single patch-disk component.
 * UnknownMediaKeywords lets tests catch table keywords the feature code does not know.
 */
#include "engine/media_check.h"

#include "engine/component_layout.h"
#include "engine/engine_text.h"
#include "platform/platform.h"
#include "core/features.h"
#include "core/messages.h"
#include "engine/session.h"
#include "core/setup_context.h"

namespace engine {

namespace {

// One row of the check: when `keyword` (or `orKeyword`) holds, every listed
// component must be on the medium; `pdfHelp` joins the row only with
// "AddonPDFHLP". Rows with an unusual condition say so in `condition`.
enum class Condition { Keyword, FullEdition, FullEditionNotST6 };

struct MediaRow {
  Condition condition;
  const char* keyword;
  const char* orKeyword;
  const char* components[5];
  const char* pdfHelp;
  const char* onlyWith = nullptr;  // a component of the row that needs this keyword too
  // Names the one component of the row that is dropped unless onlyWith is also a feature. In the
  // ST5 row, "ccst5" is listed only when "CCST5" is set besides "ST5".
  const char* onlyWithComponent = nullptr;
};

// Row order is the check order. A component named by two rows, such as "Version" or "Flip51", is
// checked twice.
const MediaRow kMediaRows[] = {
    {Condition::FullEdition, nullptr, nullptr, {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version"}, nullptr},
    {Condition::FullEditionNotST6, nullptr, nullptr, {"Lumo_5"}, nullptr},
    {Condition::FullEdition, nullptr, nullptr, {"Debug"}, nullptr},
    {Condition::Keyword, "AddOn-Tools", nullptr, {"Version"}, nullptr},
    {Condition::Keyword, "AM51", nullptr, {"am51"}, nullptr},
    {Condition::Keyword, "CC51", "LK51", {"cc51_1", "cc51_2"}, nullptr},
    {Condition::Keyword, "OS51", nullptr, {"os51"}, nullptr},
    {Condition::Keyword, "MN51", nullptr, {"mn51"}, nullptr},
    {Condition::Keyword, "EM51", nullptr, {"em51"}, nullptr},
    {Condition::Keyword, "T8XC51FP", nullptr, {"t8xc51fp"}, nullptr},
    {Condition::Keyword, "LPC", nullptr, {"LPC900"}, nullptr},
    {Condition::Keyword, "Triscend-E5", nullptr, {"Trie5"}, nullptr},
    {Condition::Keyword, "EB-XA", nullptr, {"EB-XA"}, nullptr},
    {Condition::Keyword, "AMXA", nullptr, {"amxa"}, nullptr},
    {Condition::Keyword, "CCXA", "LKXA", {"ccxa_1", "ccxa_2", "ccxa_3"}, nullptr},
    {Condition::Keyword, "OSXA", nullptr, {"osxa"}, nullptr},
    {Condition::Keyword, "MNXA", nullptr, {"mnxa"}, nullptr},
    {Condition::Keyword, "AM251", nullptr, {"am251"}, nullptr},
    {Condition::Keyword, "CC251", "LK251", {"cc251"}, nullptr},
    {Condition::Keyword, "MN251", nullptr, {"mn251"}, nullptr},
    {Condition::Keyword, "AMST6", "LKST6", {"amlkst6"}, nullptr},
    {Condition::Keyword, "CCST6", nullptr, {"ccst6"}, nullptr},
    {Condition::Keyword, "EMST6", nullptr, {"st6hds2"}, nullptr},
    {Condition::Keyword, "CEIBOEMUST6", nullptr, {"CBEBST62", "SOFTDS62"}, nullptr},
    {Condition::Keyword, "CodePacker51", nullptr, {"CPACK51"}, nullptr},
    {Condition::Keyword, "CodePackerXA", nullptr, {"CPACKXA"}, nullptr},
    {Condition::Keyword, "SXASim", nullptr, {"smxasim"}, "smxaph"},
    {Condition::Keyword, "SXAEmu", nullptr, {"GenSXA01"}, "smxaph"},
    {Condition::Keyword, "SXA2Sim", nullptr, {"sxa21sim", "ccamsxa"}, "sxa21ph"},
    {Condition::Keyword, "SXA2Emu", nullptr, {"GenSX201"}, "sxa21ph"},
    {Condition::Keyword, "MRKITools", nullptr, {"MRKI_1", "MRKI_2"}, "MRKI_3"},
    {Condition::Keyword, "MRKIEmu", nullptr, {"GenSTC01"}, "MRKI_3"},
    {Condition::Keyword, "MRKIITools", nullptr, {"MRKII_1", "MRKII_2"}, "MRKII_3"},
    {Condition::Keyword, "MRKIIEmu", nullptr, {"GenSTC201"}, "MRKII_3"},
    {Condition::Keyword, "MifareTools", nullptr, {"MifSim"}, "MifPH"},
    {Condition::Keyword, "MifareEmu", nullptr, {"GenMif"}, "MifPH"},
    {Condition::Keyword, "MicSim", nullptr, {"DEBUGMC", "AMMC", "CCLKMC"}, nullptr},
    {Condition::Keyword, "80C51MX", nullptr, {"simmx", "ammx", "ccmx", "lkmx"}, nullptr},
    {Condition::Keyword, "ST5", nullptr, {"simst5", "amst5", "ccst5", "lkst5"}, nullptr, "CCST5", "ccst5"},
    {Condition::Keyword, "ST7", nullptr, {"simst7", "amst7", "ccst7", "lkst7", "Wizard"}, nullptr},
    {Condition::Keyword, "XE8000", nullptr, {"simxe", "toolsxe"}, nullptr},
    {Condition::Keyword, "PAROSSim", nullptr, {"paros"}, nullptr},
    {Condition::Keyword, "PAROSEmu", nullptr, {"parosemu"}, nullptr},
    {Condition::Keyword, "Flip51Sim", nullptr, {"Flip51"}, nullptr},
    {Condition::Keyword, "Flip51Emu", nullptr, {"Flip51"}, nullptr},
    {Condition::Keyword, "Risc51Sim", nullptr, {"Risc51_1", "Risc51_2"}, nullptr},
    {Condition::Keyword, "Risc51Emu", nullptr, {"Risc51_1"}, nullptr},
};

bool RowHolds(core::FeatureWords words, const MediaRow& row) {
  switch (row.condition) {
    case Condition::FullEdition: return core::IsFullEdition(words);
    case Condition::FullEditionNotST6:
      return core::IsFullEdition(words) && !core::HasFeature(words, "LUMOST6");
    case Condition::Keyword:
      return core::HasFeature(words, row.keyword) ||
             (row.orKeyword && core::HasFeature(words, row.orKeyword));
  }
  // Reached only for a condition value outside the enum; no row holds then.
  return false;
}

// Both files are opened before either is closed, and both are closed whatever the result, so a
// layout where only one file opens still releases it.
bool BothOpen(const ComponentFiles& files) {
  plat::FileId script = plat::files().open(files.script, "r");
  plat::FileId data = plat::files().open(files.data, "r");
  plat::files().close(script);
  plat::files().close(data);
  return script && data;
}

}  // namespace

std::vector<std::string> ComponentsToCheck(core::FeatureWords words) {
  std::vector<std::string> out;
  for (const MediaRow& row : kMediaRows) {
    if (!RowHolds(words, row)) continue;
    for (const char* c : row.components) {
      // A null entry ends the list, because aggregate initialization leaves a row's unused
      // component slots null.
      if (!c) break;
      if (row.onlyWithComponent && std::string_view(c) == row.onlyWithComponent &&
          !core::HasFeature(words, row.onlyWith))
        continue;
      out.emplace_back(c);
    }
    if (row.pdfHelp && core::HasFeature(words, "AddonPDFHLP")) out.emplace_back(row.pdfHelp);
  }
  return out;
}

std::vector<std::string> UnknownMediaKeywords() {
  std::vector<std::string> out;
  // All three keyword slots of every row are tested and null ones skipped, so a keyword used by
  // several rows is reported once per row.
  for (const MediaRow& row : kMediaRows)
    for (const char* k : {row.keyword, row.orKeyword, row.onlyWith})
      if (k && !core::IsKnownKeyword(k)) out.emplace_back(k);
  return out;
}

bool ComponentPresent(const Session& session, const std::string& name) {
  const core::SetupContext& c = core::Ctx();
  std::string lang = LanguageDir(c.Words, session.ComponentsInEnglish());
  ComponentFiles files;
  // Layouts are tried from 0 up, and the first where both files open wins. files keeps the last
  // layout's names, which the debug message shows.
  for (int layout = 0; layout < kLayoutCount; ++layout) {
    files = LayoutFiles(c.SourceDir.view(), lang, name, layout);
    if (BothOpen(files)) return true;
  }
  if (c.DebugMode) {
    core::AskWithText(core::Box::ComponentNotFound,
                      "File not found: " + files.script + " or " + files.data);
  }
  return false;
}

bool CheckInstallationMedia(const Session& session) {
  const core::SetupContext& c = core::Ctx();
  // A set patch mask counts as an announcement on its own. With no patch mask and every feature
  // word zero, nothing is announced and the check fails.
  bool anyWord = c.PatchMask != 0;
  for (std::uint32_t w : c.Words) anyWord = anyWord || w != 0;
  if (!anyWord) return false;
  // A patch disk is checked alone; the feature rows are skipped.
  if (c.PatchMask) return ComponentPresent(session, c.PatchDisk.str());
  bool ok = true;
  // ComponentPresent comes before && so every component is still probed, and reported in debug
  // mode, after the first one is found missing.
  for (const std::string& name : ComponentsToCheck(c.Words)) ok = ComponentPresent(session, name) && ok;
  return ok;
}

}  // namespace engine
