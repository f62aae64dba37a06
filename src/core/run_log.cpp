#include "core/run_log.h"

#include "core/run.h"
#include "platform/platform.h"

namespace core {

void OpenRunLog(const std::string& path) {
  CloseRunLog();
  if (path.empty()) return;
  Run& run = CurrentRun();
  run.runLog.file = plat::files().openLog(path, true, false);
  if (!run.runLog.file) return;
  run.runLog.path = path;
  run.logPath = path;
}

void CloseRunLog() {
  Run& run = CurrentRun();
  if (run.runLog.file) plat::files().closeLog(run.runLog.file);
  run.runLog = KeptLog{};
  run.logPath.clear();
}

void LogLine(std::string_view line) {
  KeptLog& log = CurrentRun().runLog;
  if (!log.file) return;
  // Kept open, each line one unbuffered write: nothing waits in a buffer
  // if the process is killed.
  std::string text(line);
  text += "\r\n";
  plat::files().appendLog(log.file, text);
}

std::string EscapeForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace core
