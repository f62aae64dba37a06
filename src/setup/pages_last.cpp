// Destination Location, Setup Settings and Finish pages.
#include "platform/platform.h"
#include "core/destination_rules.h"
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
// Typing limit of the destination field. CanClose reads back less, as kPathRead gives.
constexpr std::size_t IDC_DESTINATIONLimit = 260;
constexpr std::size_t kPathRead = 259;  // at most 258 characters are kept
}  // namespace

// The field starts with the current DestDir. The four label texts come from the first
// kDestinationTexts row that holds for the words.
void DestinationPage::Setup(plat::PageView& view) {
  view.setLimit(IDC_DESTINATION, IDC_DESTINATIONLimit);
  const SetupContext& c = Ctx();
  view.setText(IDC_DESTINATION, c.DestDir.str());
  const DestinationTexts& t = ChooseDestinationTexts(c.Words);
  view.setText(IDC_TEXT1, Str(t.top));
  view.setText(IDC_TEXT2, Str(t.choose));
  view.setText(IDC_TEXT3, Str(t.typePath));
  view.setText(IDC_TEXT4, Str(t.group));
}

// Browse: cancelling leaves DestDir as it was. Otherwise "\LUMO" is appended to the chosen folder,
// so C:\Tools becomes C:\Tools\LUMO. Any other button returns false.
bool DestinationPage::OnOtherButton(plat::PageView& view, int id) {
  if (id != IDC_BROWSE) return false;
  SetupContext& c = Ctx();
  FixedText<kPathSize> remembered = c.DestDir;
  std::string chosen = c.DestDir.str();
  // Any nonzero LanguageOffset gives the French title.
  const char* title = c.LanguageOffset ? "S\xE9lectionnez le r\xE9pertoire d'installation pour LUMO"
                                       : "Select Setup Directory for LUMO";
  if (!plat::dialogs().browseFolder(view.window(), title, chosen)) {
    c.DestDir = remembered;
    return true;
  }
  c.DestDir = chosen;
  c.DestDir += "\\LUMO";
  view.setText(IDC_DESTINATION, c.DestDir.str());
  return true;
}

// The typed path is stored in DestDir before it is checked, so a refused path also stays in
// DestDir.
bool DestinationPage::CanClose(plat::PageView& view) {
  SetupContext& c = Ctx();
  std::string typed = view.text(IDC_DESTINATION, kPathRead);
  c.DestDir = typed;
  if (!c.DestDir.empty() && c.DestDir.back() == '\\') c.DestDir.pop_back();
  // A lone backslash would leave nothing either: the files would land in
  // whatever the current directory is.
  if (c.DestDir.empty()) {
    Refuse("the destination directory is empty");
    return false;
  }
  // The uninstaller removes what lies below the installation folder: never
  // a whole drive or the system.
  DestinationRefusal why = RefuseDestination(c.DestDir.view(), c.WindowsDir.view(), c.SystemDir.view());
  // The box is shown first. Refuse then gets the path together with the text for the refusal
  // reason.
  if (why != DestinationRefusal::None) {
    Ask(Box::DestinationRefused, {}, view.window());
    Refuse("\"" + c.DestDir.str() + "\" is " + RefusalText(why));
    return false;
  }
  // For the XE tools the path must equal its own 8.3 short form, ignoring case. If shortPath
  // fails, this check is skipped.
  if (HasFeature(c.Words, "XE-Tools")) {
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

// A directory from the options is written into the field before Next, so CanClose checks it just
// like typed input.
int DestinationPage::SilentAnswer(plat::PageView& view, std::string&, int&) {
  if (Options().hasDir) view.setText(IDC_DESTINATION, Options().dir);
  return kButtonNext;
}

// ---- Setup Settings ---------------------------------------------------------
void SettingsPage::Setup(plat::PageView& view) {
  // A summary page: the name, company and target come from the context, which earlier pages fill
  // in their CanClose.
  const SetupContext& c = Ctx();
  view.setText(IDC_USER_NAME, c.UserName.str());
  view.setText(IDC_COMPANY, c.Company.str());
  view.setText(IDC_TARGET_DIRECTORY, c.DestDir.str());
  // Label controls with fixed string ids. IDC_TEXT4 is not among them, so this loop does not set
  // it.
  static constexpr struct {
    int control;
    unsigned text;
  } kLabels[] = {{IDC_TEXT1, 1044}, {IDC_TEXT2, 1045}, {IDC_TEXT3, 1046}, {IDC_TEXT5, 1048},
                 {IDC_TEXT6, 1049}, {IDC_TEXT7, 1050}, {IDC_GROUP1, 1051}, {IDC_GROUP2, 1052}};
  for (const auto& l : kLabels) view.setText(l.control, Str(l.text));
  std::uint64_t free = 0;
  // A failed query forces free to 0, which FormatDiskSpace shows as a byte count.
  if (!plat::sys().freeDiskBytes(DriveRootOf(c.DestDir.view()), free)) free = 0;
  view.setText(IDC_FREE_SPACE, FormatDiskSpace(free));
  // The required space is a whole number of megabytes and uses the same Megabytes text as the free
  // space.
  view.setText(IDC_REQUIRED_SPACE, Str(Text::Megabytes, {static_cast<double>(RequiredMegabytes(c.Words))}));
}

// ---- Finish -----------------------------------------------------------------
namespace {
constexpr const char* kMrkDerivativesPage = "http://www.corvane-tools.example/mrk/derivatives.html";
}  // namespace

// Back and Next are hidden, which leaves Exit as the visible button. IDC_LINK_PLACE only marks
// where the link goes and stays hidden.
void FinishPage::Setup(plat::PageView& view) {
  view.setText(kButtonNext, Str(Text::FinishButton));
  view.show(kButtonBack, false);
  view.show(kButtonNext, false);
  view.show(IDC_LINK_PLACE, false);
  FeatureWords words = Ctx().Words;
  const FinishTexts& t = ChooseFinishTexts(words);
  // The link uses the same address as its text and as its target.
  if (t.link) view.addLink(IDC_LINK, IDC_LINK_PLACE, kMrkDerivativesPage, kMrkDerivativesPage);
  // A text id of 0 hides its control instead of setting it empty.
  if (t.shortText)
    view.setText(IDC_TEXT1, Str(t.shortText));
  else
    view.show(IDC_TEXT1, false);
  if (t.longText)
    view.setText(IDC_TEXT2, Str(t.longText));
  else
    view.show(IDC_TEXT2, false);
  if (!t.icon) view.show(IDC_FINISH_ICON, false);
  // The note about the PDF reader, where the medium brings PDF documentation.
  if (Holds(words, t.pdfNote))
    view.setText(IDC_TEXT3, Str(Text::FinishPdfNote));
  else
    view.show(IDC_TEXT3, false);
}

// kButtonExit keeps the run logged on. RunFinish then replaces kExitInstalled with the restart
// exit code for unattended runs.
int FinishPage::SilentAnswer(plat::PageView&, std::string&, int&) {
  // Only an explicit request ends the session of an unattended run.
  return Options().restart ? kButtonNext : kButtonExit;
}

}  // namespace setup
