// The run options of install.exe's command line: every switch, its values,
// and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run_options.h"
#include "platform/platform.h"

using namespace core;

// Switch names match regardless of case, and a value follows "=" or ":". -ANSWER takes an id, then
// "=", then yes or no, mapped to the dialog result codes. An empty -USER= still sets hasUser,
// which tells an empty name apart from no switch at all.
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

// The exit code is a plain decimal number up to 2147483647 and does not depend on -RESTART. Each
// parse starts from the defaults: restart is false after the second call, and the code is back to
// 0 after the empty list.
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

// -verify also turns on silent, and the later parse into the same o clears verify again.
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

// Every refusal fills error, and debug stays false even when a later switch is bad. The list
// covers: -DEBUG anywhere but first or written with "/"; unknown switches and bare words; a value
// on a switch that takes none; a missing value; a signed, out-of-range or trailing-text exit code;
// and an unknown language.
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

// Parsing goes on past a bad switch, so a later -LOG is still taken, and the error text names the
// switch that was refused.
TEST(RunOptions, LogIsKnownEvenAfterABadSwitch) {
  RunOptions o;
  std::string error;
  EXPECT_FALSE(ParseRunOptions({"-FOO", "-LOG=C:\\x.log"}, o, error));
  EXPECT_EQ(o.logPath, "C:\\x.log");
  EXPECT_NE(error.find("-FOO"), std::string::npos);
}
