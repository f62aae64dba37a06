// The setup's texts and message boxes by name (texts.def, boxes.def), and
// the one way their values are filled in.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace core {

enum class Text : unsigned {
#define TEXT(name, id, args) name = id,
#include "core/texts.def"
#undef TEXT
};

enum class Box : unsigned {
#define BOX(name, text, buttons, icon, owner, caption, answer) name,
#include "core/boxes.def"
#undef BOX
};

enum class BoxOwner : unsigned char { Main, Page, Active, None };
enum class BoxCaption : unsigned char { Setup, SetupEnglish, Debug, Lumo, OpenFailed, Empty };

struct TextRow {
  Text text;
  const char* name;
  unsigned englishId;
  int arguments;  // how many values the text takes
};

struct BoxRow {
  Box box;
  const char* name;
  unsigned englishId;  // 0: a literal text given by the caller
  unsigned style;      // buttons | icon, as Windows takes them
  BoxOwner owner;
  BoxCaption caption;
  int unattendedAnswer;
};

extern const TextRow kTextRows[];
extern const std::size_t kTextRowCount;
extern const BoxRow kBoxRows[];
extern const std::size_t kBoxRowCount;

const TextRow& RowOf(Text text);
const BoxRow& RowOf(Box box);

// A value put into a text: a string, a real number or a count, each only in
// the place of a conversion of its own kind ("%s"; "%f", "%.0f"; "%lu",
// "%d"). A conversion without a value of its kind stays as it is written, so
// a text from a medium or a translation can never read what is not there.
class TextValue {
 public:
  enum Kind { String, Real, Count };
  TextValue(std::string_view s) : kind_(String), text_(s) {}
  TextValue(const std::string& s) : kind_(String), text_(s) {}
  TextValue(const char* s) : kind_(String), text_(s ? s : "") {}
  TextValue(double v) : kind_(Real), real_(v) {}
  TextValue(unsigned long v) : kind_(Count), count_(v) {}
  TextValue(unsigned v) : kind_(Count), count_(v) {}

  Kind kind() const { return kind_; }
  std::string_view text() const { return text_; }
  double real() const { return real_; }
  unsigned long count() const { return count_; }

 private:
  Kind kind_;
  std::string_view text_;
  double real_ = 0;
  unsigned long count_ = 0;
};

std::string FillIn(std::string_view text, std::initializer_list<TextValue> values);

}  // namespace core
