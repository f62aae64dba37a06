#include "setup/page_table.h"

#include <cstdlib>

#include "core/exit_codes.h"
#include "core/features.h"
#include "core/log_events.h"
#include "core/messages.h"
#include "core/run_options.h"
#include "engine/finishing_files.h"
#include "engine/uninstall_log.h"
#include "platform/platform.h"
#include "registration/registration.h"
#include "resources/resource_ids.h"
#include "setup/setup_app.h"
#include "setup/wizard_pages.h"

namespace setup {

using namespace core;

namespace {

bool Always(FeatureWords) { return true; }
bool ReadmeShown(FeatureWords words) { return IsFullEdition(words); }
bool UserInfoShown(FeatureWords words) { return IsFullEdition(words) || HasFeature(words, "RELEASE"); }
bool SetupTypeShown(FeatureWords words) {
  return IsFullEdition(words) && HasFeature(words, "ENGLISH") && HasFeature(words, "FRENCH");
}

// Runs a page; an unattended run that cannot go on ends the wizard.
template <class Page>
void ShowPage(SetupApp& a) {
  Page page(a);
  if (!RunPage(page)) a.WizardState = -1;
}

void RunDestination(SetupApp& a) {
  DestinationPage page(a);
  // The directory and the uninstall log are prepared however the page was
  // left, except when an unattended run refused the destination itself.
  if (!RunPage(page)) {
    a.WizardState = kStateEnd;
    return;
  }
  engine::PrepareDestination();
}

void RunInstallation(SetupApp& a) {
  a.WizardState = registration::RegisterToolChains(a) ? kStateFinish : kStateNotComplete;
}

void RunFinish(SetupApp& a) {
  FinishPage page(a);
  RunPage(page);
  engine::CopyReleaseDocuments();
  engine::WriteBuildManifest();
  engine::UpdateUninstallEntry(a.State().installedBytes);
  // Finish moved the state on (Next, one past the finish phase): the system
  // changes take effect at the next session. Exit, Escape and unattended
  // runs without -RESTART stay logged on; the latter say that the session
  // still has to end, for the system that rolled them out.
  bool finishPressed = a.WizardState == kStateFinishPressed;
  if (finishPressed) {
    Log<Event::LogoffRequested>();
    plat::ui().requestLogoff();
  } else if (Options().silent && a.ExitCode == kExitInstalled) {
    Log<Event::RestartNeeded>();
    a.ExitCode = Options().restartExitCode;
  }
  a.WizardState = kStateEnd;
  plat::ui().postQuit(a.ExitCode);
}

void RunNotComplete(SetupApp& a) {
  Ask(Box::NotComplete);
  a.ExitCode = kExitIncomplete;
  a.WizardState = kStateEnd;
}

constexpr unsigned kNoHelp = kHasBack | kHasNext | kHasExit;

}  // namespace

const PageRow kWizardStates[] = {
    {"Presentation", IDD_PRESENTATION, IdOf(Text::PresentationCaption), 1, kAllButtons, Always,
     ShowPage<PresentationPage>},
    {"License Agreement", IDD_LICENSE, IdOf(Text::LicenseCaption), 0, kNoHelp, Always,
     ShowPage<LicensePage>},
    {"Readme Information", IDD_README, IdOf(Text::ReadmeCaption), 2, kAllButtons, ReadmeShown,
     ShowPage<ReadmePage>},
    {"User Information", IDD_USER_INFO, IdOf(Text::UserInfoCaption), 0, kAllButtons,
     UserInfoShown, ShowPage<UserInfoPage>},
    {"Type of Setup", IDD_SETUP_TYPE, IdOf(Text::SetupTypeCaption), 9, kAllButtons,
     SetupTypeShown, ShowPage<SetupTypePage>},
    {"Destination Location", IDD_DESTINATION, IdOf(Text::DestinationCaption), 7, kAllButtons,
     Always, RunDestination},
    {"Setup Settings", IDD_SETTINGS, IdOf(Text::SettingsCaption), 8, kAllButtons, Always,
     ShowPage<SettingsPage>},
    {"installation phase", 0, 0, 0, 0, Always, RunInstallation},
    // The icon stands where the other pages have Help.
    {"Finish", IDD_FINISH, IdOf(Text::FinishCaption), 0, kNoHelp, Always, RunFinish},
    {"not complete", 0, 0, 0, 0, Always, RunNotComplete},
};
const std::size_t kWizardStateCount = sizeof kWizardStates / sizeof kWizardStates[0];

const PageRow kSetupPathPromptRow = {"Setup path", IDD_SETUP_PATH, IdOf(Text::SetupPathCaption), 0,
                                     0, Always, nullptr};

const PageRow& PageRowFor(int resource) {
  for (const PageRow& row : kWizardStates)
    if (row.resource == resource) return row;
  if (resource == kSetupPathPromptRow.resource) return kSetupPathPromptRow;
  std::abort();  // every page class names a template of the table
}

}  // namespace setup
