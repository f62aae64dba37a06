#include "uninstall/log_reader.h"

#include <cstring>
#include <string_view>

#include "core/text_rules.h"
#include "platform/platform.h"

namespace uninstall {

namespace {

// Room for "copy " and the longest path, with plenty to spare; anything
// longer is not a line the setup wrote.
constexpr int kLineBuffer = 1024;
// Far more lines than the whole kit writes; a log beyond it is not the
// setup's, and reading on would only fill the memory.
constexpr int kMaxLines = 100000;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

void Parse(std::string_view line, int number, UninstallLog& out) {
  line = Trim(line);
  if (line.empty() || line.front() == ';') return;
  std::size_t cut = line.find_first_of(" \t");
  std::string_view verb = line.substr(0, cut);
  std::string_view path = cut == std::string_view::npos ? std::string_view() : Trim(line.substr(cut));
  LogEntry::Kind kind;
  if (core::EqualsNoCase(verb, "md")) {
    kind = LogEntry::Directory;
  } else if (core::EqualsNoCase(verb, "copy")) {
    kind = LogEntry::File;
  } else {
    out.ignored.push_back({number, "unknown-verb"});
    return;
  }
  if (path.empty()) {
    out.ignored.push_back({number, "no-path"});
    return;
  }
  out.entries.push_back({kind, std::string(path), number});
}

}  // namespace

bool ReadUninstallLog(const std::string& path, UninstallLog& out) {
  out = UninstallLog();
  plat::FileApi& fs = plat::files();
  plat::FileId f = fs.open(path, "rt");
  if (!f) return false;
  char buf[kLineBuffer];
  int number = 0;
  bool inLongLine = false;  // the rest of a line already found too long
  for (;;) {
    // The last byte tells whether the read filled the buffer without
    // reaching the line's end, whatever zero bytes the line holds.
    buf[sizeof buf - 1] = 'x';
    if (!fs.readLine(f, buf, sizeof buf)) break;
    bool full = buf[sizeof buf - 1] == '\0' && buf[sizeof buf - 2] != '\n';
    if (inLongLine) {
      inLongLine = full;
      continue;
    }
    if (++number > kMaxLines) {
      out.ignored.push_back({number, "too-many-lines"});
      break;
    }
    if (full) {
      out.ignored.push_back({number, "too-long"});
      inLongLine = true;
      continue;
    }
    // A zero byte ends the text there, as it would for any C string.
    Parse(std::string_view(buf, std::strlen(buf)), number, out);
  }
  fs.close(f);
  return true;
}

}  // namespace uninstall
