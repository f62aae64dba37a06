// The setup-path prompt: the location it gives back ends with a backslash.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wizard_fixture.h"

namespace wizardtest {

using namespace core;
using namespace setup;

namespace {

using SetupPathPromptTest = WizardTest;

TEST_F(SetupPathPromptTest, SetupPathPromptEndsItsPathWithABackslash) {
  const struct {
    std::vector<std::string> typed;  // tried in turn
    std::vector<int> buttons;
    bool ok;
    const char* location;
  } cases[] = {
      {{"E:"}, {kButtonOk}, true, "E:\\"},
      {{"E:\\kit\\"}, {kButtonOk}, true, "E:\\kit\\"},
      {{""}, {kButtonOk}, false, "D:\\"},  // empty: the prompt stays; closed by Cancel
      {{"F:\\x"}, {kButtonCancel}, false, "D:\\"},
  };
  for (const auto& c : cases) {
    std::string typed = c.typed[0];
    p.dialogs.actions.push_back(
        {[typed](plat::MemoryPageView& v) { v.type(215, typed); }, c.buttons});
    std::string location = "D:\\";
    EXPECT_EQ(app.PromptForSetupPath("Insert the disk", location), c.ok) << typed;
    EXPECT_EQ(location, c.location);
    const auto& view = p.dialogs.runs.back().view;
    EXPECT_EQ(p.dialogs.runs.back().resource, 15);
    EXPECT_EQ(const_cast<plat::MemoryPageView&>(view).at(216).text, "Insert the disk");
  }
}

}  // namespace

}  // namespace wizardtest
