// A fake machine for whole wizard runs: the medium in D:\, pages answered by
// scripted user actions, the run log in C:\run.log.
#pragma once

#include <string>
#include <vector>

#include "engine_fixture.h"
#include "core/run_log.h"
#include "setup/setup_app.h"
#include "setup/wizard_pages.h"

namespace wizardtest {

using Action = fake::FakeDialogs::UserAction;

inline Action Press(std::vector<int> buttons) { return Action{nullptr, std::move(buttons)}; }

enum EditionBit : std::uint32_t {
  kLumo = 1u << 0,
  kPhilips = 1u << 1,
  kLumoSt6 = 1u << 2,
  kRelease = 1u << 3,
  kEnglish = 1u << 4,
  kFrench = 1u << 5,
  kInfineon = 1u << 7,
  kTest = 1u << 12,
};

class WizardTest : public enginetest::EngineTest {
 protected:
  WizardTest() { PrepareWizard(); }

  void Rebuild() override {
    std::destroy_at(&app);
    EngineTest::Rebuild();
    std::construct_at(&app);
    PrepareWizard();
  }

  void PrepareWizard() {
    core::Ctx().UninstallLogPath.clear();
    core::OpenRunLog("C:\\run.log");
    // The installation phase installs what the feature words announce: the
    // core of a LUMO edition and the 8051 tool kit of these tests.
    for (const char* lang : {"English\\", "French\\"})
      for (const char* name : {"Lumo_1", "Lumo_2", "Lumo_3", "Lumo_4", "Lumo_5", "Version", "Debug",
                               "headers", "samples", "am51"}) {
        p.files.put(std::string("D:\\") + lang + name + ".INS", "; nothing to do\r\n");
        p.files.put(std::string("D:\\") + lang + name + ".DAT", "");
      }
  }
  static void Words(std::uint32_t edition, std::uint32_t tools51 = 0, std::uint32_t addOn = 0) {
    core::Ctx().Words[core::kEditionMask] = edition;
    core::Ctx().Words[core::kTools51Mask] = tools51;
    core::Ctx().Words[core::kAddOnMask] = addOn;
  }
  void Act(std::vector<Action> actions) {
    for (auto& a : actions) p.dialogs.actions.push_back(std::move(a));
  }
  int Drive() {
    app.DriveWizard();
    return app.ExitCode;
  }

  setup::SetupApp app;
  std::vector<std::string> LogLines(const std::string& prefix) const {
    std::vector<std::string> out;
    std::string log = p.files.get("C:\\run.log");
    std::size_t at = 0;
    while (at < log.size()) {
      std::size_t end = log.find("\r\n", at);
      std::string line = log.substr(at, end - at);
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
      if (end == std::string::npos) break;
      at = end + 2;
    }
    return out;
  }
  std::vector<int> States() const {
    std::vector<int> s;
    for (const auto& line : LogLines("state ")) s.push_back(std::stoi(line.substr(6)));
    return s;
  }
  std::vector<unsigned> BoxIds() const {
    std::vector<unsigned> ids;
    for (const auto& line : LogLines("box ")) ids.push_back(std::stoul(line.substr(4)));
    return ids;
  }
};

// One page at a time, run as a fake user leaves it.
class PageTest : public WizardTest {
 protected:
  // Runs the page once as the fake user `action` leaves it; returns the view.
  template <class Page>
  plat::MemoryPageView Run(Page&& page, Action action = Press({})) {
    p.dialogs.runs.clear();
    p.dialogs.actions.push_back(std::move(action));
    setup::RunPage(page);
    return p.dialogs.runs.at(0).view;
  }
  static std::string Id(unsigned id) { return "#" + std::to_string(id); }
  PageTest() { Arrange(); }
  // The pages are tested in the middle of the sequence.
  void Arrange() override { app.WizardState = 5; }
};

}  // namespace wizardtest
