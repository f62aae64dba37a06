// Answer files: what a run took from its pages and every message box
// answer, in an INI file a person can read and edit (-SAVEANSWERS=), and
// the same file replayed by an unattended run (-ANSWERS=).
//
//   [Pages]
//   AcceptLicense=1            the licence was accepted
//   User=...  Company=...      User Information
//   Language=ENGLISH|FRENCH    Type of Setup (the component language)
//   Dir=C:\LUMO                Destination Location
//   [Boxes]
//   1236=NO                    <English message id>=<OK|CANCEL|YES|NO>
#pragma once

#include <set>
#include <string>

#include "core/run_options.h"

namespace setup {

// Fills the options the command line left unset from `opt.answersPath`;
// false with `error` when the file cannot be read or holds a bad value.
bool LoadAnswerFile(core::RunOptions& opt, std::string& error);

// Writes `opt.saveAnswersPath` anew: the values of the pages that ran
// (`statesRun`, the wizard states), the language chosen, and the answer of
// every box of the run.
void SaveAnswerFile(const core::RunOptions& opt, const std::set<int>& statesRun, bool useEnglish);

}  // namespace setup
