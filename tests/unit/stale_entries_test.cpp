// Stale registry entries in a full run: the writers that do not run take
// their entries out when the user does not keep them, asked once.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "registration_fixture.h"

namespace regtest {

namespace {

// Feature bits.
constexpr std::uint32_t kLumo = 1u << 0, kRelease = 1u << 3, kEnglish = 1u << 4;

const std::vector<std::string> kCore = {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4",
                                        "Version", "Lumo_5", "Debug"};

TEST_F(RegistrationTest, StaleEntriesOfAbsentWritersGoWhenTheUserDoesNotKeepThem) {
  const std::string lumoKey = "HKLM\\Software\\CORVANE\\Lumo\\6.1\\";
  const char* stale[] = {"Targets\\ST5", "Tools\\AMST5", "Simulators\\SmartXA",
                         "Emulators\\Ferro-SXA", "Simulators\\P8WE5", "Emulators\\ICD900",
                         "Tools\\LIBMGRST7"};
  const struct {
    const char* name;
    std::uint32_t edition, addOn;
    int answer;
    std::vector<std::string> removed;  // in the writers' order
    std::size_t questions;
  } cases[] = {
      {"No: every stale entry goes, the question comes once", kLumo | kEnglish, 0, plat::kIdNo,
       {"Targets\\ST5", "Tools\\AMST5", "Tools\\LIBMGRST7", "Simulators\\SmartXA",
        "Emulators\\Ferro-SXA", "Simulators\\P8WE5", "Emulators\\ICD900"},
       1},
      {"Yes: every stale entry stays", kLumo | kEnglish, 0, plat::kIdYes, {}, 1},
      // A box that cannot be shown answers 0: no answer to act on, and no
      // second question either.
      {"the box fails: asked once, every stale entry stays", kLumo | kEnglish, 0, 0, {}, 1},
      // MifareTools installs P8WE5 again: S51Sim's removal leaves it alone.
      {"an entry another selected writer needs is not stale", kLumo | kEnglish, 1u << 15,
       plat::kIdNo,
       {"Targets\\ST5", "Tools\\AMST5", "Tools\\LIBMGRST7", "Simulators\\SmartXA",
        "Emulators\\Ferro-SXA", "Emulators\\ICD900"},
       1},
      {"not a LUMO edition: the registry is not touched", kRelease, 0, plat::kIdNo, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Word(core::kEditionMask, c.edition);
    Word(core::kAddOnMask, c.addOn);
    Components(kCore);
    Components({"MifSim"});
    // The entries an earlier installation left: it is registered, so the
    // environment configuration does not reset its configuration.
    core::Ctx().PreviousInstall = true;
    for (const char* e : stale) p.registry.setString(lumoKey + e, "Name", "stale");
    p.ui.answers.push_back(c.answer);
    Register();

    ASSERT_EQ(p.ui.boxes.size(), c.questions);
    if (c.questions) {
      EXPECT_EQ(p.ui.boxes[0].text, "#1236");
      EXPECT_EQ(p.ui.boxes[0].caption, "");
      EXPECT_EQ(p.ui.boxes[0].style, plat::kMbYesNo);
      EXPECT_EQ(p.ui.boxes[0].owner, p.ui.activeWindow());
    }
    std::vector<std::string> logged;
    for (const std::string& r : c.removed) logged.push_back("Software\\CORVANE\\Lumo\\6.1\\" + r);
    EXPECT_EQ(LogLines("remove "), logged);
    for (const char* e : stale) {
      bool removed = std::find(c.removed.begin(), c.removed.end(), e) != c.removed.end();
      EXPECT_EQ(p.registry.hasKey(lumoKey + e), !removed) << e;
    }
    EXPECT_TRUE(p.registry.hasKey(lumoKey + "Emulators")) << "only entries go, never their key";
  }
}

}  // namespace

}  // namespace regtest
