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
  // Presentation is state 0, so Back has no earlier page to return to.
  view.enable(kButtonBack, false);
  PresentationTexts t = ChoosePresentationTexts(c);
  // A patch shows its description and build. It then shows either a request to close other
  // programs or the folder it patches. IDC_TEXT2 is blanked with a single space.
  if (t.patch) {
    view.setText(IDC_TEXT1, Str(Text::PatchPresentation, {c.PatchDesc.str(), c.PatchBuild.str()}));
    view.setText(IDC_TEXT2, " ");
    // PatchDir is joined directly to DestDir; no separator is added between them.
    std::string where = c.DestDir.str() + c.PatchDir.str();
    view.setText(IDC_TEXT4, c.PatchDir.empty() ? Str(Text::CloseOtherPrograms) : Str(Text::PatchDirectory, {where}));
    return;
  }
  // A main id of 0 leaves the control empty instead of looking up string 0.
  view.setText(IDC_TEXT1, t.main ? Str(t.main) : std::string());
  view.setText(IDC_TEXT2, Str(t.second));
  view.setText(IDC_TEXT3, std::string());
  view.setText(IDC_TEXT4, Str(t.note));
}

// ---- License Agreement ------------------------------------------------------
void LicensePage::Setup(plat::PageView& view) {
  view.setText(kButtonNext, Str(Text::AcceptButton));
  view.setText(kButtonExit, Str(Text::DoNotAcceptButton));
  std::vector<std::string> lines;
  // The built-in text is used only when license.txt cannot be opened. An empty or whitespace-only
  // file gives an empty list instead.
  if (!ReadLicenseLines(Ctx().SourceDir.str() + "license.txt", lines))
    lines = BuiltInLicenseLines();
  for (const std::string& line : lines) view.addListLine(IDC_LICENSE_LIST, line);
}

// Without -ACCEPTLICENSE the unattended run cannot go on. It returns 0 and hands the reason and
// kExitCancelled to the caller.
int LicensePage::SilentAnswer(plat::PageView&, std::string& why, int& exitCode) {
  if (Options().acceptLicense) return kButtonNext;
  why = "the licence agreement was not accepted (give -ACCEPTLICENSE to accept it)";
  exitCode = kExitCancelled;
  return 0;
}

// ---- Readme Information -----------------------------------------------------
void ReadmePage::Setup(plat::PageView& view) {
  view.setText(IDC_TEXT1, Str(HasFeature(Ctx().Words, "LUMOST6") ? Text::ReadmeIntroSt6 : Text::ReadmeIntro));
  view.setText(IDC_TEXT2, Str(Text::ReadmeChoice));
  view.setText(IDC_TEXT4, Str(Text::ReadmeWebSite));
  view.setText(IDC_TEXT5, Str(Text::ReadmeSupport));
  view.setText(IDC_README_SKIP, Str(Text::SkipButton));
}

void ReadmePage::Next(plat::PageView& view) {
  const SetupContext& c = Ctx();
  if (c.SourceDir.view().substr(0, 2) == "\\\\") {
    // The shell cannot be trusted to open a file on a network medium.
    Ask(Box::ReadmeNotLocal, {}, view.window());
    return;
  }
  std::string readme = c.SourceDir.str() + "readme.txt";
  // Only a result above 32 counts as opened. Any lower value brings up the failure box naming the
  // file.
  if (plat::dialogs().shellOpen(view.window(), nullptr, readme) > 32) return;
  AskWithText(Box::ReadmeOpenFailed, readme, view.window());
}

// Skip moves on through the base class's Next, which bypasses ReadmePage::Next, so no readme is
// opened.
bool ReadmePage::OnOtherButton(plat::PageView& view, int id) {
  if (id != IDC_README_SKIP) return false;
  WizardPage::Next(view);
  return true;
}

// Unattended runs always take Skip, so they never open the readme.
int ReadmePage::SilentAnswer(plat::PageView&, std::string&, int&) { return IDC_README_SKIP; }

}  // namespace setup
