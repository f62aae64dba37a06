/*
 * Loads an INI answer file into the run options before an unattended run, and writes one after a
 * run. LoadAnswerFile fills only the options the command line left unset. It checks the language
 * and each box answer, and stops at the first bad value with an error text. SaveAnswerFile removes
 * any older file, then writes the values of the wizard states that ran and every box answer the
 * run recorded. Both use the Pages and Boxes sections, and box keys are English message ids.
 */
#include "setup/answer_file.h"

#include <cstdlib>

#include "core/message_catalogue.h"
#include "core/messages.h"
#include "core/profile_io.h"
#include "core/run.h"
#include "core/setup_context.h"
#include "core/text_rules.h"
#include "platform/platform.h"

namespace setup {

using namespace core;

namespace {

constexpr char kPages[] = "Pages";
constexpr char kBoxes[] = "Boxes";
// The wizard states whose pages give values (see page_table.cpp).
constexpr int kLicenseState = 1;
constexpr int kUserInfoState = 3;
constexpr int kSetupTypeState = 4;
constexpr int kDestinationState = 5;

// True only when the profile reader returns 1; the value is read from the named file with an empty
// directory and at most kPathSize.
bool Read(const std::string& file, const char* section, const std::string& key, std::string& out) {
  return ReadSetupProfile("", key, section, out, kPathSize, file) == 1;
}

// Compares case-insensitively with the names AnswerName gives for OK, CANCEL, YES and NO; 0 when
// nothing matches, which LoadAnswerFile reports as a bad value.
int ButtonOf(const std::string& word) {
  for (int id : {plat::kIdOk, plat::kIdCancel, plat::kIdYes, plat::kIdNo})
    if (EqualsNoCase(word, AnswerName(id))) return id;
  return 0;
}

}  // namespace

bool LoadAnswerFile(RunOptions& opt, std::string& error) {
  const std::string& file = opt.answersPath;
  // Without an answer file there is nothing to load, and that is no error.
  if (file.empty()) return true;
  if (!opt.silent) {
    error = "-ANSWERS replays an unattended run: give -SILENT too";
    return false;
  }
  if (!plat::files().exists(file)) {
    error = "-ANSWERS: cannot read \"" + file + "\"";
    return false;
  }
  std::string v;
  // What the command line gives wins over the file.
  if (!opt.hasDir && Read(file, kPages, "Dir", v)) {
    opt.hasDir = true;
    opt.dir = v;
  }
  if (!opt.hasUser && Read(file, kPages, "User", v)) {
    opt.hasUser = true;
    opt.user = v;
  }
  if (!opt.hasCompany && Read(file, kPages, "Company", v)) {
    opt.hasCompany = true;
    opt.company = v;
  }
  // A language of -1 means the command line gave none; ENGLISH becomes 1 and FRENCH 0.
  if (opt.language == -1 && Read(file, kPages, "Language", v)) {
    if (EqualsNoCase(v, "ENGLISH")) {
      opt.language = 1;
    } else if (EqualsNoCase(v, "FRENCH")) {
      opt.language = 0;
    } else {
      error = "-ANSWERS: Language must be ENGLISH or FRENCH, got \"" + v + "\"";
      return false;
    }
  }
  // Any value but exactly "1" leaves acceptLicense as it was: the file can set it but never clear
  // it.
  if (Read(file, kPages, "AcceptLicense", v) && v == "1") opt.acceptLicense = true;
  for (std::size_t i = 0; i < kBoxRowCount; ++i) {
    unsigned id = kBoxRows[i].englishId;
    // Skips rows without an English id, boxes the command line already answered, and ids the file
    // does not name.
    if (!id || opt.answers.count(id) || !Read(file, kBoxes, std::to_string(id), v)) continue;
    int button = ButtonOf(v);
    if (!button) {
      error = "-ANSWERS: box " + std::to_string(id) + " has \"" + v + "\", not OK, CANCEL, YES or NO";
      return false;
    }
    opt.answers[id] = button;
  }
  return true;
}

void SaveAnswerFile(const RunOptions& opt, const std::set<int>& statesRun, bool useEnglish) {
  const std::string& file = opt.saveAnswersPath;
  if (file.empty()) return;
  plat::files().removeFile(file, plat::ReadOnlyFile::Leave);  // written anew, never merged with an older run's
  const SetupContext& c = Ctx();
  auto put = [&](const char* section, const std::string& key, const std::string& value) {
    plat::profile().write(file, section, key, value.c_str());
  };
  // The licence was accepted when the run went on past its page.
  if (statesRun.count(kLicenseState) && statesRun.upper_bound(kLicenseState) != statesRun.end())
    put(kPages, "AcceptLicense", "1");
  if (statesRun.count(kUserInfoState)) {
    put(kPages, "User", c.UserName.str());
    put(kPages, "Company", c.Company.str());
  }
  if (statesRun.count(kSetupTypeState)) put(kPages, "Language", useEnglish ? "ENGLISH" : "FRENCH");
  if (statesRun.count(kDestinationState)) put(kPages, "Dir", c.DestDir.str());
  // Every recorded answer is written under its message id as OK, CANCEL, YES, NO or NONE.
  for (const auto& [id, answer] : CurrentRun().boxAnswers) put(kBoxes, std::to_string(id), AnswerName(answer));
}

}  // namespace setup
