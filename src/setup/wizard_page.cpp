#include "setup/wizard_page.h"

#include "platform/memory_page_view.h"
#include "core/messages.h"
#include "core/run_log.h"
#include "core/run_options.h"
#include "setup/setup_app.h"
#include "core/setup_context.h"

namespace setup {

using namespace core;

WizardPage::WizardPage(int resource, SetupApp& app, unsigned captionId, unsigned helpContext)
    : WizardPage(resource, &app.WizardState, &app.WizardStep, &app.ExitCode, captionId,
                 helpContext) {}

WizardPage::WizardPage(int resource, int* state, int* step, int* exitCode, unsigned captionId,
                       unsigned helpContext)
    : state_(state), step_(step), exitCode_(exitCode), resource_(resource),
      captionId_(captionId), helpContext_(helpContext) {}

void WizardPage::onInit(plat::PageView& view) {
  if (captionId_) view.setCaption(Str(captionId_));
  view.setText(kButtonBack, Str(Text::BackButton));
  view.setText(kButtonNext, Str(Text::NextButton));
  view.setText(kButtonExit, Str(Text::ExitButton));
  view.setText(kButtonHelp, Str(Text::HelpButton));
  Setup(view);
}

void WizardPage::onCommand(plat::PageView& view, int id) {
  switch (id) {
    case kButtonNext:
      return Next(view);
    case kButtonBack:
      return Back(view);
    case kButtonExit:
      return Exit(view);
    case kButtonHelp:
      return Help(view);
    default:
      if (OnOtherButton(view, id)) return;
      // Escape and the close box leave the state as it is: the driver shows
      // the same page again.
      if (id == kButtonCancel) view.end(kButtonCancel);
  }
}

void WizardPage::Next(plat::PageView& view) {
  refusal_.clear();
  if (!CanClose(view)) {
    Ask(Box::InvalidInput, {}, view.window());
    return;
  }
  *state_ += 1;
  *step_ = 1;
  view.end(kButtonNext);
}

void WizardPage::Back(plat::PageView& view) {
  *state_ -= 1;
  *step_ = -1;
  view.end(kButtonBack);
}

void WizardPage::Exit(plat::PageView& view) {
  if (*state_ < 8) {
    if (Ask(Box::ExitQuestion, {}, view.window()) == plat::kIdCancel)
      return;
    *exitCode_ = kExitCancelled;
  }
  *state_ = -1;
  *step_ = 1;
  view.end(kButtonExit);
}

void WizardPage::Help(plat::PageView&) {
  if (!helpContext_) return;
  plat::dialogs().showHelp(plat::ui().mainWindow(), Ctx().HelpFile.str(), helpContext_);
}

bool WizardPage::CanClose(plat::PageView&) { return true; }

int WizardPage::SilentAnswer(plat::PageView&, std::string&, int&) { return kButtonNext; }

bool RunPage(WizardPage& page) {
  if (!Options().silent) {
    plat::dialogs().runPage(plat::ui().mainWindow(), page.resource(), page);
    return true;
  }
  plat::MemoryPageView view;
  page.onInit(view);
  std::string why;
  int exitCode = kExitRefused;
  int button = page.SilentAnswer(view, why, exitCode);
  if (button) {
    page.onCommand(view, button);
    if (view.ended) return true;
    why = page.Refusal().empty() ? "the page refused its input" : page.Refusal();
  }
  LogLine("silent stop on page " + std::to_string(page.resource()) + ": " + why);
  page.SetExitCode(exitCode);
  return false;
}

}  // namespace setup
