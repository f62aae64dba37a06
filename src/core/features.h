// Feature words and the keyword query every subsystem decides by.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/setup_context.h"

namespace core {

constexpr std::uint32_t kAnyBit = 0xFFFFFFFFu;  // keyword true when its word is nonzero

struct FeatureKeyword {
  const char* name;
  FeatureWord word;
  std::uint32_t bit;  // bit number, or kAnyBit
};

struct FeatureFile {
  FeatureWord word;
  const char* name;     // the word's name in logs ("EditionMask")
  const char* iniFile;  // medium INI carrying the word; null when none does
};

// The keyword table, one row per keyword.
extern const FeatureKeyword kFeatureKeywords[];
extern const std::size_t kFeatureKeywordCount;
// The ten words in table order, with their files.
extern const FeatureFile kFeatureFiles[kFeatureWordCount];

// Words the writers' and the media check's tables test that no medium can
// set: each row says why it is always false, so a word missing from both
// tables is a misspelling, not a choice.
struct UnsetKeyword {
  const char* name;
  const char* why;
};
extern const UnsetKeyword kUnsetKeywords[];
extern const std::size_t kUnsetKeywordCount;

// The ten words a medium announced, in table order: what every keyword rule
// decides by. A run's are SetupContext::Words; a test passes its own array.
using FeatureWords = const std::uint32_t (&)[kFeatureWordCount];

// 1 when a keyword of that name (compared as lstrcmpi does) has its bit set
// in `words`. An unknown word answers 0, like one whose bit is clear.
int HasFeature(FeatureWords words, std::string_view keyword);
// True for a word of the keyword table or of kUnsetKeywords (same comparison).
bool IsKnownKeyword(std::string_view keyword);
// A LUMO edition: "LUMO", "LUMOST6", "LUMOPHILIPS" or "LUMOINFINEON".
bool IsFullEdition(FeatureWords words);

}  // namespace core
