// mkcomponent --check: a finished medium read offline by the setup's own
// code (configuration loader, media check, writers, script reader, entry
// extraction, CSV reader), so that what the setup would read otherwise than
// meant is found before the medium reaches a PC.
#pragma once

#include <string>
#include <vector>

namespace mkcomponent {

struct Finding {
  enum class Severity { Warning, Error };
  Severity severity = Severity::Error;
  std::string file;  // on the medium, as the setup names it ("English\am51.INS")
  int line = 0;      // 0: the file as a whole
  std::string what;  // what the setup would do, and why
};

struct CheckResult {
  std::vector<Finding> findings;
  int components = 0;   // component pairs read
  int scriptLines = 0;  // script lines read
  int entries = 0;      // data-file entries extracted
  int errors() const;
  int warnings() const;
  // 0 clean, 1 warnings only, 2 errors.
  int exitCode() const;
};

// Checks the medium in the host folder `medium` (the folder that holds
// install.exe and the INI files). Runs with no platform and no setup run
// active; leaves none.
CheckResult CheckMedium(const std::string& medium);

// "error English\am51.INS:12: ..." (no ":<line>" for a whole file).
std::string FormatFinding(const Finding& f);
std::string FormatSummary(const CheckResult& r);

}  // namespace mkcomponent
