#include "setup/messages.h"

#include "setup/run_log.h"
#include "setup/run_options.h"
#include "setup/setup_context.h"

namespace setup {

namespace {

constexpr unsigned kButtonMask = 0xF;

// Boxes with more than one button whose safe unattended answer is fixed.
const struct {
  unsigned id;
  int answer;
} kSilentDefaults[] = {
    {1071, plat::kIdCancel},  // file in use: go on without waiting
    {1072, plat::kIdNo},      // older file: keep the newer one
    {1074, plat::kIdNo},      // other copy elsewhere: leave it
    {1086, plat::kIdNo},
    {1236, plat::kIdYes},     // keep the previous configuration
};

bool ButtonFits(int answer, unsigned style) {
  switch (style & kButtonMask) {
    case plat::kMbOk: return answer == plat::kIdOk;
    case plat::kMbOkCancel: return answer == plat::kIdOk || answer == plat::kIdCancel;
    case plat::kMbYesNo: return answer == plat::kIdYes || answer == plat::kIdNo;
    default: return false;
  }
}

// An answer from the command line may ask to retry (OK to "file in use");
// after this many identical boxes in a row the default answer is taken so an
// unattended run cannot loop forever.
constexpr int kMaxRepeats = 5;

}  // namespace

std::string Str(unsigned id) { return plat::sys().loadString(id + Ctx().LanguageOffset); }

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

int SilentDefaultAnswer(unsigned englishId, unsigned style) {
  for (const auto& d : kSilentDefaults)
    if (d.id == englishId && ButtonFits(d.answer, style)) return d.answer;
  switch (style & kButtonMask) {
    case plat::kMbOkCancel: return plat::kIdCancel;
    case plat::kMbYesNo: return plat::kIdNo;
    default: return plat::kIdOk;
  }
}

int ShowMessageBox(const MessageBoxRequest& box) {
  static unsigned lastId = 0;
  static std::string lastText;
  static int repeats = 0;

  int answer;
  const RunOptions& opt = Options();
  if (opt.silent) {
    if (box.englishId == lastId && box.text == lastText) {
      ++repeats;
    } else {
      lastId = box.englishId;
      lastText = box.text;
      repeats = 0;
    }
    answer = SilentDefaultAnswer(box.englishId, box.style);
    auto given = opt.answers.find(box.englishId);
    if (given != opt.answers.end() && ButtonFits(given->second, box.style) &&
        repeats < kMaxRepeats)
      answer = given->second;
  } else {
    answer = plat::ui().messageBox(box.owner, box.text, box.caption, box.style);
  }
  LogLine("box " + std::to_string(box.englishId) + " " + AnswerName(answer) + " " +
          EscapeForLog(box.text));
  return answer;
}

int ShowMessageText(unsigned id, const std::string& text, unsigned style, plat::WindowId owner) {
  MessageBoxRequest box;
  box.englishId = id;
  box.text = text;
  box.caption = Caption();
  box.style = style;
  box.owner = owner;
  return ShowMessageBox(box);
}

int ShowMessage(unsigned id, unsigned style) {
  return ShowMessageText(id, Str(id), style, plat::ui().mainWindow());
}

}  // namespace setup
