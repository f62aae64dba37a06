// What the engine asks of the wizard, replaceable by unit tests.
#pragma once

#include <string>

namespace engine {

// The setup-path prompt: true with the edited location on OK.
using PathPrompt = bool (*)(const std::string& message, std::string& location);
// Null restores the wizard's prompt.
void SetPathPromptForTesting(PathPrompt prompt);

}  // namespace engine
