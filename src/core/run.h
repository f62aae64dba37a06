// Everything one run of the setup keeps from its program entry to its exit:
// the context, the command line, the run log, and the few facts that are
// "once per run" (the first profile failure, the repeated unattended box,
// the registry values already read, the staging counters).
//
// One run is active at a time. The program entry makes it; each unit test
// makes its own, so nothing of an earlier run can leak into the next.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "core/entry_counters.h"
#include "core/run_options.h"
#include "core/setup_context.h"
#include "platform/platform.h"

namespace core {

// The last box an unattended run answered, to stop a run that would answer
// the same question for ever.
struct BoxRepeats {
  unsigned lastId = 0;
  std::string lastText;
  int count = 0;
};

// A log kept open from its first line to the end of the run, so a line
// costs one write and no open and close (FileApi::openLog).
struct KeptLog {
  plat::FileId file = 0;
  std::string path;  // the path it was opened with

  // Closes what was open, then opens `path`; a failure (and closed) when it
  // cannot be opened.
  plat::Status Open(const std::string& logPath, bool truncate, bool text);
  // A failure when the log is not open (code 0) or the bytes did not all
  // reach it.
  plat::Status Append(std::string_view bytes) const;
  void Close();
};

class Run {
 public:
  Run();
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  SetupContext context;
  RunOptions options;
  KeptLog runLog;  // closed: no run log
  KeptLog uninstallLog;  // the installation's uninstall log, written by the engine
  BoxRepeats boxRepeats;
  bool profileFailureReported = false;
  // The last text read of each user-information and Miscellaneous value:
  // a value missing later reads as the text read before.
  std::map<int, std::string> registryValueTexts;
  EntryCounters counters;
  // The answer each message box of the run got, by English id (the last
  // one when a box came again), for an answer file.
  std::map<unsigned, int> boxAnswers;
  char sectionName[32] = {};  // the one buffer the staging sections share
};

// The active run; only valid while one exists.
Run& CurrentRun();

}  // namespace core
