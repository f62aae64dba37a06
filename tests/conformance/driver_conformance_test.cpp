// The driver installer's cases against its in-memory machine; the same
// cases run against Windows in driver_conformance_probe.exe.
#include <gtest/gtest.h>

#include "conformance/driver_cases.h"
#include "pardrvinst/fake_driver_system.h"

namespace {

// Gives the cases files in the fake's own file map.
class FakeDriverWorld final : public conformance::DriverWorld {
 public:
  explicit FakeDriverWorld(pardrv::testing::FakeDriverSystem& m) : m_(m) {}
  std::string root() override { return "C:\\conformance"; }
  // operator[] creates the file when it is not there and replaces its content when it is.
  void putFile(const std::string& path, const std::string& content) override { m_.files[path].content = content; }
  // The fake loads nothing, so any content serves as a loadable image.
  void putDriverImage(const std::string& path) override { m_.files[path].content = "driver image"; }
  std::string fileContent(const std::string& path) override {
    auto it = m_.files.find(path);
    return it == m_.files.end() ? "<none>" : it->second.content;
  }

 private:
  pardrv::testing::FakeDriverSystem& m_;
};

// Each case gets a fresh fake machine, so no service or file passes from one case to the next.
TEST(FakeDriverConformance, EveryCaseGivesWhatWindowsGives) {
  for (const conformance::DriverCase& c : conformance::DriverCases()) {
    pardrv::testing::FakeDriverSystem m;
    FakeDriverWorld world(m);
    EXPECT_EQ(c.run(m, world), c.expected) << c.name;
    // Every handle a case opened must be closed again.
    EXPECT_TRUE(m.openHandles.empty()) << c.name;
  }
}

}  // namespace
