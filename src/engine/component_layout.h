// Where a component's script and data file lie on a medium: in the language
// directory ("English\", "French\", none for a tool release) either side by
// side or in a folder named after the component.
#pragma once

#include <string>
#include <string_view>

#include "core/features.h"

namespace engine {

struct ComponentFiles {
  std::string script;  // <name>.INS
  std::string data;    // <name>.DAT
};

constexpr int kLayoutCount = 2;

// "" when the feature words say "RELEASE", else "English\" or "French\" by
// the wizard's choice.
std::string LanguageDir(core::FeatureWords words, bool useEnglish);
// layout 0: location + lang + name.INS; layout 1: location + lang + name\name.INS.
ComponentFiles LayoutFiles(std::string_view location, std::string_view lang,
                           std::string_view name, int layout);

}  // namespace engine
