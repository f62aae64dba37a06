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

// A line the uninstaller cannot act on. Whatever it named stays on the
// disk, so an uninstallation that met one is never complete.
struct LogLineIgnored {
  int line;
  // "too-long", "unknown-verb", "no-path", "bad-byte" (a zero byte or the
  // old end-of-file mark 0x1A: not text the setup wrote), "too-many-lines"
  // (the rest unread).
  const char* why;
};

struct UninstallLog {
  std::vector<LogEntry> entries;
  std::vector<LogLineIgnored> ignored;
};

// Reads the log as bytes to its very end; false when it cannot be opened.
// A line longer than any path the setup writes is ignored as a whole,
// never read as several lines.
bool ReadUninstallLog(const std::string& path, UninstallLog& out);

}  // namespace uninstall
