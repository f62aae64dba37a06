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
  PresentationPage(int* state, int* step) : WizardPage(kPresentationPage, state, step, 1031, 1) {}

 protected:
  void Setup(plat::PageView& view) override;
};

class LicensePage final : public WizardPage {
 public:
  LicensePage(int* state, int* step) : WizardPage(kLicensePage, state, step, 1229, 0) {}
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

class ReadmePage final : public WizardPage {
 public:
  ReadmePage(int* state, int* step) : WizardPage(kReadmePage, state, step, 1032, 2) {}
  void Next(plat::PageView& view) override;  // shows the readme, stays
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
  bool OnOtherButton(plat::PageView& view, int id) override;
};

class UserInfoPage final : public WizardPage {
 public:
  UserInfoPage(int* state, int* step) : WizardPage(kUserInfoPage, state, step, 1039, 0) {}
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

class SetupTypePage final : public WizardPage {
 public:
  SetupTypePage(SetupApp& app, int* state, int* step)
      : WizardPage(kSetupTypePage, state, step, 1034, 9), app_(app) {}
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;

 private:
  SetupApp& app_;
};

class DestinationPage final : public WizardPage {
 public:
  DestinationPage(int* state, int* step) : WizardPage(kDestinationPage, state, step, 1033, 7) {}
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
  bool OnOtherButton(plat::PageView& view, int id) override;
};

class SettingsPage final : public WizardPage {
 public:
  SettingsPage(int* state, int* step) : WizardPage(kSettingsPage, state, step, 1035, 8) {}

 protected:
  void Setup(plat::PageView& view) override;
};

class FinishPage final : public WizardPage {
 public:
  FinishPage(int* state, int* step) : WizardPage(kFinishPage, state, step, 1053, 0) {}
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

}  // namespace setup
