// Presentation, License Agreement and Readme Information pages.
#include "platform/platform.h"
#include "core/exit_codes.h"
#include "core/features.h"
#include "core/messages.h"
#include "setup/page_rules.h"
#include "core/run_options.h"
#include "core/setup_context.h"
#include "core/text_rules.h"
#include "setup/wizard_pages.h"

namespace setup {

using namespace core;

// ---- Presentation -----------------------------------------------------------
void PresentationPage::Setup(plat::PageView& view) {
  const SetupContext& c = Ctx();
  view.enable(kButtonBack, false);
  PresentationTexts t = ChoosePresentationTexts();
  if (t.patch) {
    view.setText(110, Str(Text::PatchPresentation, {c.PatchDesc.str(), c.PatchBuild.str()}));
    view.setText(111, " ");
    std::string where = c.DestDir.str() + c.PatchDir.str();
    view.setText(113, c.PatchDir.empty() ? Str(Text::CloseOtherPrograms) : Str(Text::PatchDirectory, {where}));
    return;
  }
  view.setText(110, t.main ? Str(t.main) : std::string());
  view.setText(111, Str(t.second));
  view.setText(112, std::string());
  view.setText(113, Str(t.note));
}

// ---- License Agreement ------------------------------------------------------
void LicensePage::Setup(plat::PageView& view) {
  view.setText(kButtonNext, Str(Text::AcceptButton));
  view.setText(kButtonExit, Str(Text::DoNotAcceptButton));
  std::vector<std::string> lines;
  if (!ReadLicenseLines(Ctx().SourceDir.str() + "license.txt", lines))
    lines = BuiltInLicenseLines();
  for (const std::string& line : lines) view.addListLine(105, line);
}

int LicensePage::SilentAnswer(plat::PageView&, std::string& why, int& exitCode) {
  if (Options().acceptLicense) return kButtonNext;
  why = "the licence agreement was not accepted (give -ACCEPTLICENSE to accept it)";
  exitCode = kExitCancelled;
  return 0;
}

// ---- Readme Information -----------------------------------------------------
namespace {
constexpr int kSkipButton = 105;
}

void ReadmePage::Setup(plat::PageView& view) {
  view.setText(110, Str(HasFeature("LUMOST6") ? Text::ReadmeIntroSt6 : Text::ReadmeIntro));
  view.setText(111, Str(Text::ReadmeChoice));
  view.setText(113, Str(Text::ReadmeWebSite));
  view.setText(114, Str(Text::ReadmeSupport));
  view.setText(kSkipButton, Str(Text::SkipButton));
}

void ReadmePage::Next(plat::PageView& view) {
  const SetupContext& c = Ctx();
  if (c.SourceDir.view().substr(0, 2) == "\\\\") {
    // The shell cannot be trusted to open a file on a network medium.
    Ask(Box::ReadmeNotLocal, {}, view.window());
    return;
  }
  std::string readme = c.SourceDir.str() + "readme.txt";
  if (plat::dialogs().shellOpen(view.window(), nullptr, readme) > 32) return;
  AskWithText(Box::ReadmeOpenFailed, readme, view.window());
}

bool ReadmePage::OnOtherButton(plat::PageView& view, int id) {
  if (id != kSkipButton) return false;
  WizardPage::Next(view);
  return true;
}

int ReadmePage::SilentAnswer(plat::PageView&, std::string&, int&) { return kSkipButton; }

}  // namespace setup
