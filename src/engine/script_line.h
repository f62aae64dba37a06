// One line of a component script: the line reader, the comment rule, the
// split into ten fields of at most 79 characters, the two attribute scans of
// a "copy" line and the rule that keeps a line's paths below the
// destination. Pure rules over the file interface, so medium tools read a
// script exactly as the setup does.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/fixed_text.h"
#include "platform/platform.h"

namespace engine {

constexpr int kLineBufferSize = 255;  // the line reader's buffer
constexpr int kFieldCount = 10;
constexpr std::size_t kFieldSize = 80;  // 79 characters and the terminator

struct ScriptLine {
  core::FixedText<kFieldSize> field[kFieldCount];
  int count = 0;            // fields found (at most ten)
  bool moreFields = false;  // the line went on past the tenth field (ignored)
};

// Everything from the first ';' on is a comment.
std::string_view StripComment(std::string_view line);
// Splits at white space into at most ten fields, each cut to 79 characters;
// further fields are ignored. Clears every field first.
void SplitFields(std::string_view line, ScriptLine& out);

// Reads a script through the 255-byte line buffer: a longer line arrives in
// pieces, each read as a line of its own.
class ScriptReader {
 public:
  ScriptReader(plat::FileApi& files, plat::FileId script) : files_(files), script_(script) {}
  // The next piece, comment stripped and split (a piece with no field has
  // count 0); false at the end of the script.
  bool Next(ScriptLine& line);
  // The line of the file, from 1, that the last piece came from.
  int LineNumber() const { return number_; }

 private:
  plat::FileApi& files_;
  plat::FileId script_;
  int number_ = 0;
  bool lineEnded_ = true;
};

struct CopyAttributes {
  bool version = false;
  bool shared = false;
  bool v16only = false;
  bool v32only = false;
  bool windir = false;
  bool winsys = false;
  int percent = -1;  // progress after the file; -1 leaves the gauge alone
  long length = 0;   // L
  long offset = -1;  // P; -1 = missing (also for a signed value)
  bool hasTargetName = false;
  core::FixedText<kFieldSize> targetName;  // valid when hasTargetName
};

// Flag scan over Field2..Field9 and value scan over Field3..Field9, each
// stopping at the first empty field.
CopyAttributes ScanCopyAttributes(const ScriptLine& line);

// Whether the verb in Field0 is `verb` (case-insensitive).
bool IsVerb(const ScriptLine& line, std::string_view verb);

// False when a name or directory the line gives would leave the directory it
// is joined to ("md", "regentrywithpath", "copy"): the medium is corrupted.
bool LinePathsAreSafe(const ScriptLine& line);

}  // namespace engine
