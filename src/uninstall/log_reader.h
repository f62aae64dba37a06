// Reading the uninstall log (core::kUninstallLogName): comment lines (";"), then "md
// <directory>" and "copy <file>" lines, in the order the setup wrote them.
// Add-on runs and service packs append to the same log, so a path may come
// more than once.
#pragma once

#include <string>
#include <vector>

namespace uninstall {

struct LogEntry {
  enum Kind { Directory, File };
  Kind kind;
  std::string path;  // as written, blanks at its ends removed
  int line;          // 1-based line number in the log
};

struct LogLineIgnored {
  int line;
  const char* why;  // "too-long", "unknown-verb", "no-path", "too-many-lines" (the rest unread)
};

struct UninstallLog {
  std::vector<LogEntry> entries;
  std::vector<LogLineIgnored> ignored;
};

// Reads the log; false when it cannot be opened. A line longer than any
// path the setup writes is ignored as a whole, never read as several lines.
bool ReadUninstallLog(const std::string& path, UninstallLog& out);

}  // namespace uninstall
