/*
 * Implements the behaviour every page shares. onInit sets the caption and the common buttons'
 * texts before the page's own Setup. onCommand routes Next, Back, Exit and Help to virtual
 * handlers that move the shared state and step and end the view with the pressed button. RunPage
 * either shows the page as a dialog or, in silent runs, initialises it on an in-memory view,
 * presses the button SilentAnswer names and checks that the view ended.
 */
#include "setup/wizard_page.h"

#include "platform/memory_page_view.h"
#include "core/log_events.h"
#include "core/messages.h"
#include "core/run_options.h"
#include "setup/setup_app.h"
#include "core/setup_context.h"

namespace setup {

using namespace core;

WizardPage::WizardPage(const PageRow& row, SetupApp& app)
    : WizardPage(row, &app.WizardState, &app.WizardStep, &app.ExitCode) {}

WizardPage::WizardPage(const PageRow& row, int* state, int* step, int* exitCode)
    : state_(state), step_(step), exitCode_(exitCode), row_(row) {}

void WizardPage::onInit(plat::PageView& view) {
  if (row_.captionId) view.setCaption(Str(row_.captionId));
  // Only to the buttons the template has: the Finish page's icon stands
  // where the others have Help.
  static constexpr struct {
    unsigned has;
    int button;
    Text text;
  } kCommonButtons[] = {{kHasBack, kButtonBack, Text::BackButton},
                        {kHasNext, kButtonNext, Text::NextButton},
                        {kHasExit, kButtonExit, Text::ExitButton},
                        {kHasHelp, kButtonHelp, Text::HelpButton}};
  for (const auto& b : kCommonButtons)
    if (row_.buttons & b.has) view.setText(b.button, Str(b.text));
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
  // A refusal leaves state and step unchanged and the page open; refusal_ was cleared first so
  // that Refusal reports only this attempt.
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
  // Leaving before the Finish state asks first and marks the run cancelled; from Finish on, Exit
  // ends the wizard with the exit code as already set.
  if (*state_ < kStateFinish) {
    if (Ask(Box::ExitQuestion, {}, view.window()) == plat::kIdCancel)
      return;
    *exitCode_ = kExitCancelled;
  }
  *state_ = kStateEnd;
  *step_ = 1;
  view.end(kButtonExit);
}

void WizardPage::Help(plat::PageView&) {
  // A zero help context means the page has no topic.
  if (!row_.helpContext) return;
  plat::dialogs().showHelp(plat::ui().mainWindow(), Ctx().HelpFile.str(), row_.helpContext);
}

bool WizardPage::CanClose(plat::PageView&) { return true; }

int WizardPage::SilentAnswer(plat::PageView&, std::string&, int&) { return kButtonNext; }

bool RunPage(WizardPage& page) {
  if (!Options().silent) {
    plat::dialogs().runPage(plat::ui().mainWindow(), page.resource(), page);
    // True whatever button closed the dialog: the driver reads the moved state instead.
    return true;
  }
  plat::MemoryPageView view;
  page.onInit(view);
  std::string why;
  int exitCode = kExitRefused;
  int button = page.SilentAnswer(view, why, exitCode);
  // A 0 skips the press; why and exitCode are then the page's own.
  if (button) {
    page.onCommand(view, button);
    // A press that did not end the view, such as Next refused by CanClose, stops the run with the
    // page's refusal or a general reason.
    if (view.ended) return true;
    why = page.Refusal().empty() ? "the page refused its input" : page.Refusal();
  }
  Log<Event::SilentStop>(page.resource(), why);
  page.SetExitCode(exitCode);
  return false;
}

}  // namespace setup
