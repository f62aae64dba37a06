#include "uninstall/log_reader.h"

#include <string_view>

#include "core/text_rules.h"
#include "platform/platform.h"

namespace uninstall {

namespace {

// Room for "copy " and the longest path, with plenty to spare; anything
// longer is not a line the setup wrote.
constexpr std::size_t kLineBuffer = 1024;
// Far more lines than the whole kit writes; a log beyond it is not the
// setup's, and reading on would only fill the memory.
constexpr int kMaxLines = 100000;
constexpr std::size_t kReadChunk = 64 * 1024;
// What ends a file read in text mode; never in a line the setup writes.
constexpr char kEndOfFileMark = '\x1A';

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
  // Bytes, not text: a text-mode read would end the file at a 0x1A byte and
  // leave every line after it unread without a word.
  plat::FileId f = fs.open(path, "rb");
  if (!f) return false;
  std::string line;        // the line so far, up to the buffer's size
  bool tooLong = false;    // the line ran past the buffer
  bool badByte = false;    // the line holds a byte no text line of the setup has
  int number = 0;
  bool stopped = false;
  auto endLine = [&]() {
    if (++number > kMaxLines) {
      out.ignored.push_back({number, "too-many-lines"});
      stopped = true;
      return;
    }
    if (tooLong) {
      out.ignored.push_back({number, "too-long"});
    } else if (badByte) {
      out.ignored.push_back({number, "bad-byte"});
    } else {
      Parse(line, number, out);
    }
    line.clear();
    tooLong = badByte = false;
  };
  std::string buf(kReadChunk, '\0');
  bool pending = false;  // bytes of a last line without its line feed
  for (std::size_t n; !stopped && (n = fs.read(f, &buf[0], buf.size())) > 0;) {
    for (std::size_t i = 0; i < n && !stopped; ++i) {
      char c = buf[i];
      if (c == '\n') {
        endLine();
        pending = false;
        continue;
      }
      pending = true;
      if (c == '\0' || c == kEndOfFileMark) badByte = true;
      if (line.size() + 1 < kLineBuffer) {
        line += c;
      } else {
        tooLong = true;
      }
    }
  }
  if (pending && !stopped) endLine();
  fs.close(f);
  return true;
}

}  // namespace uninstall
