// -REPAIR: the components that own a missing or changed file are installed
// again through the engine; the settings and the user's own files stay.
#include <gtest/gtest.h>

#include <sstream>

#include "setup/setup_app.h"
#include "wizard_fixture.h"

using namespace wizardtest;
using namespace core;

namespace {

// Arrange builds a medium with one component. Lumo_1.INS creates BIN and copies two entries out of
// Lumo_1.DAT. In the data, each entry is a name, a NUL, then its bytes. "A.TXT", the NUL and
// "alpha" take 11 bytes, so B.TXT's entry starts at P11, and L gives the length of the bytes alone
// (5 and 4).
class RepairTest : public WizardTest {
 protected:
  void Arrange() override {
    std::string data = std::string("A.TXT") + '\0' + "alpha" + "B.TXT" + '\0' + "beta";
    p.files.put("D:\\English\\Lumo_1.INS", "md BIN\r\ncopy A.TXT BIN P0 L5\r\ncopy B.TXT BIN P11 L4\r\n");
    p.files.put("D:\\English\\Lumo_1.DAT", data);
    p.profile.set("D:\\INSTLUMO.INI", "INSTALL", "CODE", "11");  // LUMO, English
    Options().silent = true;
    Options().acceptLicense = true;
  }
  RepairTest() { Arrange(); }

  // Dumps every key path followed by its string values and then its DWORD values, so two snapshots
  // compare equal only when no key or value differs.
  std::string Registry() const {
    std::ostringstream out;
    for (const auto& [path, key] : p.registry.keys) {
      out << path << "\n";
      for (const auto& [name, value] : key.strings) out << "  " << name << "=" << value << "\n";
      for (const auto& [name, value] : key.dwords) out << "  " << name << "=" << value << "\n";
    }
    return out.str();
  }
};

TEST_F(RepairTest, PutsBackWhatItsComponentsGaveAndNothingElse) {
  app.RunWizard();
  ASSERT_EQ(app.ExitCode, kExitInstalled);
  ASSERT_EQ(p.files.get("C:\\LUMO\\BIN\\A.TXT"), "alpha");

  // The damage to repair: A.TXT is deleted, B.TXT has different content, and MINE.TXT is a file no
  // component owns. The registry snapshot is taken before the repair run, and run.log is emptied
  // so the log checks below see only the second run.
  p.files.files.erase(fake::Fold("C:\\LUMO\\BIN\\A.TXT"));
  p.files.put("C:\\LUMO\\BIN\\B.TXT", "BETA");
  p.files.put("C:\\LUMO\\BIN\\MINE.TXT", "the user's");
  const std::string settings = Registry();
  p.files.put("C:\\run.log", "");

  Options().repair = true;
  // The second app reads the same shared Options, now with repair set, and the same fake platform
  // holding the damaged install.
  setup::SetupApp second;
  second.RunWizard();
  EXPECT_EQ(second.ExitCode, kExitInstalled);
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\A.TXT"), "alpha");
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\B.TXT"), "beta");
  EXPECT_EQ(p.files.get("C:\\LUMO\\BIN\\MINE.TXT"), "the user's");
  EXPECT_EQ(Registry(), settings);
  // Only the damaged component ran, between two comparisons.
  EXPECT_EQ(LogLines("component "), std::vector<std::string>{"component lumo_1 1"});
  // The first comparison finds one file missing and one changed. Only lumo_1 is then reinstalled,
  // and a second comparison finds both files ok. MINE.TXT is never counted as extra, so it is left
  // in place.
  EXPECT_EQ(LogLines("verify "), (std::vector<std::string>{
                                     "verify missing c:\\LUMO\\BIN\\A.TXT",
                                     "verify changed c:\\LUMO\\BIN\\B.TXT",
                                     "verify 0 ok, 1 missing, 1 changed, 0 extra, 0 unchecked",
                                     "verify ok c:\\LUMO\\BIN\\A.TXT",
                                     "verify ok c:\\LUMO\\BIN\\B.TXT",
                                     "verify 2 ok, 0 missing, 0 changed, 0 extra, 0 unchecked",
                                 }));
  EXPECT_TRUE(States().empty());  // no page, no phase of the wizard
}

}  // namespace
