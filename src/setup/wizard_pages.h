// The pages of the wizard, in state order. Each is built on its own dialog
// template (the resource id) and run by the wizard driver through RunPage.
#pragma once

#include "setup/wizard_page.h"

namespace setup {

class SetupApp;

enum PageResource : int {
  kPresentationPage = 1,
  kLicensePage = 2,
  kReadmePage = 3,
  kSetupTypePage = 5,
  kUserInfoPage = 6,
  kDestinationPage = 7,
  kSettingsPage = 8,
  kFinishPage = 12,
  kSetupPathPrompt = 15,
};

class PresentationPage final : public WizardPage {
 public:
  explicit PresentationPage(SetupApp& app) : WizardPage(kPresentationPage, app, 1031, 1) {}

 protected:
  void Setup(plat::PageView& view) override;
};

class LicensePage final : public WizardPage {
 public:
  explicit LicensePage(SetupApp& app) : WizardPage(kLicensePage, app, 1229, 0) {}
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

class ReadmePage final : public WizardPage {
 public:
  explicit ReadmePage(SetupApp& app) : WizardPage(kReadmePage, app, 1032, 2) {}
  void Next(plat::PageView& view) override;  // shows the readme, stays
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
  bool OnOtherButton(plat::PageView& view, int id) override;
};

class UserInfoPage final : public WizardPage {
 public:
  explicit UserInfoPage(SetupApp& app) : WizardPage(kUserInfoPage, app, 1039, 0) {}
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

class SetupTypePage final : public WizardPage {
 public:
  explicit SetupTypePage(SetupApp& app) : WizardPage(kSetupTypePage, app, 1034, 9), app_(app) {}
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;

 private:
  SetupApp& app_;
};

class DestinationPage final : public WizardPage {
 public:
  explicit DestinationPage(SetupApp& app) : WizardPage(kDestinationPage, app, 1033, 7) {}
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
  bool OnOtherButton(plat::PageView& view, int id) override;
};

class SettingsPage final : public WizardPage {
 public:
  explicit SettingsPage(SetupApp& app) : WizardPage(kSettingsPage, app, 1035, 8) {}

 protected:
  void Setup(plat::PageView& view) override;
};

class FinishPage final : public WizardPage {
 public:
  explicit FinishPage(SetupApp& app) : WizardPage(kFinishPage, app, 1053, 0) {}
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

}  // namespace setup
