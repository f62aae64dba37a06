// The Windows entries the uninstaller takes out again: the PATH entry.
#include <gtest/gtest.h>

#include <string>

#include "uninstall/windows_entries.h"

namespace {

TEST(PathVariable, TakesOutTheLastWholeEntryAndOneSeparator) {
  const struct {
    const char* value;
    const char* after;  // nullptr: no entry is the directory
  } cases[] = {
      {"C:\\WINNT;C:\\WINNT\\system32;C:\\PAVO\\Bin;", "C:\\WINNT;C:\\WINNT\\system32;"},
      {"C:\\WINNT;C:\\PAVO\\Bin", "C:\\WINNT"},
      {"C:\\PAVO\\Bin;", ""},
      {"C:\\PAVO\\Bin", ""},
      {"c:\\pavo\\BIN\\;C:\\WINNT", "C:\\WINNT"},            // another case, one trailing backslash
      {"C:\\A;C:\\PAVO\\Bin;C:\\B;C:\\PAVO\\Bin;", "C:\\A;C:\\PAVO\\Bin;C:\\B;"},  // only the last
      {"C:\\A;;C:\\PAVO\\Bin;;C:\\B", "C:\\A;;;C:\\B"},      // other bytes stay as they were
      {"C:\\PAVO\\Bin2;C:\\PAVO\\Bin\\old;", nullptr},       // entries that only start like it
      {"C:\\PAVO\\Bin\\\\;", nullptr},                       // two backslashes are another entry
      {" C:\\PAVO\\Bin;", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    std::string out = "untouched";
    bool removed = uninstall::RemovePathEntry(c.value, "C:\\PAVO\\Bin", out);
    EXPECT_EQ(removed, c.after != nullptr) << c.value;
    EXPECT_EQ(out, c.after ? c.after : "untouched") << c.value;
  }
}

}  // namespace
