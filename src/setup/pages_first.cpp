// Presentation, License Agreement and Readme Information pages.
#include "platform/platform.h"
#include "setup/exit_codes.h"
#include "setup/features.h"
#include "setup/messages.h"
#include "setup/page_rules.h"
#include "setup/run_options.h"
#include "setup/setup_context.h"
#include "setup/text_rules.h"
#include "setup/wizard_pages.h"

namespace setup {

// ---- Presentation -----------------------------------------------------------
void PresentationPage::Setup(plat::PageView& view) {
  const SetupContext& c = Ctx();
  view.enable(kButtonBack, false);
  PresentationTexts t = ChoosePresentationTexts();
  if (t.patch) {
    view.setText(110, Format(Str(1233).c_str(), c.PatchDesc.c_str(), c.PatchBuild.c_str()));
    view.setText(111, " ");
    std::string where = c.DestDir.str() + c.PatchDir.str();
    view.setText(113, c.PatchDir.empty() ? Str(1004) : Format(Str(1237).c_str(), where.c_str()));
    return;
  }
  view.setText(110, t.main ? Str(t.main) : std::string());
  view.setText(111, Str(t.second));
  view.setText(112, std::string());
  view.setText(113, Str(t.note));
}

// ---- License Agreement ------------------------------------------------------
void LicensePage::Setup(plat::PageView& view) {
  view.setText(kButtonNext, Str(1230));
  view.setText(kButtonExit, Str(1231));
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
  view.setText(110, Str(HasFeature("LUMOST6") ? 1022 : 1021));
  view.setText(111, Str(1023));
  view.setText(113, Str(1024));
  view.setText(114, Str(1025));
  view.setText(kSkipButton, Str(1029));
}

void ReadmePage::Next(plat::PageView& view) {
  const SetupContext& c = Ctx();
  if (c.SourceDir.view().substr(0, 2) == "\\\\") {
    // The shell cannot be trusted to open a file on a network medium.
    ShowMessageText(1081, Str(1081), plat::kMbOk | plat::kMbIconExclamation, view.window());
    return;
  }
  std::string readme = c.SourceDir.str() + "readme.txt";
  if (plat::dialogs().shellOpen(view.window(), nullptr, readme) > 32) return;
  MessageBoxRequest box;
  box.owner = view.window();
  box.text = readme;
  box.caption = c.LanguageOffset ? "Impossible d'ouvrir le fichier" : "Unable to open file";
  box.style = plat::kMbOk | plat::kMbIconStop;
  ShowMessageBox(box);
}

bool ReadmePage::OnOtherButton(plat::PageView& view, int id) {
  if (id != kSkipButton) return false;
  WizardPage::Next(view);
  return true;
}

int ReadmePage::SilentAnswer(plat::PageView&, std::string&, int&) { return kSkipButton; }

}  // namespace setup
