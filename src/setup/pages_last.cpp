// Destination Location, Setup Settings and Finish pages.
#include "platform/platform.h"
#include "core/features.h"
#include "core/messages.h"
#include "setup/page_rules.h"
#include "core/run_options.h"
#include "core/setup_context.h"
#include "core/text_rules.h"
#include "setup/wizard_pages.h"

namespace setup {

using namespace core;

// ---- Destination Location ---------------------------------------------------
namespace {
constexpr int kPathEdit = 206;
constexpr int kBrowseButton = 106;
constexpr std::size_t kPathEditLimit = 260;
constexpr std::size_t kPathRead = 259;  // at most 258 characters are kept
}  // namespace

void DestinationPage::Setup(plat::PageView& view) {
  view.setLimit(kPathEdit, kPathEditLimit);
  view.setText(kPathEdit, Ctx().DestDir.str());
  if (IsFullEdition()) {
    view.setText(110, Str(1013));
    view.setText(111, Str(1015));
    view.setText(112, Str(HasFeature("XE-Tools") ? 1248 : 1017));
    view.setText(113, Str(1019));
  } else {
    view.setText(110, Str(1014));
    view.setText(111, Str(1016));
    view.setText(112, Str(1018));
    view.setText(113, Str(1020));
  }
}

bool DestinationPage::OnOtherButton(plat::PageView& view, int id) {
  if (id != kBrowseButton) return false;
  SetupContext& c = Ctx();
  FixedText<kPathSize> remembered = c.DestDir;
  std::string chosen = c.DestDir.str();
  const char* title = c.LanguageOffset ? "S\xE9lectionnez le r\xE9pertoire d'installation pour LUMO"
                                       : "Select Setup Directory for LUMO";
  if (!plat::dialogs().browseFolder(view.window(), title, chosen)) {
    c.DestDir = remembered;
    return true;
  }
  c.DestDir = chosen;
  c.DestDir += "\\LUMO";
  view.setText(kPathEdit, c.DestDir.str());
  return true;
}

bool DestinationPage::CanClose(plat::PageView& view) {
  SetupContext& c = Ctx();
  std::string typed = view.text(kPathEdit, kPathRead);
  c.DestDir = typed;
  if (!c.DestDir.empty() && c.DestDir.back() == '\\') c.DestDir.pop_back();
  // A lone backslash would leave nothing either: the files would land in
  // whatever the current directory is.
  if (c.DestDir.empty()) {
    Refuse("the destination directory is empty");
    return false;
  }
  if (HasFeature("XE-Tools")) {
    std::string shortForm;
    if (plat::files().shortPath(c.DestDir.str(), shortForm) &&
        !EqualsNoCase(shortForm, c.DestDir.view())) {
      Ask(Box::XeDestination, {}, view.window());
      Refuse("the XE tools need an 8.3 destination path; \"" + c.DestDir.str() +
             "\" is \"" + shortForm + "\" in that form");
      return false;
    }
  }
  return true;
}

int DestinationPage::SilentAnswer(plat::PageView& view, std::string&, int&) {
  if (Options().hasDir) view.setText(kPathEdit, Options().dir);
  return kButtonNext;
}

// ---- Setup Settings ---------------------------------------------------------
void SettingsPage::Setup(plat::PageView& view) {
  const SetupContext& c = Ctx();
  view.setText(201, c.UserName.str());
  view.setText(202, c.Company.str());
  view.setText(215, c.DestDir.str());
  static constexpr struct {
    int control;
    unsigned text;
  } kLabels[] = {{110, 1044}, {111, 1045}, {112, 1046}, {114, 1048},
                 {115, 1049}, {116, 1050}, {120, 1051}, {121, 1052}};
  for (const auto& l : kLabels) view.setText(l.control, Str(l.text));
  std::uint64_t free = 0;
  if (!plat::sys().freeDiskBytes(DriveRootOf(c.DestDir.view()), free)) free = 0;
  view.setText(208, FormatDiskSpace(free));
  view.setText(209, Str(Text::Megabytes, {static_cast<double>(RequiredMegabytes())}));
}

// ---- Finish -----------------------------------------------------------------
namespace {
constexpr int kLinkControl = 777;
constexpr int kLinkPlace = 105;
constexpr int kIconControl = 104;
constexpr const char* kMrkDerivativesPage = "http://www.corvane-tools.example/mrk/derivatives.html";
}  // namespace

void FinishPage::Setup(plat::PageView& view) {
  view.setText(kButtonNext, Str(Text::FinishButton));
  view.show(kButtonBack, false);
  view.show(kButtonNext, false);
  view.show(kLinkPlace, false);
  // The note about the PDF reader, where the medium brings PDF documentation.
  auto pdfNote = [&view](bool shown) {
    if (shown)
      view.setText(112, Str(Text::FinishPdfNote));
    else
      view.show(112, false);
  };
  if (HasFeature("MRKITools") || HasFeature("MRKIITools")) {
    view.addLink(kLinkControl, kLinkPlace, kMrkDerivativesPage, kMrkDerivativesPage);
    view.show(110, false);
    view.setText(111, Str(Text::FinishMrk));
    pdfNote(HasFeature("LUMO"));
  } else if (HasFeature("ST7-Tools")) {
    view.show(110, false);
    view.setText(111, Str(Text::FinishSt7));
    pdfNote(HasFeature("LUMO"));
  } else if (HasFeature("XE-Tools")) {
    view.show(110, false);
    view.setText(111, Str(Text::FinishRestart));
    pdfNote(IsFullEdition());
  } else {
    view.setText(110, Str(Text::FinishDone));
    view.show(111, false);
    view.show(kIconControl, false);
    pdfNote(HasFeature("LUMO"));
  }
}

int FinishPage::SilentAnswer(plat::PageView&, std::string&, int&) {
  // Only an explicit request ends the session of an unattended run.
  return Options().restart ? kButtonNext : kButtonExit;
}

}  // namespace setup
