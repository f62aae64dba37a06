// The paths the uninstaller will follow: only what Windows resolves as
// written, compared by names without regard to case.
#include <gtest/gtest.h>

#include <string>

#include "uninstall/removal_paths.h"

using uninstall::RemovalPath;

namespace {

TEST(RemovalPaths, FollowsOnlyWhatWindowsResolvesAsWritten) {
  const struct {
    std::string text;
    const char* resolved;  // nullptr: refused
  } cases[] = {
      {"C:\\LUMO\\BIN\\Lumo.exe", "C:\\LUMO\\BIN\\Lumo.exe"},
      {"c:/lumo/bin", "c:\\lumo\\bin"},
      {"C:\\LUMO\\.\\BIN\\\\X.DLL", "C:\\LUMO\\BIN\\X.DLL"},  // "." and doubled separators
      {"C:\\LUMO\\BIN.\\X.DLL ", "C:\\LUMO\\BIN\\X.DLL"},     // Windows drops trailing dots and blanks
      {"C:\\", "C:\\"},
      {"\\\\SERVER\\SHARE\\LUMO", "\\\\SERVER\\SHARE\\LUMO"},
      {"C:\\LUMO\\..\\WINDOWS\\WIN.INI", nullptr},
      {"C:\\LUMO\\BIN\\..", nullptr},
      {"C:\\LUMO\\...\\X", nullptr},
      {"C:\\LUMO\\.. \\X", nullptr},
      {"C:\\LUMO/../WINDOWS", nullptr},
      {"LUMO\\BIN", nullptr},
      {"\\LUMO\\BIN", nullptr},
      {"C:LUMO", nullptr},
      {"C:", nullptr},
      {"1:\\LUMO", nullptr},
      {"C:\\LUMO\\A.TXT:stream", nullptr},
      {"C:\\LUMO\\A*.TXT", nullptr},
      {"C:\\LUMO\\A\x01.TXT", nullptr},
      {"C:\\LUMO\\NUL", nullptr},
      {"C:\\LUMO\\com1.txt", nullptr},
      {"C:\\LUMO\\LPT9", nullptr},
      {"\\\\?\\C:\\LUMO", nullptr},
      {"\\\\.\\C:", nullptr},
      {"\\\\SERVER", nullptr},
      {"\\\\SERVER\\\\X", nullptr},
      {"C:\\" + std::string(257, 'A'), nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    RemovalPath p;
    bool ok = RemovalPath::Parse(c.text, p);
    EXPECT_EQ(ok, c.resolved != nullptr) << c.text;
    if (ok && c.resolved) {
      EXPECT_EQ(p.text(), c.resolved) << c.text;
    }
    // A refusal must also leave p empty, so a failed Parse gives no partial path.
    if (!ok) {
      EXPECT_TRUE(p.empty()) << c.text;
    }
  }
}

// within holds for the path itself and anything below it, compared name by name without regard to
// case. C:\LUMO2\X.DLL therefore is not inside C:\LUMO even though its text starts the same way. A
// trailing backslash, as in C:\Lumo\, still parses equal to C:\LUMO.
TEST(RemovalPaths, ComparesByNamesWithoutRegardToCase) {
  RemovalPath dest, inside, twin, sibling, other, upper;
  ASSERT_TRUE(RemovalPath::Parse("C:\\LUMO", dest));
  ASSERT_TRUE(RemovalPath::Parse("c:\\lumo\\bin\\x.dll", inside));
  ASSERT_TRUE(RemovalPath::Parse("C:\\LUMO2\\X.DLL", sibling));
  ASSERT_TRUE(RemovalPath::Parse("D:\\LUMO\\X.DLL", other));
  ASSERT_TRUE(RemovalPath::Parse("C:\\Lumo\\", twin));
  EXPECT_TRUE(inside.within(dest));
  EXPECT_TRUE(twin.within(dest));
  EXPECT_TRUE(twin == dest);
  EXPECT_FALSE(sibling.within(dest));  // a name that only starts like it
  EXPECT_FALSE(other.within(dest));
  // Different drive letters mean different roots, so within fails before any names are compared.
  EXPECT_FALSE(other.sameRoot(dest));
  EXPECT_FALSE(dest.within(inside));
  // parent() drops one name: c:\lumo\bin\x.dll goes up twice to c:\lumo, whose key() matches that
  // of C:\LUMO despite the different case.
  EXPECT_EQ(inside.parent().parent().key(), dest.key());
}

}  // namespace
