// One line of a component script: the comment rule, the split into ten
// fields of at most 79 characters, and the two attribute scans of a "copy"
// line.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/fixed_text.h"

namespace engine {

constexpr int kLineBufferSize = 255;  // the line reader's buffer
constexpr int kFieldCount = 10;
constexpr std::size_t kFieldSize = 80;  // 79 characters and the terminator

struct ScriptLine {
  core::FixedText<kFieldSize> field[kFieldCount];
  int count = 0;  // fields found (at most ten)
};

// Everything from the first ';' on is a comment.
std::string_view StripComment(std::string_view line);
// Splits at white space into at most ten fields, each cut to 79 characters;
// further fields are ignored. Clears every field first.
void SplitFields(std::string_view line, ScriptLine& out);

struct CopyAttributes {
  bool version = false;
  bool shared = false;
  bool v16only = false;
  bool v32only = false;
  bool windir = false;
  bool winsys = false;
  int percent = -1;  // progress after the file; -1 leaves the gauge alone
  long length = 0;   // L
  long offset = -1;  // P; -1 = missing
  bool hasTargetName = false;
  core::FixedText<kFieldSize> targetName;  // valid when hasTargetName
};

// Flag scan over Field2..Field9 and value scan over Field3..Field9, each
// stopping at the first empty field.
CopyAttributes ScanCopyAttributes(const ScriptLine& line);

}  // namespace engine
