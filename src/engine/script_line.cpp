#include "engine/script_line.h"

#include <cstdint>
#include <cstring>

#include "core/text_rules.h"
#include "engine/install_names.h"

namespace engine {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Decimal digits after `pos`, as the C library's atol reads them; values
// beyond 0x7FFFFFFF are capped rather than wrapped. The setup is a 32-bit
// program, where a long holds no more than that: the sum is kept in 64 bits
// so one more digit can never overflow before the cap is seen.
long LeadingDecimal(std::string_view s, std::size_t pos) {
  std::int64_t v = 0;
  constexpr std::int64_t kCap = 0x7FFFFFFF;
  for (; pos < s.size() && s[pos] >= '0' && s[pos] <= '9'; ++pos) {
    v = v * 10 + (s[pos] - '0');
    if (v > kCap) return static_cast<long>(kCap);
  }
  return static_cast<long>(v);
}

// An offset is never signed: "P-1" names no entry, so it reads as missing
// rather than as the entry at 0.
long EntryOffset(std::string_view field) {
  if (field.size() > 1 && (field[1] == '-' || field[1] == '+')) return -1;
  return LeadingDecimal(field, 1);
}

struct FlagWord {
  const char* word;
  bool CopyAttributes::*flag;
};

const FlagWord kFlagWords[] = {
    {"VERSION", &CopyAttributes::version}, {"SHARED", &CopyAttributes::shared},
    {"V16ONLY", &CopyAttributes::v16only}, {"V32ONLY", &CopyAttributes::v32only},
    {"WINDIR", &CopyAttributes::windir},   {"WINSYS", &CopyAttributes::winsys},
};

}  // namespace

std::string_view StripComment(std::string_view line) {
  std::size_t semi = line.find(';');
  return semi == std::string_view::npos ? line : line.substr(0, semi);
}

void SplitFields(std::string_view line, ScriptLine& out) {
  for (auto& f : out.field) f.clear();
  out.count = 0;
  out.moreFields = false;
  std::size_t i = 0;
  for (;;) {
    while (i < line.size() && IsBlank(line[i])) ++i;
    if (i >= line.size()) break;
    if (out.count == kFieldCount) {
      out.moreFields = true;
      break;
    }
    std::size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    out.field[out.count++] = line.substr(start, i - start);  // cut to 79 by the buffer
  }
}

bool ScriptReader::Next(ScriptLine& line) {
  char buffer[kLineBufferSize];
  if (!files_.readLine(script_, buffer, kLineBufferSize)) return false;
  std::string_view text(buffer, strnlen(buffer, kLineBufferSize));
  if (lineEnded_) ++number_;
  lineEnded_ = !text.empty() && text.back() == '\n';
  SplitFields(StripComment(text), line);
  return true;
}

CopyAttributes ScanCopyAttributes(const ScriptLine& line) {
  CopyAttributes a;
  for (int i = 2; i < kFieldCount && !line.field[i].empty(); ++i)
    for (const FlagWord& w : kFlagWords)
      if (core::EqualsNoCase(line.field[i].view(), w.word)) a.*(w.flag) = true;

  for (int i = 3; i < kFieldCount && !line.field[i].empty(); ++i) {
    std::string_view f = line.field[i].view();
    char c = f[0];
    if (c >= '0' && c <= '9') {
      a.percent = static_cast<int>(LeadingDecimal(f, 0));
    } else if (c == 'L') {
      a.length = LeadingDecimal(f, 1);
    } else if (c == 'P') {
      a.offset = EntryOffset(f);
    } else if (c == 'N') {
      // N"LongName.htm": the text after the opening quote, closing quote dropped.
      if (f.size() >= 2 && f[1] == '"') {
        std::string_view name = f.substr(2);
        if (!name.empty()) name.remove_suffix(1);
        // An empty name would leave nothing to rename to: keep StoredName.
        if (!name.empty()) {
          a.targetName = name;
          a.hasTargetName = true;
        }
      }
    }
  }
  return a;
}

bool IsVerb(const ScriptLine& line, std::string_view verb) {
  return core::EqualsNoCase(line.field[0].view(), verb);
}

bool LinePathsAreSafe(const ScriptLine& line) {
  if (IsVerb(line, "md")) return IsSafeRelativePath(line.field[1].view());
  if (IsVerb(line, "regentrywithpath")) return IsSafeRelativePath(line.field[3].view());
  if (IsVerb(line, "copy")) {
    CopyAttributes a = ScanCopyAttributes(line);
    return IsPlainFileName(line.field[1].view()) && IsSafeRelativePath(line.field[2].view()) &&
           (!a.hasTargetName || IsPlainFileName(a.targetName.view()));
  }
  return true;
}

}  // namespace engine
