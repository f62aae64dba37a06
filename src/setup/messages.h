// Message boxes and user-visible texts. Every box of the setup goes through
// ShowMessageBox, which knows the box's English string id (0 for a literal
// text): interactive runs show it, unattended runs answer it and the run log
// records it.
#pragma once

#include <string>

#include "platform/platform.h"

namespace setup {

// String `id` in the current language (id + LanguageOffset).
std::string Str(unsigned id);
// The caption of the setup's boxes: string CaptionStringId + LanguageOffset.
std::string Caption();

struct MessageBoxRequest {
  unsigned englishId = 0;  // 0 for literal texts
  std::string text;
  std::string caption;
  unsigned style = plat::kMbOk;
  plat::WindowId owner = plat::kNoWindow;
};

int ShowMessageBox(const MessageBoxRequest& box);

// The common case: text Str(id), the setup's caption, owned by the main window.
int ShowMessage(unsigned id, unsigned style = plat::kMbOk | plat::kMbIconExclamation);
// As ShowMessage with a text already formatted from Str(id).
int ShowMessageText(unsigned id, const std::string& text,
                    unsigned style = plat::kMbOk | plat::kMbIconExclamation,
                    plat::WindowId owner = plat::ui().mainWindow());

// The answer an unattended run gives a box when the command line names none.
int SilentDefaultAnswer(unsigned englishId, unsigned style);
const char* AnswerName(int id);

}  // namespace setup
