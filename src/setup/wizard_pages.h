// The pages of the wizard, in state order. Each is built on its own dialog
// template (the resource id) and run by the wizard driver through RunPage.
#pragma once

#include "setup/wizard_page.h"

namespace setup {

// A forward declaration is enough: pages hold the application only by reference.
class SetupApp;


class PresentationPage final : public WizardPage {
 public:
  // Each page finds its row by its template id, so the caption, common buttons and help topic go
  // with the template.
  explicit PresentationPage(SetupApp& app) : WizardPage(PageRowFor(IDD_PRESENTATION), app) {}

 protected:
  // Only Setup is its own; navigation and the silent answer, which presses Next, come from the
  // base.
  void Setup(plat::PageView& view) override;
};

class LicensePage final : public WizardPage {
 public:
  explicit LicensePage(SetupApp& app) : WizardPage(PageRowFor(IDD_LICENSE), app) {}
  // Replaces the base's silent answer, which would just press Next.
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

class ReadmePage final : public WizardPage {
 public:
  explicit ReadmePage(SetupApp& app) : WizardPage(PageRowFor(IDD_README), app) {}
  void Next(plat::PageView& view) override;  // shows the readme, stays
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
  // Buttons other than the common four reach the page here.
  bool OnOtherButton(plat::PageView& view, int id) override;
};

class UserInfoPage final : public WizardPage {
 public:
  explicit UserInfoPage(SetupApp& app) : WizardPage(PageRowFor(IDD_USER_INFO), app) {}
  // Checks and stores the input. A false keeps the page open and, in silent runs, stops the run
  // with the logged reason.
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

class SetupTypePage final : public WizardPage {
 public:
  // Keeps a reference to the application besides the base's pointers to its state, step and exit
  // code.
  explicit SetupTypePage(SetupApp& app) : WizardPage(PageRowFor(IDD_SETUP_TYPE), app), app_(app) {}
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;

 private:
  SetupApp& app_;
};

class DestinationPage final : public WizardPage {
 public:
  explicit DestinationPage(SetupApp& app) : WizardPage(PageRowFor(IDD_DESTINATION), app) {}
  bool CanClose(plat::PageView& view) override;
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
  // Like ReadmePage, it handles extra buttons of its own besides validating in CanClose.
  bool OnOtherButton(plat::PageView& view, int id) override;
};

class SettingsPage final : public WizardPage {
 public:
  explicit SettingsPage(SetupApp& app) : WizardPage(PageRowFor(IDD_SETTINGS), app) {}

 protected:
  // As with PresentationPage, only Setup is its own.
  void Setup(plat::PageView& view) override;
};

class FinishPage final : public WizardPage {
 public:
  explicit FinishPage(SetupApp& app) : WizardPage(PageRowFor(IDD_FINISH), app) {}
  // Has its own silent answer; Exit from the base asks nothing once the state has reached
  // kStateFinish.
  int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode) override;

 protected:
  void Setup(plat::PageView& view) override;
};

}  // namespace setup
