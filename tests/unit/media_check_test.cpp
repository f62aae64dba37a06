// The media check's table: which components each keyword announces.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/features.h"
#include "engine/media_check.h"

using namespace engine;

namespace {

TEST(MediaTable, KeywordsAnnounceTheirComponents) {
  const struct {
    core::FeatureWord word;
    std::uint32_t value;
    std::vector<std::string> components;
  } cases[] = {
      {core::kEditionMask, 0x1, {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Lumo_5", "Debug"}},
      {core::kEditionMask, 0x4, {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Version", "Debug"}},  // LUMOST6
      {core::kTools51Mask, 0x4, {"cc51_1", "cc51_2"}},                                         // LK51 alone
      {core::kAddOnMask, (1u << 13) | (1u << 23), {"Version", "sxa21sim", "ccamsxa", "sxa21ph"}},
      {core::kAddOnMask, 1u << 13, {"Version", "sxa21sim", "ccamsxa"}},
      {core::kAddOnMask, 1u << 24, {"Version", "Trie5"}},  // Triscend-E5 shares its bit
      {core::kToolsST5Mask, 1u << 5, {"simst5", "amst5", "lkst5"}},
      {core::kToolsST5Mask, (1u << 5) | 2u, {"simst5", "amst5", "ccst5", "lkst5"}},
      {core::kToolsST7Mask, 1u << 5, {"simst7", "amst7", "ccst7", "lkst7", "Wizard"}},
      {core::kToolsXEMask, 1, {"simxe", "toolsxe"}},
      {core::kToolsMXMask, 1u << 5, {"simmx", "ammx", "ccmx", "lkmx"}},
  };
  for (const auto& c : cases) {
    std::uint32_t words[core::kFeatureWordCount] = {};
    words[c.word] = c.value;
    EXPECT_EQ(ComponentsToCheck(words), c.components) << c.word << " = " << c.value;
  }
}

TEST(MediaCheck, EveryRowTestsAKeywordThatExists) {
  EXPECT_EQ(UnknownMediaKeywords(), std::vector<std::string>{});
}

}  // namespace
