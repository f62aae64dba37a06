// The IDE's directory in the machine's PATH: added once, compared as a whole
// entry, with the value's type kept and the entry recorded for removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "environment/ide_settings.h"
#include "environment/path_variable.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

TEST(PathVariable, DirectoryAddedOnceComparedAsAWholeEntry) {
  const struct {
    const char* path;
    const char* dir;
    const char* result;  // null: unchanged
  } cases[] = {
      {"C:\\WINNT;C:\\WINNT\\system32", "C:\\PAVO\\Bin", "C:\\WINNT;C:\\WINNT\\system32;C:\\PAVO\\Bin;"},
      {"C:\\WINNT;", "C:\\PAVO\\Bin", "C:\\WINNT;C:\\PAVO\\Bin;"},
      {"", "C:\\PAVO\\Bin", "C:\\PAVO\\Bin;"},
      {"C:\\WINNT;c:\\pavo\\BIN;D:\\x", "C:\\PAVO\\Bin", nullptr},
      {"C:\\PAVO\\Bin\\;C:\\WINNT", "C:\\PAVO\\Bin", nullptr},
      {"C:\\PAVO\\Bin", "C:\\PAVO\\Bin\\", nullptr},
      // Entries that merely start with the directory, or contain it, are others.
      {"C:\\PAVO\\Bin2", "C:\\PAVO\\Bin", "C:\\PAVO\\Bin2;C:\\PAVO\\Bin;"},
      {"C:\\PAVO\\Bin\\old;X:\\C:\\PAVO\\Bin", "C:\\PAVO\\Bin",
       "C:\\PAVO\\Bin\\old;X:\\C:\\PAVO\\Bin;C:\\PAVO\\Bin;"},
      {"C:\\PAVO\\Bin\\\\", "C:\\PAVO\\Bin", "C:\\PAVO\\Bin\\\\;C:\\PAVO\\Bin;"},
  };
  for (const auto& c : cases) {
    std::optional<std::string> r = PathWithDirectory(c.path, c.dir);
    if (c.result) {
      ASSERT_TRUE(r.has_value()) << c.path;
      EXPECT_EQ(*r, c.result) << c.path;
    } else {
      EXPECT_FALSE(r.has_value()) << c.path << " -> " << r.value_or("");
    }
  }
}

class PathStepTest : public EnvironmentTest {
 protected:
  void Arrange() {
    Words(kEditionLumo);
    Stage("Default Directories", "PavoBin", "C:\\LUMO\\Bin");
    p.registry.keys[fake::Fold(kEnvironment)];
  }
  std::string Path() const { return Str(kEnvironment, "Path"); }
  std::uint32_t PathType() const { return p.registry.typeOf(kEnvironment, "Path"); }
};

TEST_F(PathStepTest, TypeKeptValueCreatedUnreadableValueReported) {
  Arrange();
  p.registry.keys[fake::Fold(kEnvironment)].strings["path"] = "%SystemRoot%;" + std::string(400, 'd');
  p.registry.keys[fake::Fold(kEnvironment)].types["path"] = plat::kRegExpandSz;
  ApplyIdeSettings();
  EXPECT_EQ(Path(), "%SystemRoot%;" + std::string(400, 'd') + ";C:\\LUMO\\Bin;");
  EXPECT_EQ(PathType(), plat::kRegExpandSz);
  ApplyIdeSettings();  // a second installation adds nothing
  EXPECT_EQ(Path(), "%SystemRoot%;" + std::string(400, 'd') + ";C:\\LUMO\\Bin;");

  Fresh();
  Arrange();
  ApplyIdeSettings();
  EXPECT_EQ(Path(), "C:\\LUMO\\Bin;");
  EXPECT_EQ(PathType(), plat::kRegSz);
  EXPECT_TRUE(p.ui.boxes.empty());

  // A Path that is not text is reported and left alone.
  Fresh();
  Arrange();
  p.registry.keys[fake::Fold(kEnvironment)].dwords["path"] = 7;
  ApplyIdeSettings();
  EXPECT_EQ(Dword(kEnvironment, "Path"), 7u);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Unable to write Path in registry. Please check rights."});
  EXPECT_EQ(p.ui.boxes[0].style, plat::kMbOk | plat::kMbIconStop);
  EXPECT_EQ(LogLines("box 1089 OK").size(), 1u);
}

TEST_F(PathStepTest, NoChangeOffNtWithoutStagedDirectoryOrWithoutTheKey) {
  Arrange();
  core::Ctx().IsNT = false;
  p.registry.setString(kEnvironment, "Path", "C:\\WINDOWS");
  ApplyIdeSettings();
  EXPECT_EQ(Path(), "C:\\WINDOWS");

  Fresh();
  Arrange();
  p.profile.data.clear();
  p.registry.setString(kEnvironment, "Path", "C:\\WINNT");
  ApplyIdeSettings();
  EXPECT_EQ(Path(), "C:\\WINNT");

  Fresh();
  Arrange();
  p.registry.keys.erase(fake::Fold(kEnvironment));
  ApplyIdeSettings();
  EXPECT_FALSE(HasKey(kEnvironment));
  EXPECT_TRUE(p.ui.boxes.empty());
}

// The machine's record names the Path entry only when this setup added it
// (the uninstaller takes away nothing the user had), and only in the
// record of this run's uninstall log.
TEST_F(PathStepTest, TheRecordNamesOnlyAnEntryThisSetupAdded) {
  const std::string record = "HKLM\\Software\\Pavo Setup\\6.1";
  const struct {
    const char* what;
    const char* path;
    const char* recordLog;
    bool recorded;
  } cases[] = {
      {"added", "C:\\WINNT", "C:\\LUMO\\uninst.ins", true},
      {"the user's own entry", "C:\\WINNT;c:\\lumo\\bin\\", "C:\\LUMO\\uninst.ins", false},
      {"another installation's record", "C:\\WINNT", "D:\\OTHER\\uninst.ins", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Arrange();
    p.registry.setString(kEnvironment, "Path", c.path);
    p.registry.setString(record, "UninstallLog", c.recordLog);
    core::Ctx().UninstallLogPath = "C:\\LUMO\\uninst.ins";
    ApplyIdeSettings();
    EXPECT_EQ(p.registry.hasValue(record, "PathEntry"), c.recorded);
    if (c.recorded) {
      EXPECT_EQ(p.registry.getString(record, "PathEntry"), "C:\\LUMO\\Bin");
    }
  }
}

}  // namespace
