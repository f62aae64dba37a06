// The path rules shared with the C runtime.
#include <gtest/gtest.h>

#include "core/path_rules.h"

using namespace core;

// SplitPath keeps the trailing separator with the directory and takes the extension from the last
// dot of the final component only. "x.y.z" splits into "x.y" and ".z", while the dot in "dir.d"
// leaves "name" without an extension. A UNC path has no drive; its server and share go into the
// directory.
TEST(SplitPath, SplitsLikeTheRuntime) {
  const struct {
    const char* path;
    const char *drive, *dir, *name, *ext;
  } cases[] = {
      {"D:\\SETUP\\install.exe", "D:", "\\SETUP\\", "install", ".exe"},
      {"install.exe", "", "", "install", ".exe"},
      {"\\\\server\\share\\x.y.z", "", "\\\\server\\share\\", "x.y", ".z"},
      {"C:", "C:", "", "", ""},
      {"C:\\dir.d\\name", "C:", "\\dir.d\\", "name", ""},
  };
  for (const auto& c : cases) {
    PathParts p = SplitPath(c.path);
    EXPECT_EQ(p.drive, c.drive) << c.path;
    EXPECT_EQ(p.dir, c.dir) << c.path;
    EXPECT_EQ(p.name, c.name) << c.path;
    EXPECT_EQ(p.ext, c.ext) << c.path;
  }
}
