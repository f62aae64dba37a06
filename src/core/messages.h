// Texts in the run's language and the one path of every message box: each
// box is shown in interactive runs, answered in unattended ones, and
// recorded in the run log with its English string id (0 for literal texts).
#pragma once

#include <string>

#include "core/message_catalogue.h"

namespace core {

// String `id` in the current language (id + LanguageOffset), for the texts
// that tables name by number.
std::string Str(unsigned id);
// The caption of the setup's boxes: string CaptionStringId + LanguageOffset.
std::string Caption();

const char* AnswerName(int id);

}  // namespace core
