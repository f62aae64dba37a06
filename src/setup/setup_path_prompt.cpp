#include "setup/setup_path_prompt.h"

#include "setup/run_log.h"

namespace setup {

// Placeholder until the page framework provides the dialog: every prompt is
// cancelled, as an unattended run answers it.
bool RunSetupPathPrompt(const std::string& message, std::string& location) {
  LogLine("prompt CANCEL " + EscapeForLog(message) + " [" + location + "]");
  return false;
}

}  // namespace setup
