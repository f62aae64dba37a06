#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "core/messages.h"
#include "core/run.h"
#include "core/run_options.h"
#include "core/setup_context.h"

using namespace core;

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

TEST(RunOptions, RestartExitCodeIsANumberBesideRestart) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(ParseRunOptions({"-RestartExitCode=3010", "-RESTART"}, o, error)) << error;
  EXPECT_EQ(o.restartExitCode, 3010);
  EXPECT_TRUE(o.restart);
  ASSERT_TRUE(ParseRunOptions({"/RESTARTEXITCODE:2147483647"}, o, error)) << error;
  EXPECT_EQ(o.restartExitCode, 2147483647);
  EXPECT_FALSE(o.restart);
  ASSERT_TRUE(ParseRunOptions({}, o, error));
  EXPECT_EQ(o.restartExitCode, 0);
}

TEST(RunOptions, VerifyAndAnswerFiles) {
  RunOptions o;
  std::string error;
  ASSERT_TRUE(ParseRunOptions({"-verify", "-LOG=C:\\v.log"}, o, error)) << error;
  EXPECT_TRUE(o.verify);
  EXPECT_TRUE(o.silent);
  ASSERT_TRUE(ParseRunOptions({"-SaveAnswers=C:\\a b.ini", "/ANSWERS:C:\\r.ini"}, o, error)) << error;
  EXPECT_EQ(o.saveAnswersPath, "C:\\a b.ini");
  EXPECT_EQ(o.answersPath, "C:\\r.ini");
  EXPECT_FALSE(o.verify);
}

TEST(RunOptions, RefusesWhatItDoesNotKnow) {
  const std::vector<std::vector<std::string>> bad = {
      {"-SILENT", "-DEBUG"},  // -DEBUG only counts first
      {"/DEBUG"},             // and only with "-"
      {"/debug", "-SILENT"},
      {"-FOO"},
      {"install"},
      {"-ANSWER:x=OK"},
      {"-ANSWER:1072"},
      {"-ANSWER:1072=MAYBE"},
      {"-LANGUAGE=GERMAN"},
      {"-LOG"},
      {"-SILENT=1"},
      {"-RESTARTEXITCODE"},
      {"-RESTARTEXITCODE=-1"},
      {"-RESTARTEXITCODE=3010x"},
      {"-RESTARTEXITCODE=2147483648"},
      {"-RESTART=3010"},
      {"-VERIFY=1"},
      {"-SAVEANSWERS"},
      {"-ANSWERS="},
      {"-"},
  };
  for (const auto& args : bad) {
    RunOptions o;
    std::string error;
    EXPECT_FALSE(ParseRunOptions(args, o, error)) << args.back();
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(o.debug) << args.front();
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
    Box box;
    int answer;
  } cases[] = {
      {Box::CorruptedSource, plat::kIdOk}, {Box::FileInUse, plat::kIdCancel},
      {Box::OlderFile, plat::kIdNo},       {Box::OtherCopy, plat::kIdNo},
      {Box::ExitQuestion, plat::kIdCancel}, {Box::BadCommandLine, plat::kIdOk},
  };
  for (const auto& c : cases) EXPECT_EQ(RowOf(c.box).unattendedAnswer, c.answer) << RowOf(c.box).name;
}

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
