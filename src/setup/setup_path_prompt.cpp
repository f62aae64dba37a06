/*
 * Asks for the next disk's location on a wizard page run as a modal dialog over the main window.
 * In silent runs it answers Cancel at once. The page shares the app's WizardState and ExitCode but
 * steps with its own step_, so the wizard's direction never changes. Each outcome is logged with
 * the escaped message and the location.
 */
#include "setup/setup_path_prompt.h"

#include "platform/platform.h"
#include "core/log_events.h"
#include "core/run_log.h"
#include "core/run_options.h"
#include "setup/setup_app.h"
#include "setup/wizard_pages.h"

namespace setup {

using namespace core;

namespace {

constexpr std::size_t kPromptLimit = 250;
constexpr std::size_t kPathEditLimit = 260;
constexpr std::size_t kPathRead = 260;  // at most 259 characters

class SetupPathPrompt final : public WizardPage {
 public:
  // Its own step: the prompt must not change the wizard's direction.
  SetupPathPrompt(SetupApp& app, const std::string& message, std::string& location)
      : WizardPage(kSetupPathPromptRow, &app.WizardState, &step_, &app.ExitCode),
        message_(message),
        location_(location) {}

 protected:
  void Setup(plat::PageView& view) override {
    view.setText(IDC_PROMPT_TEXT, message_.substr(0, kPromptLimit));
    view.setLimit(IDC_PROMPT_PATH, kPathEditLimit);
    view.setText(IDC_PROMPT_PATH, location_);
  }
  bool OnOtherButton(plat::PageView& view, int id) override {
    if (id != kButtonOk) return false;
    std::string path = view.text(IDC_PROMPT_PATH, kPathRead);
    if (path.empty()) return true;  // nothing to look in: ask again
    // The trailing backslash lets a file name follow directly, e.g. "A:" becomes "A:\".
    if (path.back() != '\\') path += '\\';
    location_ = path;
    // Only OK ends the dialog here. Cancel falls through to the base onCommand, which ends with
    // kButtonCancel, so runPage does not return kButtonOk and the caller's location stays as it
    // was.
    view.end(kButtonOk);
    return true;
  }

 private:
  int step_ = 1;
  std::string message_;
  // A reference to the caller's string: the page must not outlive it, which holds because the page
  // lives only inside RunSetupPathPrompt.
  std::string& location_;
};

}  // namespace

bool RunSetupPathPrompt(SetupApp& app, const std::string& message, std::string& location) {
  if (Options().silent) {
    Log<Event::Prompt>("CANCEL", EscapeForLog(message), location);
    return false;
  }
  SetupPathPrompt prompt(app, message, location);
  bool ok = plat::dialogs().runPage(plat::ui().mainWindow(), IDD_SETUP_PATH, prompt) == kButtonOk;
  Log<Event::Prompt>(ok ? "OK" : "CANCEL", EscapeForLog(message), location);
  return ok;
}

}  // namespace setup
