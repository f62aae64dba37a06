#include "core/failure_cause.h"

#include "platform/platform.h"

namespace core {

std::string FailureCause(std::uint32_t code) {
  if (code == 0) return {};
  std::string words = plat::sys().systemErrorText(code);
  while (!words.empty() && (words.back() == ' ' || words.back() == '\t' || words.back() == '\r' ||
                            words.back() == '\n'))
    words.pop_back();
  if (!words.empty() && words.back() == '.') words.pop_back();
  // A message of several lines stays on the log's one line.
  for (char& c : words)
    if (c == '\r' || c == '\n') c = ' ';
  return "(error " + std::to_string(code) + ": " + words + ")";
}

}  // namespace core
