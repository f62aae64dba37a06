#include "core/run_log.h"

#include "core/run.h"
#include "platform/platform.h"

namespace core {

void OpenRunLog(const std::string& path) {
  CloseRunLog();
  if (!path.empty()) CurrentRun().runLog.Open(path, true, false);
}

void CloseRunLog() { CurrentRun().runLog.Close(); }

void LogLine(std::string_view line) {
  const KeptLog& log = CurrentRun().runLog;
  if (!log.file) return;
  // Kept open, each line one unbuffered write: nothing waits in a buffer
  // if the process is killed.
  std::string text(line);
  text += "\r\n";
  log.Append(text);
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
