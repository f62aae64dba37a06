// The wizard's states, one row each (the row's index is the state number):
// the page or phase that runs, its dialog template (and picture), caption,
// help topic, when it runs, and which common buttons its template has.
#pragma once

#include <cstddef>

#include "core/features.h"
#include "core/message_catalogue.h"

namespace setup {

class SetupApp;

// The common buttons a page's template carries.
enum PageButtons : unsigned {
  kHasBack = 1,
  kHasNext = 2,
  kHasExit = 4,
  kHasHelp = 8,
  kAllButtons = kHasBack | kHasNext | kHasExit | kHasHelp,
};

// The states by name: the index of each row of kWizardStates, and the end.
enum WizardStateId : int {
  kStateEnd = -1,
  kStatePresentation = 0,
  kStateLicense = 1,
  kStateReadme = 2,
  kStateUserInfo = 3,
  kStateSetupType = 4,
  kStateDestination = 5,
  kStateSettings = 6,
  kStateInstallation = 7,
  kStateFinish = 8,
  kStateNotComplete = 9,
  // Where Next on the finish page moves the state: one past the finish
  // phase, the number of "not complete". The finish phase reads it as
  // Finish pressed and ends the run itself, so that row never runs for it.
  kStateFinishPressed = kStateFinish + 1,
};

struct PageRow {
  const char* name;
  int resource;        // dialog template and picture; 0 for a phase
  unsigned captionId;  // English string id; 0: none
  unsigned helpContext;  // 0: no help topic
  unsigned buttons;
  bool (*shown)(core::FeatureWords);  // a state whose condition is false is skipped
  void (*run)(SetupApp& app);
};

extern const PageRow kWizardStates[];
extern const std::size_t kWizardStateCount;
// The setup-path prompt: a page of its own that is no state.
extern const PageRow kSetupPathPromptRow;

// The row of the page on template `resource`.
const PageRow& PageRowFor(int resource);

constexpr unsigned IdOf(core::Text text) { return static_cast<unsigned>(text); }

}  // namespace setup
