// The platform cases against the in-memory platform, each on a machine of
// its own; the same cases run against Windows in conformance_probe.exe.
#include <gtest/gtest.h>

#include "conformance/platform_cases.h"
#include "platform/fake/fake_platform.h"

namespace {

class FakeWorld final : public conformance::World {
 public:
  // Makes both the parent and the case's folder, and points the version and shell parts at the
  // same files and system folder, so they see the files the cases make.
  explicit FakeWorld(fake::FakePlatform& p) : p_(p) {
    p_.files.dirs.insert(fake::Fold("C:\\conformance"));
    p_.files.dirs.insert(fake::Fold(root()));
    p_.version.model = true;
    p_.version.placeFiles = &p_.files;
    p_.version.systemDir = p_.system.systemDir;
    p_.shell.files = &p_.files;
  }
  std::string root() override { return "C:\\conformance\\case"; }
  // Both sets hold folded paths, so a lookup in any case finds them.
  void setReadOnly(const std::string& path) override { p_.files.readOnly.insert(fake::Fold(path)); }
  void holdOpen(const std::string& path) override { p_.files.inUse.insert(fake::Fold(path)); }

 private:
  fake::FakePlatform& p_;
};

class FakeConformance : public testing::TestWithParam<std::string> {};

// One test per area; each runs only its own cases, each case on a fresh platform.
TEST_P(FakeConformance, EveryCaseGivesWhatWindowsGives) {
  for (const conformance::Case& c : conformance::Cases()) {
    if (GetParam() != c.area) continue;
    fake::FakePlatform p;
    FakeWorld world(p);
    // The case gets the fake's Windows and system folders to check against.
    EXPECT_EQ(conformance::Outcome(c, world, p.system.windowsDir, p.system.systemDir), c.expected) << c.name;
  }
}

// Each area's name becomes the test's name, e.g.
// Platform/FakeConformance.EveryCaseGivesWhatWindowsGives/files.
INSTANTIATE_TEST_SUITE_P(Platform, FakeConformance,
                         testing::Values("files", "version", "registry", "profile", "shell", "system"),
                         [](const testing::TestParamInfo<std::string>& param) { return param.param; });

}  // namespace
