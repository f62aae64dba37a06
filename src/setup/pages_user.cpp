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

constexpr int kUserEdit = 201;
constexpr int kCompanyEdit = 202;
constexpr std::size_t kUserFieldLimit = 256;
constexpr std::size_t kUserFieldRead = 255;  // at most 254 characters are kept

// The copy a later setup run reads back. Failures are not the user's
// concern: the values are only a convenience.
void WriteUserInfoCopy(const SetupContext& c) {
  plat::RegKey info = plat::reg().create(plat::kLocalMachine, kUserInfoKey, true);
  if (!info) return;
  plat::RegKey registration = plat::reg().create(info, "Registration", true);
  if (registration) {
    plat::reg().setString(registration, "Name", c.UserName.str());
    plat::reg().setString(registration, "Company", c.Company.str());
    plat::reg().close(registration);
  }
  plat::reg().close(info);
}

}  // namespace

// ---- User Information -------------------------------------------------------
void UserInfoPage::Setup(plat::PageView& view) {
  const SetupContext& c = Ctx();
  view.setText(110, Str(Text::UserInfoIntro));
  view.setText(111, Str(Text::UserNameLabel));
  view.setText(112, Str(Text::CompanyLabel));
  view.setLimit(kUserEdit, kUserFieldLimit);
  view.setLimit(kCompanyEdit, kUserFieldLimit);
  view.setText(kUserEdit, c.UserName.str());
  view.setText(kCompanyEdit, c.Company.str());
  view.focus(kUserEdit);
}

bool UserInfoPage::CanClose(plat::PageView& view) {
  SetupContext& c = Ctx();
  c.UserName = view.text(kUserEdit, kUserFieldRead);
  c.Company = view.text(kCompanyEdit, kUserFieldRead);
  WriteUserInfoCopy(c);
  return true;
}

int UserInfoPage::SilentAnswer(plat::PageView& view, std::string&, int&) {
  const RunOptions& o = Options();
  if (o.hasUser) view.setText(kUserEdit, o.user);
  if (o.hasCompany) view.setText(kCompanyEdit, o.company);
  return kButtonNext;
}

// ---- Type of Setup ----------------------------------------------------------
namespace {
constexpr int kTypeGroup = 108, kCompleteRadio = 204, kCustomRadio = 205;
constexpr int kLanguageGroup = 105, kEnglishRadio = 106, kFrenchRadio = 107;
}  // namespace

void SetupTypePage::Setup(plat::PageView& view) {
  view.setText(110, Str(Text::SetupTypeIntro));
  view.setText(kTypeGroup, Str(Text::SetupTypeGroup));
  view.setText(kCompleteRadio, Str(Text::CompleteSetup));
  view.setText(kCustomRadio, Str(Text::CustomSetup));
  view.setText(kLanguageGroup, Str(Text::LanguageGroup));
  view.setText(kEnglishRadio, Str(Text::EnglishChoice));
  view.setText(kFrenchRadio, Str(Text::FrenchChoice));
  // The setup is always complete: the choice is shown, but fixed.
  view.check(kCompleteRadio, true);
  view.check(kCustomRadio, false);
  for (int id : {kTypeGroup, kCompleteRadio, kCustomRadio}) view.enable(id, false);
  bool plainLumo = HasFeature("LUMO") && !HasFeature("LUMOPHILIPS") && !HasFeature("LUMOST6") &&
                   !HasFeature("LUMOINFINEON");
  bool french = plainLumo && Ctx().LanguageOffset != 0;
  view.check(kEnglishRadio, !french);
  view.check(kFrenchRadio, french);
  for (int id : {kLanguageGroup, kEnglishRadio, kFrenchRadio}) view.show(id, true);
}

bool SetupTypePage::CanClose(plat::PageView& view) {
  app_.UseEnglish = view.isChecked(kEnglishRadio);
  return true;
}

int SetupTypePage::SilentAnswer(plat::PageView& view, std::string&, int&) {
  int language = Options().language;
  if (language != -1) {
    view.check(kEnglishRadio, language == 1);
    view.check(kFrenchRadio, language == 0);
  }
  return kButtonNext;
}

}  // namespace setup
