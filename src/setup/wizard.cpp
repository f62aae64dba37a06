#include <string>

#include "engine/component_installer.h"
#include "engine/media_check.h"
#include "engine/verification.h"
#include "engine/uninstall_log.h"
#include "environment/ide_settings.h"
#include "platform/platform.h"
#include "registration/registration.h"
#include "setup/configuration.h"
#include "core/features.h"
#include "core/log_events.h"
#include "core/messages.h"
#include "core/run_options.h"
#include "setup/setup_app.h"
#include "core/setup_context.h"
#include "setup/page_table.h"

namespace setup {

using namespace core;

namespace {

// A refusal before the first page.
void Refuse(SetupApp& app, Box box) {
  Ask(box);
  app.ExitCode = kExitRefused;
  plat::ui().postQuit(app.ExitCode);
}

// A patch package installs its one component after the Presentation page.
void RunPatch(SetupApp& app) {
  SetupContext& c = Ctx();
  Log<Event::State>(0);
  kWizardStates[kStatePresentation].run(app);
  if (app.WizardState == kStateEnd) return;  // the user left: nothing is installed
  // What a service pack adds goes with the installation it patches, so its
  // lines extend that installation's log; a folder deleted since is made
  // again first, or the log could not be started and nothing be installed.
  engine::PrepareInstallationFolder(false);
  bool installed = registration::InstallPatch(app);
  if (c.PatchMask & kPatchIsFreshInstallation) c.PreviousInstall = false;
  environment::ConfigureEnvironment();
  app.WizardState = installed ? kStateFinish : kStateNotComplete;
  app.WizardStep = 1;
}

}  // namespace

void SetupApp::RunWizard() {
  SetupContext& c = Ctx();
  WizardState = kStatePresentation;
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

  if (Options().verify || Options().repair) {
    if (Options().hasDir) {
      std::string dir = Options().dir;
      if (dir.size() > 3 && dir.back() == '\\') dir.pop_back();
      c.DestDir = dir;
    }
    engine::VerifyCounts counts;
    UseEnglish = Options().language >= 0 ? Options().language == 1 : HasFeature(c.Words, "ENGLISH") != 0;
    bool read = engine::VerifyInstallation(UseEnglish, counts);
    if (read && Options().repair && !counts.whole()) {
      // Only what the medium's components put there is put back, through
      // the engine and into the same uninstall log; the settings, which the
      // installation phase's writers and the environment configuration
      // make, and every other file stay as they are.
      engine::StartUninstallLog(false);
      for (const std::string& name : counts.damaged) engine::InstallComponent(*this, name);
      engine::CloseUninstallLog();
      read = engine::VerifyInstallation(UseEnglish, counts);
    }
    ExitCode = !read ? kExitRefused : counts.whole() ? kExitInstalled : kExitIncomplete;
    plat::ui().postQuit(ExitCode);
    return;
  }

  std::uint32_t version = plat::sys().version();
  c.IsNT = plat::IsNtVersion(version);
  Log<Event::Config>("IsNT", c.IsNT ? 1 : 0);
  if (!c.IsNT && (version & 0xFFu) < 4) return Refuse(*this, Box::WindowsTooOld);

  UseEnglish = HasFeature(c.Words, "ENGLISH") != 0;

  if (!engine::CheckInstallationMedia(*this)) return Refuse(*this, Box::MediaIncomplete);
  DriveWizard();
}

void SetupApp::DriveWizard() {
  SetupContext& c = Ctx();
  // A test medium goes straight to the installation phase, patch or not.
  if (HasFeature(c.Words, "TEST"))
    WizardState = kStateInstallation;
  else if (c.PatchMask)
    RunPatch(*this);

  while (WizardState != kStateEnd) {
    if (static_cast<std::size_t>(WizardState) >= kWizardStateCount) {
      WizardState = kStateEnd;
      break;
    }
    const PageRow& row = kWizardStates[WizardState];
    if (!row.shown(c.Words)) {
      WizardState += WizardStep;
      continue;
    }
    Log<Event::State>(WizardState);
    StatesRun.insert(WizardState);
    row.run(*this);
  }
  plat::ui().postQuit(ExitCode);
}

}  // namespace setup
