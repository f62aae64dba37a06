// The program group and its links, and where the programs folder is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/ide_settings.h"
#include "environment/shortcuts.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

// Folders registers the all-users programs folder both as a directory and as the shell's common
// programs folder, which is where CreateProgramGroup then places Group(common).
class ShortcutTest : public EnvironmentTest {
 protected:
  const std::string common = "C:\\Documents and Settings\\All Users\\Start Menu\\Programs";
  std::string Group(const std::string& folder) const { return folder + "\\Corvane Kit 6.1"; }
  void Folders() {
    p.files.dirs.insert(fake::Fold(common));
    p.shell.folders[plat::kCsidlCommonPrograms] = common;
  }
};

// Three links are expected. The IDE link starts in the examples directory with no arguments. The
// reference link points at the help file with no working directory. The uninstall link passes the
// quoted path of uninst.ins as its argument. Each saved link is logged in that order.
TEST_F(ShortcutTest, GroupWithItsThreeLinks) {
  Folders();
  CreateProgramGroup();
  std::string group = Group(common);
  EXPECT_TRUE(p.files.openDirs.count(fake::Fold(group)));
  ASSERT_EQ(p.shell.links.size(), 3u);
  const plat::ShellLink& ide = p.shell.links.at(fake::Fold(group + "\\Lumo IDE.lnk"));
  EXPECT_EQ(ide.target, "C:\\LUMO\\BIN\\Lumo.exe");
  EXPECT_EQ(ide.description, "Lumo IDE");
  EXPECT_EQ(ide.workingDirectory, "C:\\LUMO\\examples");
  EXPECT_EQ(ide.arguments, "");
  const plat::ShellLink& help = p.shell.links.at(fake::Fold(group + "\\Lumo Reference.lnk"));
  EXPECT_EQ(help.target, "C:\\LUMO\\HELP\\Lumo32.Hlp");
  EXPECT_EQ(help.workingDirectory, "");
  const plat::ShellLink& remove = p.shell.links.at(fake::Fold(group + "\\Pavo Uninstall.lnk"));
  EXPECT_EQ(remove.target, "C:\\LUMO\\PAVORMV.EXE");
  EXPECT_EQ(remove.description, "Pavo Uninstall");
  EXPECT_EQ(remove.arguments, "\"C:\\LUMO\\uninst.ins\"");
  EXPECT_EQ(LogLines("shortcut "),
            (std::vector<std::string>{"shortcut " + group + "\\Lumo IDE.lnk",
                                      "shortcut " + group + "\\Lumo Reference.lnk",
                                      "shortcut " + group + "\\Pavo Uninstall.lnk"}));

  // Again: the same three links, replaced.
  CreateProgramGroup();
  // A second call leaves three links, replaced by path, but saves all three again, so six saves
  // are counted in total.
  EXPECT_EQ(p.shell.links.size(), 3u);
  EXPECT_EQ(p.shell.saved.size(), 6u);

  // A link the shell could not save is not logged.
  Fresh();
  Folders();
  // With the shell failing every save, none of the three links reaches the log.
  p.shell.failure = static_cast<std::int32_t>(0x80004005);
  CreateProgramGroup();
  EXPECT_TRUE(LogLines("shortcut ").empty());
}

// The search order is: the shell's all-users folder, then the user's folder, then "Common
// Programs" under the machine's Shell Folders key, then "Programs" under the user's key. The
// user's value is consulted only when the machine key exists but gives no value; with no machine
// key at all, the search fails.
TEST_F(ShortcutTest, ProgramsFolderFallbacks) {
  const std::string shellFolders = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  const struct {
    const char* what;
    bool common, user;
    const char* machineValue;  // null: no machine key
    const char* userValue;
    const char* found;         // null: none
  } cases[] = {
      {"all users", true, true, "M", "U", "C:\\Common"},
      {"the user's", false, true, "M", "U", "C:\\User"},
      {"machine's list", false, false, "C:\\Machine", "C:\\UserList", "C:\\Machine"},
      {"user's list when the machine key gives nothing", false, false, "", "C:\\UserList", "C:\\UserList"},
      {"no machine key: nothing more", false, false, nullptr, "C:\\UserList", nullptr},
  };
  for (const auto& c : cases) {
    Fresh();
    if (c.common) p.shell.folders[plat::kCsidlCommonPrograms] = "C:\\Common";
    if (c.user) p.shell.folders[plat::kCsidlPrograms] = "C:\\User";
    if (c.machineValue) {
      // operator[] creates the machine key with no values; the value is added only when the case
      // gives a non-empty one.
      p.registry.keys[fake::Fold("HKLM" + shellFolders)];
      if (*c.machineValue) p.registry.setString("HKLM" + shellFolders, "Common Programs", c.machineValue);
    }
    p.registry.setString("HKCU" + shellFolders, "Programs", c.userValue);
    std::string folder;
    EXPECT_EQ(FindProgramsFolder(folder), c.found != nullptr) << c.what;
    if (c.found) {
      EXPECT_EQ(folder, c.found) << c.what;
    }
  }
}

// Applying the IDE settings makes the program group for the full Lumo edition but makes no links
// for a release.
TEST_F(ShortcutTest, FullEditionMakesTheGroupAnAddOnDoesNot) {
  Folders();
  Words(kEditionLumo);
  ApplyIdeSettings();
  EXPECT_EQ(p.shell.links.size(), 3u);

  Fresh();
  Folders();
  Words(kEditionRelease);
  ApplyIdeSettings();
  EXPECT_TRUE(p.shell.links.empty());
}

}  // namespace
