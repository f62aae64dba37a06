// The in-memory platform's own answers where a rule depends on them.
#include <gtest/gtest.h>

#include <string>

#include "platform/fake/fake_platform.h"

namespace {

// The uninstaller resolves the path it is given through the platform, and
// the fake must answer as GetFullPathName does (these are Wine 8's answers,
// with the current folder C:\windows\system32).
TEST(FakePlatform, ResolvesFullPathsAsWindowsDoes) {
  fake::FakePlatform p;
  p.system.currentDir = "C:\\windows\\system32";
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"C:\\LUMO\\..\\uninst.ins", "C:\\uninst.ins"},
      {"C:\\LUMO\\.\\A\\..\\..\\..\\x", "C:\\x"},  // never above the root
      {"C:/LUMO/x", "C:\\LUMO\\x"},
      {"\\x\\y", "C:\\x\\y"},                      // the current drive's root
      {"C:x", "C:\\windows\\system32\\x"},         // the current folder of that drive
      {"D:x", "D:\\x"},                            // another drive: its root
      {"C:..\\x", "C:\\windows\\x"},
      {"x\\y", "C:\\windows\\system32\\x\\y"},
      {"..", "C:\\windows"},
      {".\\a", "C:\\windows\\system32\\a"},
      {"C:", "C:\\windows\\system32\\"},
      {"C:\\LUMO\\BIN.\\X. ", "C:\\LUMO\\BIN\\X"},  // trailing dots go, and blanks at the end
      {"C:\\LUMO\\BIN. \\X..", "C:\\LUMO\\BIN. \\X"},
      {"\\\\srv\\share\\..\\..\\a", "\\\\srv\\share\\a"},  // never above the share
      {"C:\\LUMO\\", "C:\\LUMO\\"},
      {"C:\\LUMO\\\\\\x", "C:\\LUMO\\x"},
  };
  for (const auto& c : cases) {
    std::string out;
    ASSERT_TRUE(p.system.fullPathName(c.in, out)) << c.in;
    EXPECT_EQ(out, c.out) << c.in;
  }
}

}  // namespace
