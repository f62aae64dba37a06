// The base of every wizard page: the navigation contract with the wizard
// driver, the common buttons and the help topic. Pages add their texts,
// validation and extra buttons; the platform shows them (or, in unattended
// runs, an in-memory view stands in for the window).
#pragma once

#include <string>

#include "platform/platform.h"
#include "resources/resource_ids.h"
#include "setup/page_table.h"

namespace setup {

class SetupApp;

// Common buttons of every page.
enum PageButton : int {
  kButtonOk = 1,
  kButtonCancel = 2,  // also Escape and the close box
  kButtonBack = IDC_PAGE_BACK,
  kButtonNext = IDC_PAGE_NEXT,
  kButtonExit = IDC_PAGE_EXIT,
  kButtonHelp = IDC_PAGE_HELP,
};

class WizardPage : public plat::PageController {
 public:
  // The page of the row's template; it moves the wizard's state.
  WizardPage(const PageRow& row, SetupApp& app);
  // A page that moves `state` in its own direction `step`.
  WizardPage(const PageRow& row, int* state, int* step, int* exitCode);

  int resource() const { return row_.resource; }
  bool showsPicture() const override { return *state_ != kStateEnd; }
  void onInit(plat::PageView& view) override;
  void onCommand(plat::PageView& view, int id) override;

  virtual void Next(plat::PageView& view);
  virtual void Back(plat::PageView& view);
  virtual void Exit(plat::PageView& view);
  virtual void Help(plat::PageView& view);
  // Validation and storing of the page's input; the base accepts.
  virtual bool CanClose(plat::PageView& view);

  // Unattended runs: puts the command line's values into the page's
  // controls and names the button to press. 0 ends the run: `why` says why
  // and `exitCode` how the run ends.
  virtual int SilentAnswer(plat::PageView& view, std::string& why, int& exitCode);
  // Why the last CanClose refused, for the log of unattended runs.
  const std::string& Refusal() const { return refusal_; }
  void SetExitCode(int code) { *exitCode_ = code; }

 protected:
  virtual void Setup(plat::PageView& view) = 0;
  // Other buttons of the page; false when the id is not one of them.
  virtual bool OnOtherButton(plat::PageView&, int) { return false; }
  void Refuse(std::string why) { refusal_ = std::move(why); }

  int* state_;
  int* step_;
  int* exitCode_;  // how the run ends when the user leaves here

 private:
  const PageRow& row_;
  std::string refusal_;
};

// Runs the page modally over the main window, or walks it without a window
// in unattended runs. False when an unattended run must stop here (the
// page's reason is logged and the exit code set).
bool RunPage(WizardPage& page);

}  // namespace setup
