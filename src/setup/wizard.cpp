#include <string>

#include "engine/component_installer.h"
#include "engine/finishing_files.h"
#include "engine/media_check.h"
#include "engine/uninstall_log.h"
#include "environment/ide_settings.h"
#include "platform/platform.h"
#include "registration/registration.h"
#include "setup/configuration.h"
#include "core/features.h"
#include "core/messages.h"
#include "core/run_log.h"
#include "core/run_options.h"
#include "setup/setup_app.h"
#include "core/setup_context.h"
#include "setup/wizard_pages.h"

namespace setup {

using namespace core;

namespace {

// A refusal before the first page.
void Refuse(SetupApp& app, Box box) {
  Ask(box);
  app.ExitCode = kExitRefused;
  plat::ui().postQuit(app.ExitCode);
}

// Runs a page; an unattended run that cannot go on ends the wizard.
void Show(SetupApp& app, WizardPage&& page) {
  if (!RunPage(page)) app.WizardState = -1;
}

// The states, by number, and when each runs; a state whose condition is
// false is skipped in the direction of the last move.
struct WizardStateRow {
  bool (*shown)();
  void (*run)(SetupApp& app);
};

bool Always() { return true; }
bool ReadmeShown() { return IsFullEdition(); }
bool UserInfoShown() { return IsFullEdition() || HasFeature("RELEASE"); }
bool SetupTypeShown() {
  return IsFullEdition() && HasFeature("ENGLISH") && HasFeature("FRENCH");
}

void RunPresentation(SetupApp& a) { Show(a, PresentationPage(a)); }
void RunLicense(SetupApp& a) { Show(a, LicensePage(a)); }
void RunReadme(SetupApp& a) { Show(a, ReadmePage(a)); }
void RunUserInfo(SetupApp& a) { Show(a, UserInfoPage(a)); }
void RunSetupType(SetupApp& a) { Show(a, SetupTypePage(a)); }

void RunDestination(SetupApp& a) {
  DestinationPage page(a);
  // The directory and the uninstall log are prepared however the page was
  // left, except when an unattended run refused the destination itself.
  if (!RunPage(page)) {
    a.WizardState = -1;
    return;
  }
  engine::PrepareDestination();
}

void RunSettings(SetupApp& a) { Show(a, SettingsPage(a)); }

void RunInstallation(SetupApp& a) { a.WizardState = registration::RegisterToolChains(a) ? 8 : 9; }

void RunFinish(SetupApp& a) {
  FinishPage page(a);
  RunPage(page);
  engine::CopyReleaseDocuments();
  engine::WriteBuildManifest();
  // Finish moved the state on: the system changes take effect at the next
  // session. Exit, Escape and unattended runs without -RESTART stay logged on.
  if (a.WizardState == 9) {
    LogLine("logoff requested");
    plat::ui().requestLogoff();
  }
  a.WizardState = -1;
  plat::ui().postQuit(a.ExitCode);
}

void RunNotComplete(SetupApp& a) {
  Ask(Box::NotComplete);
  a.ExitCode = kExitIncomplete;
  a.WizardState = -1;
}

constexpr WizardStateRow kWizardStates[] = {
    {Always, RunPresentation}, {Always, RunLicense},        {ReadmeShown, RunReadme},
    {UserInfoShown, RunUserInfo}, {SetupTypeShown, RunSetupType}, {Always, RunDestination},
    {Always, RunSettings},     {Always, RunInstallation},   {Always, RunFinish},
    {Always, RunNotComplete},
};
constexpr unsigned kStateCount = sizeof kWizardStates / sizeof kWizardStates[0];

// A patch package installs its one component after the Presentation page.
void RunPatch(SetupApp& app) {
  SetupContext& c = Ctx();
  LogLine("state 0");
  RunPresentation(app);
  if (app.WizardState == -1) return;  // the user left: nothing is installed
  bool installed = engine::InstallComponent(app, c.PatchDisk.str()) != 0;
  if (c.PatchMask & 0x10u) c.PreviousInstall = false;
  environment::ApplyIdeSettings();
  app.WizardState = installed ? 8 : 9;
  app.WizardStep = 1;
}

}  // namespace

void SetupApp::RunWizard() {
  SetupContext& c = Ctx();
  WizardState = 0;
  WizardStep = 1;
  c.UserName.clear();
  c.Company.clear();

  bool loaded = LoadSetupConfiguration();
  LogConfiguration();
  plat::ui().repaint(plat::ui().mainWindow());  // the title depends on the medium
  if (!loaded) {
    ExitCode = kExitRefused;
    plat::ui().postQuit(ExitCode);
    return;
  }

  std::uint32_t version = plat::sys().version();
  c.IsNT = (version & 0x80000000u) == 0;
  LogLine(std::string("config IsNT=") + (c.IsNT ? "1" : "0"));
  if (!c.IsNT && (version & 0xFFu) < 4) return Refuse(*this, Box::WindowsTooOld);

  UseEnglish = HasFeature("ENGLISH") != 0;

  if (!engine::CheckInstallationMedia(*this)) return Refuse(*this, Box::MediaIncomplete);
  DriveWizard();
}

void SetupApp::DriveWizard() {
  SetupContext& c = Ctx();
  // A test medium goes straight to the installation phase, patch or not.
  if (HasFeature("TEST"))
    WizardState = 7;
  else if (c.PatchMask)
    RunPatch(*this);

  while (WizardState != -1) {
    if (static_cast<unsigned>(WizardState) >= kStateCount) {
      WizardState = -1;
      break;
    }
    const WizardStateRow& row = kWizardStates[WizardState];
    if (!row.shown()) {
      WizardState += WizardStep;
      continue;
    }
    LogLine("state " + std::to_string(WizardState));
    row.run(*this);
  }
  plat::ui().postQuit(ExitCode);
}

}  // namespace setup
