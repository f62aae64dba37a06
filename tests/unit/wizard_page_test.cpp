// The page framework: a page's picture and its help topic.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "wizard_fixture.h"

namespace wizardtest {

using namespace core;
using namespace setup;

namespace {

TEST_F(PageTest, PictureAndHelpFollowThePage) {
  // At state -1 the presentation page runs without its picture, while at state 0 it has one, so
  // the picture depends on the wizard state and not on the page alone.
  app.WizardState = -1;
  Run(PresentationPage(app), Press({kButtonCancel}));
  EXPECT_FALSE(p.dialogs.runs.at(0).picture);
  app.WizardState = 0;
  Ctx().HelpFile = "D:\\INSTALL.HLP";
  Run(PresentationPage(app), Press({kButtonHelp, kButtonCancel}));
  EXPECT_TRUE(p.dialogs.runs.at(0).picture);
  Run(LicensePage(app), Press({kButtonHelp, kButtonCancel}));
  // Help was pressed on both pages, yet only one call is recorded: the help file set above, with
  // topic 1.
  EXPECT_EQ(p.dialogs.helpCalls,
            (std::vector<std::pair<std::string, unsigned>>{{"D:\\INSTALL.HLP", 1}}));
}

}  // namespace

}  // namespace wizardtest
