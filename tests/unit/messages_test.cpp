// Message boxes: the answers an unattended run gives, and what an
// interactive run shows.
#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/run.h"
#include "core/run_options.h"
#include "platform/fake/fake_platform.h"

using namespace core;

namespace {

// In a silent run, Ask looks up Options().answers by the box's English string id (1071 for
// FileInUse, 1072 for OlderFile here) and uses the answer only when it is one of the box's
// buttons; otherwise it uses the row's unattended answer. An OK that retries FileInUse is honoured
// at first, but by the eighth ask it has fallen back to the default Cancel.
TEST(SilentAnswers, GivenAnswersWinUntilTheyWouldLoop) {
  fake::FakePlatform p;
  core::Run run;
  Options().silent = true;
  Options().answers[1071] = plat::kIdOk;     // "retry" the file in use
  Options().answers[1072] = plat::kIdCancel;  // not a button of a Yes/No box
  int answers[8];
  for (int& a : answers) a = Ask(Box::FileInUse, {"FOO.DLL"});
  EXPECT_EQ(answers[0], plat::kIdOk);
  EXPECT_EQ(answers[7], plat::kIdCancel) << "a retried box falls back to its default";
  EXPECT_EQ(Ask(Box::OlderFile, {"FOO.DLL"}), plat::kIdNo);
  EXPECT_TRUE(p.ui.boxes.empty()) << "silent runs show nothing";
}

// Interactive Ask formats string 1071 with its values, takes the caption from string 1061 and the
// style from the box's row, and returns the answer the fake's queue supplies. The owner is the
// main window unless one is passed. InvalidInput takes the passed window, but NotComplete has no
// owner even when one is passed.
TEST(Boxes, InteractiveRunsShowTheRowsStyleCaptionAndOwner) {
  fake::FakePlatform p;
  core::Run run;
  p.system.strings[1061] = "Setup";
  p.system.strings[1071] = "%s is in use";
  p.ui.answers.push_back(plat::kIdOk);
  EXPECT_EQ(Ask(Box::FileInUse, {"FOO.DLL"}), plat::kIdOk);
  ASSERT_EQ(p.ui.boxes.size(), 1u);
  EXPECT_EQ(p.ui.boxes[0].text, "FOO.DLL is in use");
  EXPECT_EQ(p.ui.boxes[0].caption, "Setup");
  EXPECT_EQ(p.ui.boxes[0].style, plat::kMbOkCancel | plat::kMbIconExclamation);
  EXPECT_EQ(p.ui.boxes[0].owner, p.ui.mainWindow());
  Ask(Box::InvalidInput, {}, 77);
  EXPECT_EQ(p.ui.boxes.at(1).owner, 77u) << "a page's box belongs to the page";
  Ask(Box::NotComplete, {}, 77);
  EXPECT_EQ(p.ui.boxes.at(2).owner, plat::kNoWindow);
}

}  // namespace
