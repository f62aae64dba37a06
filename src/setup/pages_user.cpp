// User Information and Type of Setup pages.
#include "platform/platform.h"
#include "core/features.h"
#include "core/messages.h"
#include "core/registry_paths.h"
#include "core/run_options.h"
#include "setup/setup_app.h"
#include "core/setup_context.h"
#include "setup/wizard_pages.h"

namespace setup {

using namespace core;

namespace {

// Typing limit of both user fields. kUserFieldRead reads back one character less.
constexpr std::size_t kUserFieldLimit = 256;
constexpr std::size_t kUserFieldRead = 255;  // at most 254 characters are kept

// The copy a later setup run reads back. Failures are not the user's
// concern: the values are only a convenience.
void WriteUserInfoCopy(const SetupContext& c) {
  // Creates the info key and its Registration subkey when needed under the local machine. If
  // either cannot be opened, that part is not written and the page never learns of it.
  plat::RegKey info = plat::reg().create(plat::kLocalMachine, kUserInfoKey, true);
  if (!info) return;
  plat::RegKey registration = plat::reg().create(info, "Registration", true);
  if (registration) {
    plat::reg().setText(registration, "Name", c.UserName.str(), plat::kRegSz);
    plat::reg().setText(registration, "Company", c.Company.str(), plat::kRegSz);
    plat::reg().close(registration);
  }
  plat::reg().close(info);
}

}  // namespace

// ---- User Information -------------------------------------------------------
void UserInfoPage::Setup(plat::PageView& view) {
  const SetupContext& c = Ctx();
  view.setText(IDC_TEXT1, Str(Text::UserInfoIntro));
  view.setText(IDC_TEXT2, Str(Text::UserNameLabel));
  view.setText(IDC_TEXT3, Str(Text::CompanyLabel));
  view.setLimit(IDC_USER_NAME, kUserFieldLimit);
  view.setLimit(IDC_COMPANY, kUserFieldLimit);
  view.setText(IDC_USER_NAME, c.UserName.str());
  view.setText(IDC_COMPANY, c.Company.str());
  view.focus(IDC_USER_NAME);
}

// Always accepts, even empty fields. Each time the page is left this way, the values go into the
// context and are copied to the registry.
bool UserInfoPage::CanClose(plat::PageView& view) {
  SetupContext& c = Ctx();
  c.UserName = view.text(IDC_USER_NAME, kUserFieldRead);
  c.Company = view.text(IDC_COMPANY, kUserFieldRead);
  WriteUserInfoCopy(c);
  return true;
}

// Options replace only the fields they name. The other field keeps the value Setup put there, and
// CanClose then reads both.
int UserInfoPage::SilentAnswer(plat::PageView& view, std::string&, int&) {
  const RunOptions& o = Options();
  if (o.hasUser) view.setText(IDC_USER_NAME, o.user);
  if (o.hasCompany) view.setText(IDC_COMPANY, o.company);
  return kButtonNext;
}

// ---- Type of Setup ----------------------------------------------------------
void SetupTypePage::Setup(plat::PageView& view) {
  view.setText(IDC_TEXT1, Str(Text::SetupTypeIntro));
  view.setText(IDC_TYPE_GROUP, Str(Text::SetupTypeGroup));
  view.setText(IDC_COMPLETE, Str(Text::CompleteSetup));
  view.setText(IDC_CUSTOM, Str(Text::CustomSetup));
  view.setText(IDC_LANGUAGE_GROUP, Str(Text::LanguageGroup));
  view.setText(IDC_ENGLISH, Str(Text::EnglishChoice));
  view.setText(IDC_FRENCH, Str(Text::FrenchChoice));
  // The setup is always complete: the choice is shown, but fixed.
  view.check(IDC_COMPLETE, true);
  view.check(IDC_CUSTOM, false);
  for (int id : {IDC_TYPE_GROUP, IDC_COMPLETE, IDC_CUSTOM}) view.enable(id, false);
  const SetupContext& c = Ctx();
  FeatureWords words = c.Words;
  // Only a plain LUMO medium, with none of the three derived edition keywords, can start on
  // French, and only when LanguageOffset is nonzero.
  bool plainLumo = HasFeature(words, "LUMO") && !HasFeature(words, "LUMOPHILIPS") &&
                   !HasFeature(words, "LUMOST6") && !HasFeature(words, "LUMOINFINEON");
  bool french = plainLumo && c.LanguageOffset != 0;
  view.check(IDC_ENGLISH, !french);
  view.check(IDC_FRENCH, french);
  for (int id : {IDC_LANGUAGE_GROUP, IDC_ENGLISH, IDC_FRENCH}) view.show(id, true);
}

bool SetupTypePage::CanClose(plat::PageView& view) {
  // Only the English choice is read. French follows from it being unchecked.
  app_.UseEnglish = view.isChecked(IDC_ENGLISH);
  return true;
}

// A language of 1 selects English and 0 selects French. -1 keeps Setup's choice. Any other value
// unchecks both, which CanClose reads as not English.
int SetupTypePage::SilentAnswer(plat::PageView& view, std::string&, int&) {
  int language = Options().language;
  if (language != -1) {
    view.check(IDC_ENGLISH, language == 1);
    view.check(IDC_FRENCH, language == 0);
  }
  return kButtonNext;
}

}  // namespace setup
