/*
 * Defines three tables: one maps keyword names to a bit of one feature word, one pairs each word
 * with its INI file, and one lists keywords no medium can set. It answers keyword queries against
 * words the caller passes in. HasFeature and IsKnownKeyword both scan linearly with EqualsNoCase.
 * IsKnownKeyword also accepts the unset list, which HasFeature never consults, so such a name
 * always answers 0. IsFullEdition is built from four HasFeature calls.
 */
#include "core/features.h"

#include "core/text_rules.h"

namespace core {

// Rows follow FeatureWord order. The null iniFile on the 80251 row is why MN251 stands in
// kUnsetKeywords.
const FeatureFile kFeatureFiles[kFeatureWordCount] = {
    {kEditionMask, "EditionMask", "INSTLUMO.INI"},
    {kTools51Mask, "Tools51Mask", "INST51.INI"},
    {kToolsXAMask, "ToolsXAMask", "INSTXA.INI"},
    {kToolsST6Mask, "ToolsST6Mask", "INSTST6.INI"},
    {kTools251Mask, "Tools251Mask", nullptr},  // no medium file loads it
    {kToolsMXMask, "ToolsMXMask", "INSTMX.INI"},
    {kToolsXEMask, "ToolsXEMask", "INSTXE.INI"},
    {kAddOnMask, "AddOnMask", "INSTADON.INI"},
    {kToolsST5Mask, "ToolsST5Mask", "INSTST5.INI"},
    {kToolsST7Mask, "ToolsST7Mask", "INSTST7.INI"},
};

// One row per name, giving a word and a bit number, or kAnyBit for true whenever the word is
// nonzero. A bit may carry two names, as add-on bit 24 carries both Triscend-E5 and UPSD-OPI.
const FeatureKeyword kFeatureKeywords[] = {
    {"LUMO", kEditionMask, 0},
    {"LUMOPHILIPS", kEditionMask, 1},
    {"LUMOST6", kEditionMask, 2},
    {"RELEASE", kEditionMask, 3},
    {"ENGLISH", kEditionMask, 4},
    {"FRENCH", kEditionMask, 5},
    {"LUMOINFINEON", kEditionMask, 7},
    {"TEST", kEditionMask, 12},

    {"8051-Tools", kTools51Mask, kAnyBit},
    {"AM51", kTools51Mask, 0},
    {"CC51", kTools51Mask, 1},
    {"LK51", kTools51Mask, 2},
    {"EM51", kTools51Mask, 3},
    {"OS51", kTools51Mask, 4},
    {"MN51", kTools51Mask, 5},
    {"T8XC51FP", kTools51Mask, 6},
    {"LPC", kTools51Mask, 25},

    {"XA-Tools", kToolsXAMask, kAnyBit},
    {"AMXA", kToolsXAMask, 0},
    {"CCXA", kToolsXAMask, 1},
    {"LKXA", kToolsXAMask, 2},
    {"OSXA", kToolsXAMask, 3},
    {"MNXA", kToolsXAMask, 4},
    {"EB-XA", kToolsXAMask, 25},

    {"ST6-Tools", kToolsST6Mask, kAnyBit},
    {"AMST6", kToolsST6Mask, 0},
    {"CCST6", kToolsST6Mask, 1},
    {"LKST6", kToolsST6Mask, 2},
    {"CEIBOEMUST6", kToolsST6Mask, 4},

    {"80251-Tools", kTools251Mask, kAnyBit},
    {"AM251", kTools251Mask, 0},
    {"CC251", kTools251Mask, 1},
    {"LK251", kTools251Mask, 2},

    {"MX-Tools", kToolsMXMask, kAnyBit},
    {"AMMX", kToolsMXMask, 0},
    {"CCMX", kToolsMXMask, 1},
    {"LKXMX", kToolsMXMask, 2},
    {"80C51MX", kToolsMXMask, 5},

    {"XE-Tools", kToolsXEMask, kAnyBit},
    {"XE8000", kToolsXEMask, kAnyBit},
    {"TOOLSXE", kToolsXEMask, 0},
    {"CodePackerXE", kToolsXEMask, 17},

    {"AddOn-Tools", kAddOnMask, kAnyBit},
    {"SXASim", kAddOnMask, 0},
    {"SXAEmu", kAddOnMask, 1},
    {"MRKITools", kAddOnMask, 2},
    {"MRKIEmu", kAddOnMask, 3},
    {"MicSim", kAddOnMask, 4},
    {"PAROSSim", kAddOnMask, 5},
    {"PAROSEmu", kAddOnMask, 6},
    {"S51Sim", kAddOnMask, 7},
    {"S51Emu", kAddOnMask, 8},
    {"Flip51Sim", kAddOnMask, 9},
    {"Flip51Emu", kAddOnMask, 10},
    {"Risc51Sim", kAddOnMask, 11},
    {"Risc51Emu", kAddOnMask, 12},
    {"SXA2Sim", kAddOnMask, 13},
    {"SXA2SimLite", kAddOnMask, 14},
    {"MifareTools", kAddOnMask, 15},
    {"MifareEmu", kAddOnMask, 16},
    {"CodePacker51", kAddOnMask, 17},
    {"SXA2Emu", kAddOnMask, 18},
    {"MRKIITools", kAddOnMask, 19},
    {"MRKIIEmu", kAddOnMask, 20},
    {"CodePackerXA", kAddOnMask, 21},
    {"SXA2EmuLite", kAddOnMask, 22},
    {"AddonPDFHLP", kAddOnMask, 23},
    {"Triscend-E5", kAddOnMask, 24},
    {"UPSD-OPI", kAddOnMask, 24},
    {"MSC1210-OPI", kAddOnMask, 26},
    {"CCPP51", kAddOnMask, 27},
    {"XX-Sim", kAddOnMask, 28},

    {"ST5-Tools", kToolsST5Mask, kAnyBit},
    {"AMST5", kToolsST5Mask, 0},
    {"CCST5", kToolsST5Mask, 1},
    {"LKST5", kToolsST5Mask, 2},
    {"ST5", kToolsST5Mask, 5},
    {"CodePackerST5", kToolsST5Mask, 21},

    {"ST7-Tools", kToolsST7Mask, kAnyBit},
    {"Wizard", kToolsST7Mask, kAnyBit},
    {"AMST7", kToolsST7Mask, 0},
    {"CCST7", kToolsST7Mask, 1},
    {"LKST7", kToolsST7Mask, 2},
    {"ST7", kToolsST7Mask, 5},
    {"CodePackerST7", kToolsST7Mask, 21},
};
// Counted from the array itself, so the exported count follows any row added or removed.
const std::size_t kFeatureKeywordCount = sizeof(kFeatureKeywords) / sizeof(kFeatureKeywords[0]);

const UnsetKeyword kUnsetKeywords[] = {
    // The 80251 family's ROM monitor: the family's word is loaded from no
    // file, and no bit of it is named for a monitor.
    {"MN251", "no bit of the 80251 word carries it"},
    // The ST6 emulator's component in the media check: the ST6 word names
    // no emulator bit (its writer tests "ST6-Tools" instead).
    {"EMST6", "no bit of the ST6 word carries it"},
};
const std::size_t kUnsetKeywordCount = sizeof(kUnsetKeywords) / sizeof(kUnsetKeywords[0]);

// True for a name in either table, so a caller can tell a keyword that is always false from a
// misspelling; HasFeature alone cannot, since both answer 0.
bool IsKnownKeyword(std::string_view keyword) {
  for (const FeatureKeyword& k : kFeatureKeywords)
    if (EqualsNoCase(keyword, k.name)) return true;
  for (const UnsetKeyword& k : kUnsetKeywords)
    if (EqualsNoCase(keyword, k.name)) return true;
  return false;
}

// Does not stop at the first row with a matching name: it returns 1 at the first such row whose
// bit is set, and 0 only after the whole table. Example: words[kEditionMask] = 0x84 makes
// LUMOINFINEON true, since (0x84 >> 7) & 1 = 1.
int HasFeature(FeatureWords words, std::string_view keyword) {
  for (const FeatureKeyword& k : kFeatureKeywords) {
    if (!EqualsNoCase(keyword, k.name)) continue;
    std::uint32_t w = words[k.word];
    // With kAnyBit any set bit counts: words[kToolsXAMask] = 0x02000000, only EB-XA's bit 25,
    // still makes XA-Tools true.
    bool set = k.bit == kAnyBit ? w != 0 : ((w >> k.bit) & 1u) != 0;
    if (set) return 1;  // a bit may carry two keywords; keep looking otherwise
  }
  return 0;
}

// Counts edition bits 0, 2, 1 and 7 only; RELEASE, ENGLISH, FRENCH and TEST do not make a full
// edition.
bool IsFullEdition(FeatureWords words) {
  return HasFeature(words, "LUMO") || HasFeature(words, "LUMOST6") ||
         HasFeature(words, "LUMOPHILIPS") || HasFeature(words, "LUMOINFINEON");
}

}  // namespace core
