#include "core/messages.h"

#include <cstdio>

#include "core/log_events.h"
#include "core/run.h"
#include "core/run_log.h"
#include "core/run_options.h"
#include "core/setup_context.h"

namespace core {

namespace {

constexpr unsigned kButtonMask = 0xF;

bool ButtonFits(int answer, unsigned style) {
  switch (style & kButtonMask) {
    case plat::kMbOk: return answer == plat::kIdOk;
    case plat::kMbOkCancel: return answer == plat::kIdOk || answer == plat::kIdCancel;
    case plat::kMbYesNo: return answer == plat::kIdYes || answer == plat::kIdNo;
    default: return false;
  }
}

// An answer from the command line may ask to retry (OK to "file in use");
// after this many identical boxes in a row the row's own answer is taken so
// an unattended run cannot loop forever.
constexpr int kMaxRepeats = 5;

int Answer(const BoxRow& row, const std::string& text) {
  const RunOptions& opt = Options();
  if (!opt.silent) return 0;
  BoxRepeats& seen = CurrentRun().boxRepeats;
  if (row.englishId == seen.lastId && text == seen.lastText) {
    ++seen.count;
  } else {
    seen = BoxRepeats{row.englishId, text, 0};
  }
  auto given = opt.answers.find(row.englishId);
  if (row.englishId && given != opt.answers.end() && ButtonFits(given->second, row.style) &&
      seen.count < kMaxRepeats)
    return given->second;
  // A replayed run says where its answer file was silent.
  if (row.englishId && !opt.answersPath.empty() && given == opt.answers.end())
    Log<Event::AnswerMissing>(row.englishId, AnswerName(row.unattendedAnswer));
  return row.unattendedAnswer;
}

std::string CaptionOf(BoxCaption caption) {
  switch (caption) {
    case BoxCaption::Setup: return Caption();
    // Nothing is known of the medium yet.
    case BoxCaption::SetupEnglish: return plat::sys().loadString(RowOf(Text::SetupCaption).englishId);
    case BoxCaption::Debug: return "DEBUG";
    case BoxCaption::Lumo: return "Lumo";
    case BoxCaption::OpenFailed:
      return Ctx().LanguageOffset ? "Impossible d'ouvrir le fichier" : "Unable to open file";
    case BoxCaption::Empty: return {};
  }
  return {};
}

plat::WindowId OwnerOf(BoxOwner owner, plat::WindowId page) {
  switch (owner) {
    case BoxOwner::Main: return plat::ui().mainWindow();
    case BoxOwner::Page: return page;
    case BoxOwner::Active: return plat::ui().activeWindow();
    case BoxOwner::None: return plat::kNoWindow;
  }
  return plat::kNoWindow;
}

int Show(const BoxRow& row, const std::string& text, plat::WindowId page) {
  int answer = Answer(row, text);
  if (!answer) {
    // Whoever follows the run log (an administrator, the demo's camera)
    // learns that a box waits on the screen before anyone has answered it.
    Log<Event::Ask>(row.englishId);
    answer = plat::ui().messageBox(OwnerOf(row.owner, page), text, CaptionOf(row.caption),
                                   row.style);
  }
  Log<Event::Box>(row.englishId, AnswerName(answer), EscapeForLog(text));
  if (row.englishId) CurrentRun().boxAnswers[row.englishId] = answer;
  return answer;
}

// Appends one conversion of `spec` (from '%' to its letter) filled with
// `value`, when the value is of the conversion's kind. The format given to
// snprintf is rebuilt from the parsed parts, never taken from the text.
bool AppendConversion(std::string& out, const std::string& flags, int width, int precision,
                      char conversion, const TextValue& value) {
  std::string format(1, '%');
  format += flags;
  if (width >= 0) format += std::to_string(width);
  if (precision >= 0) {
    format += '.';
    format += std::to_string(precision);
  }
  char buffer[128];
  int n = -1;
  switch (conversion) {
    case 's':
      if (value.kind() != TextValue::String) return false;
      if (width < 0 && precision < 0 && flags.empty()) {
        out += value.text();
        return true;
      }
      {
        std::string s(value.text());
        n = std::snprintf(buffer, sizeof buffer, (format + "s").c_str(), s.c_str());
      }
      break;
    case 'f': case 'e': case 'g': case 'E': case 'G':
      if (value.kind() != TextValue::Real) return false;
      n = std::snprintf(buffer, sizeof buffer, (format + conversion).c_str(), value.real());
      break;
    case 'u': case 'd': case 'i': case 'x': case 'X':
      if (value.kind() != TextValue::Count) return false;
      n = std::snprintf(buffer, sizeof buffer, (format + "l" + conversion).c_str(), value.count());
      break;
    default:
      return false;
  }
  if (n < 0) return false;
  out.append(buffer, static_cast<std::size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
  return true;
}

}  // namespace

std::string FillIn(std::string_view text, std::initializer_list<TextValue> values) {
  std::string out;
  const TextValue* next = values.begin();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '%') {
      out += '%';
      ++i;
      continue;
    }
    // %[flags][width][.precision][length]conversion, small numbers only
    std::size_t j = i + 1;
    std::string flags;
    while (j < text.size() && std::string_view("-+ 0#").find(text[j]) != std::string_view::npos &&
           flags.size() < 4)
      flags += text[j++];
    auto number = [&](int& v) {
      v = -1;
      int digits = 0;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9' && digits < 2) {
        v = (v < 0 ? 0 : v * 10) + (text[j++] - '0');
        ++digits;
      }
    };
    int width, precision = -1;
    number(width);
    if (j < text.size() && text[j] == '.') {
      ++j;
      number(precision);
      if (precision < 0) precision = 0;
    }
    while (j < text.size() && (text[j] == 'l' || text[j] == 'h')) ++j;
    if (j < text.size() && next != values.end() &&
        AppendConversion(out, flags, width, precision, text[j], *next)) {
      ++next;
      i = j;
      continue;
    }
    out += '%';  // not a conversion we can fill: the text as written
  }
  return out;
}

std::string Str(unsigned id) { return plat::sys().loadString(id + Ctx().LanguageOffset); }

std::string Str(Text text, std::initializer_list<TextValue> values) {
  std::string s = Str(RowOf(text).englishId);
  return values.size() ? FillIn(s, values) : s;
}

std::string Caption() { return Str(Ctx().CaptionStringId); }

const char* AnswerName(int id) {
  switch (id) {
    case plat::kIdOk: return "OK";
    case plat::kIdCancel: return "CANCEL";
    case plat::kIdYes: return "YES";
    case plat::kIdNo: return "NO";
    default: return "NONE";
  }
}

int Ask(Box box, std::initializer_list<TextValue> values, plat::WindowId page) {
  const BoxRow& row = RowOf(box);
  std::string text = Str(row.englishId);
  if (values.size()) text = FillIn(text, values);
  return Show(row, text, page);
}

int AskWithText(Box box, const std::string& text, plat::WindowId page) {
  return Show(RowOf(box), text, page);
}

}  // namespace core
