#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "setup/messages.h"
#include "setup/run_options.h"
#include "setup/setup_context.h"

using namespace setup;

TEST(RunOptions, ParsesEverySwitchIgnoringCase) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(ParseRunOptions({"-debug", "-Silent", "-LOG=C:\\a b.log", "-answer:1072=yes",
                               "-ANSWER=1236=No", "/DIR=D:\\X", "-USER=", "-COMPANY=Acme",
                               "-language=french", "-AcceptLicense", "-RESTART"},
                              o, error))
      << error;
  EXPECT_TRUE(o.debug);
  EXPECT_TRUE(o.silent);
  EXPECT_EQ(o.logPath, "C:\\a b.log");
  EXPECT_EQ(o.answers.at(1072), plat::kIdYes);
  EXPECT_EQ(o.answers.at(1236), plat::kIdNo);
  EXPECT_TRUE(o.hasDir);
  EXPECT_EQ(o.dir, "D:\\X");
  EXPECT_TRUE(o.hasUser);
  EXPECT_EQ(o.user, "");
  EXPECT_EQ(o.company, "Acme");
  EXPECT_EQ(o.language, 0);
  EXPECT_TRUE(o.acceptLicense);
  EXPECT_TRUE(o.restart);
}

TEST(RunOptions, RefusesWhatItDoesNotKnow) {
  const std::vector<std::vector<std::string>> bad = {
      {"-SILENT", "-DEBUG"},  // -DEBUG only counts first
      {"-FOO"},
      {"install"},
      {"-ANSWER:x=OK"},
      {"-ANSWER:1072"},
      {"-ANSWER:1072=MAYBE"},
      {"-LANGUAGE=GERMAN"},
      {"-LOG"},
      {"-SILENT=1"},
      {"-"},
  };
  for (const auto& args : bad) {
    RunOptions o;
    std::string error;
    EXPECT_FALSE(ParseRunOptions(args, o, error)) << args.back();
    EXPECT_FALSE(error.empty());
  }
}

TEST(RunOptions, LogIsKnownEvenAfterABadSwitch) {
  RunOptions o;
  std::string error;
  EXPECT_FALSE(ParseRunOptions({"-FOO", "-LOG=C:\\x.log"}, o, error));
  EXPECT_EQ(o.logPath, "C:\\x.log");
  EXPECT_NE(error.find("-FOO"), std::string::npos);
}

TEST(SilentAnswers, DefaultsAreTheSafeButtons) {
  const struct {
    unsigned id;
    unsigned style;
    int answer;
  } cases[] = {
      {1069, plat::kMbOk, plat::kIdOk},          {1071, plat::kMbOkCancel, plat::kIdCancel},
      {1072, plat::kMbYesNo, plat::kIdNo},       {1074, plat::kMbYesNo, plat::kIdNo},
      {1086, plat::kMbYesNo, plat::kIdNo},       {1236, plat::kMbYesNo, plat::kIdYes},
      {1063, plat::kMbOkCancel, plat::kIdCancel}, {0, plat::kMbOk | plat::kMbIconStop, plat::kIdOk},
  };
  for (const auto& c : cases) EXPECT_EQ(SilentDefaultAnswer(c.id, c.style), c.answer) << c.id;
}

TEST(SilentAnswers, GivenAnswersWinUntilTheyWouldLoop) {
  fake::FakePlatform p;
  ResetContext();
  Options() = RunOptions{};
  Options().silent = true;
  Options().answers[1071] = plat::kIdOk;     // "retry" the file in use
  Options().answers[1072] = plat::kIdCancel;  // not a button of a Yes/No box
  MessageBoxRequest inUse{1071, "FOO.DLL is in use", "c", plat::kMbOkCancel, 0};
  int answers[8];
  for (int& a : answers) a = ShowMessageBox(inUse);
  EXPECT_EQ(answers[0], plat::kIdOk);
  EXPECT_EQ(answers[7], plat::kIdCancel) << "a retried box falls back to its default";
  EXPECT_EQ(ShowMessageBox({1072, "older", "c", plat::kMbYesNo, 0}), plat::kIdNo);
  EXPECT_TRUE(p.ui.boxes.empty()) << "silent runs show nothing";
}
