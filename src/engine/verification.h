// Whether an installation is still whole: every file its uninstall log
// names, compared with the entry of the medium's component it came from.
// Reads only; nothing is written to the installation.
#pragma once

#include <set>
#include <string>

namespace engine {

struct VerifyCounts {
  int ok = 0;         // the same bytes as the medium's entry
  int missing = 0;    // named by a copy line of the medium, not there
  int changed = 0;    // there, with other bytes
  int extra = 0;      // there, written by the setup outside the copy lines
  int unchecked = 0;  // a compressed entry the setup's expander cannot read as whole
  // The components whose copy lines give a missing or changed file.
  std::set<std::string> damaged;
  bool whole() const { return missing == 0 && changed == 0; }
};

// Compares DestDir's uninstall log with the components of the medium
// (SourceDir) in the language given: one run-log line per file
// ("verify ok|missing|changed|extra|unchecked <path>") and a summary line.
// False when the uninstall log cannot be read (nothing compared).
bool VerifyInstallation(bool useEnglish, VerifyCounts& counts);

}  // namespace engine
