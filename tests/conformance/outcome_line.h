// One outcome line of a conformance case: its parts in the order they were
// computed (the operands of "<<" are evaluated from left to right, those of
// "+" are not).
#pragma once

#include <string>

namespace conformance {

struct Line {
  std::string text;
  Line& operator<<(const std::string& part) {
    if (!text.empty()) text += ' ';
    text += part;
    return *this;
  }
  operator std::string() const { return text; }
};

}  // namespace conformance
