// The media check: which components each keyword announces, and the check
// of a medium before the first page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/features.h"
#include "engine/media_check.h"
#include "engine_fixture.h"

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

class MediaCheckTest : public enginetest::EngineTest {
 protected:
  void Edition(std::uint32_t mask) { core::Ctx().Words[core::kEditionMask] = mask; }
  void Present(const std::string& name) {
    p.files.put("D:\\English\\" + name + ".INS", "");
    p.files.put("D:\\English\\" + name + ".DAT", "");
  }
};

TEST_F(MediaCheckTest, TheMediumHoldsWhatTheWordsAnnounce) {
  // Nothing announced: nothing to install.
  EXPECT_FALSE(engine::CheckInstallationMedia(session));

  // A patch checks only its own component.
  core::Ctx().PatchMask = 1;
  core::Ctx().PatchDisk = "SP1";
  Edition(1);
  EXPECT_FALSE(engine::CheckInstallationMedia(session));
  Present("SP1");
  EXPECT_TRUE(engine::CheckInstallationMedia(session));

  // Stand-alone kits whose word is not among the first seven are checked,
  // not refused.
  Fresh();
  core::Ctx().Words[core::kToolsMXMask] = 1u << 5;
  for (const char* c : {"simmx", "ammx", "ccmx", "lkmx"}) Present(c);
  EXPECT_TRUE(engine::CheckInstallationMedia(session));

  // A script without its data file is missing; debug mode names every
  // missing component.
  Fresh();
  core::Ctx().DebugMode = true;
  core::Ctx().Words[core::kTools51Mask] = 0x3;  // AM51, CC51
  Present("am51");
  p.files.put("D:\\English\\cc51_1.INS", "");
  EXPECT_FALSE(engine::CheckInstallationMedia(session));
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "File not found: D:\\English\\cc51_1\\cc51_1.INS or D:\\English\\cc51_1\\cc51_1.DAT",
                            "File not found: D:\\English\\cc51_2\\cc51_2.INS or D:\\English\\cc51_2\\cc51_2.DAT"}));
  EXPECT_EQ(p.ui.boxes[0].caption, "Lumo");
}

}  // namespace
