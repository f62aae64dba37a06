// A fake machine with a medium in D:\ and the destination C:\LUMO, for runs
// of the component engine.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/component_installer_seams.h"
#include "engine/engine_state.h"
#include "engine/progress_window.h"
#include "platform/fake/fake_platform.h"
#include "registration/entry_counters.h"
#include "setup/profile_io.h"
#include "setup/registry_values.h"
#include "setup/run_options.h"
#include "setup/setup_app.h"
#include "setup/setup_context.h"

namespace enginetest {

// A data file built entry by entry: each entry is the stored name, a zero
// byte and the content; Add returns the entry's offset.
struct DataFile {
  std::string bytes;
  long Add(const std::string& stored, const std::string& content) {
    long at = static_cast<long>(bytes.size());
    bytes += stored;
    bytes += '\0';
    bytes += content;
    return at;
  }
};

class EngineTest : public ::testing::Test {
 protected:
  // Table-driven tests call SetUp again for each case: it starts from a
  // clean machine.
  void SetUp() override {
    p.files.files.clear();
    p.files.dirs = {fake::Fold(p.system.windowsDir), fake::Fold(p.system.systemDir)};
    p.files.unwritable.clear();
    p.files.writeLimit = static_cast<std::size_t>(-1);
    p.profile.data.clear();
    p.ui.boxes.clear();
    p.ui.answers.clear();
    p.version.installCalls.clear();
    p.version.installResults.clear();
    p.version.findResults.clear();
    setup::ResetContext();
    setup::ResetProfileFailureReport();
    setup::ResetRegistryValueBuffers();
    setup::Options() = setup::RunOptions{};
    engine::ResetEngineState();
    registration::ResetEntryCounters();
    engine::SetPathPromptForTesting(nullptr);
    setup::SetupContext& c = setup::Ctx();
    c.SourceDir = "D:\\";
    c.DestDir = "C:\\LUMO";
    c.WindowsDir = p.system.windowsDir;
    c.SystemDir = p.system.systemDir;
    p.files.dirs.insert(fake::Fold("C:\\LUMO"));
    c.UninstallLogPath = "C:\\LUMO\\uninst.ins";
    p.version.placeFiles = &p.files;
    const struct {
      unsigned id;
      const char* text;
    } texts[] = {{1066, "Please insert %s disk"}, {1067, "Installing %s"},
                 {1068, "Making the directory :\n%s"}, {1071, "%s is in use"},
                 {1072, "%s is older"}, {1074, "another %s in %s"}, {1075, "Copying the file :\n%s"}};
    for (const auto& t : texts) p.system.strings[t.id] = t.text;
  }
  void TearDown() override {
    engine::CloseProgressWindow(app);
    engine::SetPathPromptForTesting(nullptr);
  }

  // A component in the first layout of the English directory.
  void Component(const std::string& name, const std::string& script, const std::string& data,
                 const std::string& location = "D:\\") {
    p.files.put(location + "English\\" + name + ".INS", script);
    p.files.put(location + "English\\" + name + ".DAT", data);
  }
  std::vector<std::string> BoxTexts() const {
    std::vector<std::string> t;
    for (const auto& b : p.ui.boxes) t.push_back(b.text);
    return t;
  }
  std::string Lumo(const std::string& section, const std::string& key) const {
    std::string file = p.system.windowsDir + "\\LUMO.ini";
    return p.profile.has(file, section, key) ? p.profile.get(file, section, key) : "<none>";
  }
  std::string UninstallLog() const { return p.files.get("C:\\LUMO\\uninst.ins"); }

  fake::FakePlatform p;
  setup::SetupApp app;
};

}  // namespace enginetest
