/*
 * Derives the paths of a component's script and data file from location, language directory and
 * name.
 */
#include "engine/component_layout.h"

#include "core/features.h"

namespace engine {

std::string LanguageDir(core::FeatureWords words, bool useEnglish) {
  if (core::HasFeature(words, "RELEASE")) return {};
  return useEnglish ? "English\\" : "French\\";
}

ComponentFiles LayoutFiles(std::string_view location, std::string_view lang,
                           std::string_view name, int layout) {
  std::string base(location);
  base += lang;
  base += name;
  // Example: location D:\, lang English\, name LIB and layout 1 give D:\English\LIB\LIB.INS and
  // its .DAT.
  if (layout == 1) {
    base += '\\';
    base += name;
  }
  return {base + ".INS", base + ".DAT"};
}

}  // namespace engine
