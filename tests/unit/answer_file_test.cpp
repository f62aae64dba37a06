// Answer files: an interactive run recorded, then replayed unattended on a
// fresh machine, ends with the same files and registry; the command line
// wins over the file; a box the file does not answer takes the unattended
// answer and the run log says so.
#include <gtest/gtest.h>

#include <sstream>

#include "core/messages.h"
#include "resources/resource_ids.h"
#include "setup/answer_file.h"
#include "setup/wizard_page.h"
#include "wizard_fixture.h"

using namespace wizardtest;
using namespace core;
using setup::kButtonExit;
using setup::kButtonNext;

namespace {

const char kAnswers[] = "C:\\answers.ini";

class AnswerFileTest : public WizardTest {
 protected:
  // The core component installs a file whose content depends on the
  // language chosen, so that the Type of Setup page's answer shows.
  void Arrange() override {
    for (const char* lang : {"English", "French"}) {
      std::string content = lang;
      std::string data = std::string("README.TXT") + '\0' + content;
      p.files.put(std::string("D:\\") + lang + "\\Lumo_1.INS",
                  "md DOC\r\ncopy README.TXT DOC P0 L" + std::to_string(content.size()) + "\r\n");
      p.files.put(std::string("D:\\") + lang + "\\Lumo_1.DAT", data);
    }
    Words(kLumo | kEnglish | kFrench);
  }
  AnswerFileTest() { Arrange(); }

  // Everything on the machine but the logs of the run and the answer file.
  std::string Machine() const {
    std::ostringstream out;
    for (const auto& [path, content] : p.files.files)
      if (path != fake::Fold("C:\\run.log") && path != fake::Fold(kAnswers)) out << path << "=" << content << "\n";
    for (const auto& [path, key] : p.registry.keys) {
      out << path << "\n";
      for (const auto& [name, value] : key.strings) out << "  " << name << "=" << value << "\n";
      for (const auto& [name, value] : key.dwords) out << "  " << name << "=" << value << "\n";
    }
    return out.str();
  }
  std::string Answer(const char* section, const char* key) const {
    return p.profile.has(kAnswers, section, key) ? p.profile.get(kAnswers, section, key) : "<none>";
  }
};

TEST_F(AnswerFileTest, InteractiveRunRecordedAndReplayedUnattended) {
  auto type = [](int id, const char* text) {
    return Action{[=](plat::MemoryPageView& v) { v.setText(id, text); }, {kButtonNext}};
  };
  Act({Press({kButtonNext}),                       // Presentation
       Press({kButtonNext}),                       // License Agreement: accepted
       Press({kButtonNext, 105}),                  // Readme: shown, then skipped
       {[](plat::MemoryPageView& v) {              // User Information
          v.setText(IDC_USER_NAME, "Ada");
          v.setText(IDC_COMPANY, "Analytical Engines");
        },
        {kButtonNext}},
       {[](plat::MemoryPageView& v) {              // Type of Setup: French components
          v.check(IDC_ENGLISH, false);
          v.check(IDC_FRENCH, true);
        },
        {kButtonNext}},
       type(IDC_DESTINATION, "C:\\Tools\\Pavo"),  // Destination Location
       Press({kButtonNext}),                       // Setup Settings
       Press({kButtonExit})});                     // Finish
  p.files.dirs.insert(fake::Fold("C:\\Tools"));
  Options().saveAnswersPath = kAnswers;
  ASSERT_EQ(Drive(), kExitInstalled);
  Ask(Box::ParallelDriver);  // a box of the run, answered Yes on the screen
  setup::SaveAnswerFile(Options(), app.StatesRun, app.UseEnglish);
  EXPECT_EQ(p.files.get("C:\\TOOLS\\PAVO\\DOC\\README.TXT"), "French");
  EXPECT_EQ(Answer("Pages", "AcceptLicense"), "1");
  EXPECT_EQ(Answer("Pages", "User"), "Ada");
  EXPECT_EQ(Answer("Pages", "Company"), "Analytical Engines");
  EXPECT_EQ(Answer("Pages", "Language"), "FRENCH");
  EXPECT_EQ(Answer("Pages", "Dir"), "C:\\Tools\\Pavo");
  EXPECT_EQ(Answer("Boxes", "1086"), "YES");
  const std::string recorded = Machine();
  const auto answers = p.profile.data[fake::Fold(kAnswers)];

  // A fresh machine, the same medium, the file replayed unattended.
  Fresh();
  p.profile.data[fake::Fold(kAnswers)] = answers;
  p.files.put(kAnswers, "");
  p.files.dirs.insert(fake::Fold("C:\\Tools"));
  RunOptions& o = Options();
  o.silent = true;
  o.answersPath = kAnswers;
  std::string error;
  ASSERT_TRUE(setup::LoadAnswerFile(o, error)) << error;
  EXPECT_EQ(o.answers.at(1086), plat::kIdYes);
  ASSERT_EQ(Drive(), kExitInstalled);
  EXPECT_TRUE(p.dialogs.runs.empty());  // no page shown
  EXPECT_EQ(Machine(), recorded);
}

TEST_F(AnswerFileTest, CommandLineWinsAndUnansweredBoxesSaySo) {
  p.profile.set(kAnswers, "Pages", "Dir", "C:\\From\\File");
  p.profile.set(kAnswers, "Pages", "User", "File User");
  p.profile.set(kAnswers, "Boxes", "1086", "yes");
  p.files.put(kAnswers, "");
  RunOptions& o = Options();
  o.silent = true;
  o.answersPath = kAnswers;
  o.hasDir = true;
  o.dir = "C:\\From\\Command";
  std::string error;
  ASSERT_TRUE(setup::LoadAnswerFile(o, error)) << error;
  EXPECT_EQ(o.dir, "C:\\From\\Command");
  EXPECT_EQ(o.user, "File User");
  EXPECT_FALSE(o.acceptLicense);  // not in the file
  EXPECT_EQ(Ask(Box::ParallelDriver), plat::kIdYes);
  EXPECT_EQ(Ask(Box::OtherCopy), plat::kIdNo);  // not in the file: the unattended answer
  EXPECT_EQ(LogLines("answer "), std::vector<std::string>{"answer 1074 not in the answer file: NO"});

  // Bad files are refused with the reason, as a bad command line is.
  const struct {
    const char* section;
    const char* key;
    const char* value;
    const char* why;
  } bad[] = {{"Pages", "Language", "GERMAN", "ENGLISH or FRENCH"}, {"Boxes", "1236", "MAYBE", "box 1236"}};
  for (const auto& b : bad) {
    RunOptions fresh;
    fresh.silent = true;
    fresh.answersPath = kAnswers;
    p.profile.set(kAnswers, b.section, b.key, b.value);
    EXPECT_FALSE(setup::LoadAnswerFile(fresh, error));
    EXPECT_NE(error.find(b.why), std::string::npos) << error;
    p.profile.write(kAnswers, b.section, b.key, nullptr);
  }
  RunOptions interactive;
  interactive.answersPath = kAnswers;
  EXPECT_FALSE(setup::LoadAnswerFile(interactive, error));
  EXPECT_NE(error.find("-SILENT"), std::string::npos);
}

}  // namespace
