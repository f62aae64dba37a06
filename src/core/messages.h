// Texts in the run's language and the one path of every message box: each
// box is shown in interactive runs, answered in unattended ones, and
// recorded in the run log with its English string id (0 for literal texts).
#pragma once

#include <string>

#include "core/message_catalogue.h"

namespace core {

// The text in the run's language, its values filled in.
std::string Str(Text text, std::initializer_list<TextValue> values = {});

// Shows (or, in an unattended run, answers) the box with its row's text and
// the values filled in; `page` is the asking page's window for Page boxes.
// Returns the button pressed (plat::kIdOk ...).
int Ask(Box box, std::initializer_list<TextValue> values = {},
        plat::WindowId page = plat::kNoWindow);
// The same for a box whose row has no text: the caller gives it.
int AskWithText(Box box, const std::string& text, plat::WindowId page = plat::kNoWindow);

// String `id` in the current language (id + LanguageOffset), for the texts
// that tables name by number.
std::string Str(unsigned id);
// The caption of the setup's boxes: string CaptionStringId + LanguageOffset.
std::string Caption();

const char* AnswerName(int id);

}  // namespace core
