#include "core/run_log.h"

#include "core/run.h"
#include "platform/platform.h"

namespace core {

void OpenRunLog(const std::string& path) {
  CurrentRun().logPath.clear();
  if (path.empty()) return;
  plat::FileId f = plat::files().open(path, "wb");
  if (!f) return;
  plat::files().close(f);
  CurrentRun().logPath = path;
}

void CloseRunLog() { CurrentRun().logPath.clear(); }

void LogLine(std::string_view line) {
  if (CurrentRun().logPath.empty()) return;
  // Opened and closed for every line: nothing waits in a buffer if the
  // process is killed or the machine stops.
  plat::FileId f = plat::files().open(CurrentRun().logPath, "ab");
  if (!f) return;
  std::string text(line);
  text += "\r\n";
  plat::files().write(f, text.data(), text.size());
  plat::files().close(f);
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
