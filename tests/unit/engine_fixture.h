// A fake machine with a medium in D:\ and the destination C:\LUMO, for runs
// of the component engine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/run.h"
#include "core/setup_context.h"
#include "engine/progress_window.h"
#include "engine/session.h"
#include "platform/fake/fake_platform.h"
#include "support/fake_machine.h"
#include "support/test_session.h"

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

using testsupport::TestSession;

// Each test (and each case of a table, through a fresh fixture object)
// starts from a clean machine and a fresh run.
class EngineTest : public ::testing::Test {
 protected:
  EngineTest() { Prepare(); }

  // The next case of a table: a new machine, run and session, as a new
  // fixture would have them, with what the fixture arranges on top.
  void Fresh() {
    Rebuild();
    Arrange();
  }
  // What a derived fixture sets up for each of its cases.
  virtual void Arrange() {}

  virtual void Rebuild() {
    std::destroy_at(&session);
    std::destroy_at(&run);
    std::destroy_at(&p);
    std::construct_at(&p);
    std::construct_at(&run);
    std::construct_at(&session);
    Prepare();
  }

  void Prepare() {
    testsupport::PrepareMachine(p);
    const struct {
      unsigned id;
      const char* text;
    } texts[] = {{1066, "Please insert %s disk"}, {1067, "Installing %s"},
                 {1068, "Making the directory :\n%s"}, {1071, "%s is in use"},
                 {1072, "%s is older"}, {1074, "another %s in %s"}, {1075, "Copying the file :\n%s"}};
    for (const auto& t : texts) p.system.strings[t.id] = t.text;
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

  // Declared in the order they are needed: the session's window goes
  // before the run and the platform.
  fake::FakePlatform p;
  core::Run run;
  TestSession session;
};

}  // namespace enginetest
