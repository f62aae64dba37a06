// The page decisions that need no window: the disk-space texts.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/run.h"
#include "platform/fake/fake_platform.h"
#include "setup/page_rules.h"

using namespace setup;

namespace {

class PageRules : public ::testing::Test {
 protected:
  fake::FakePlatform p;
  core::Run run;
};

// FormatDiskSpace keeps bytes up to 1024 and Kbytes up to 1048576, each limit inclusive, then
// switches to Mbytes, rounding through "%.0f". 1025 bytes is 1.001 Kbytes, shown as "1". 5 << 30 =
// 5368709120 bytes, past 32 bits, is 5120 Mbytes.
TEST_F(PageRules, DiskSpaceTextsChangeUnitAtTheirThresholds) {
  p.system.strings[1078] = "%.0f Mbytes";
  p.system.strings[1079] = "%.0f Kbytes";
  p.system.strings[1080] = "%lu bytes";
  const struct {
    std::uint64_t bytes;
    const char* text;
  } cases[] = {
      {0, "0 bytes"},
      {1024, "1024 bytes"},
      {1025, "1 Kbytes"},
      {1048576, "1024 Kbytes"},
      {1048577, "1 Mbytes"},
      {5ull << 30, "5120 Mbytes"},  // beyond 32 bits
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDiskSpace(c.bytes), c.text) << c.bytes;
}

}  // namespace
