// Command line of install.exe: "-DEBUG" (first argument only) and the
// switches of unattended runs. Switches are case-insensitive.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace core {

struct RunOptions {
  bool debug = false;
  bool silent = false;
  std::map<unsigned, int> answers;  // English message id -> button id
  std::string logPath;
  bool hasDir = false;
  std::string dir;
  bool hasUser = false;
  std::string user;
  bool hasCompany = false;
  std::string company;
  int language = -1;  // -1 default, 1 English, 0 French (the UseEnglish value)
  bool acceptLicense = false;
  bool restart = false;
  // The exit code of an unattended run that ends where Finish would end the
  // Windows session and was not asked to (-RESTART): 0 unless given.
  int restartExitCode = 0;
  // Compare the installation with the medium instead of installing; runs
  // unattended (it sets `silent`).
  bool verify = false;
  // Verify, then install again the components that own a missing or
  // changed file, and verify once more; unattended too.
  bool repair = false;
  // -SAVEANSWERS=: where the run's answers are written at its end.
  std::string saveAnswersPath;
  // -ANSWERS=: the answer file an unattended run replays (its values fill
  // what the command line left unset).
  std::string answersPath;
};

// Parses argv[1..]; false with `error` set for an unknown or malformed switch.
bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string& error);

RunOptions& Options();

}  // namespace core
