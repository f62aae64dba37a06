// The Miscellaneous values: read and written below keys with a null DACL,
// a missing value reading as the one read before.
#include <gtest/gtest.h>

#include <string>

#include "core/registry_values.h"
#include "core/run.h"
#include "platform/fake/fake_platform.h"

using namespace core;

namespace {

const char kMisc[] = "HKLM\\Software\\CORVANE\\Lumo\\6.1\\Miscellaneous";

TEST(RegistryValues, MiscValuesRoundTripWithNullDaclKeys) {
  fake::FakePlatform p;
  core::Run run;
  EXPECT_FALSE(WriteMiscValue(kMiscBuildNumber, nullptr));
  EXPECT_FALSE(WriteMiscValue(42, "x"));
  EXPECT_EQ(ReadMiscValue(kMiscTarget), "") << "no key yet";
  EXPECT_TRUE(WriteMiscValue(kMiscTarget, "80C51"));
  EXPECT_TRUE(p.registry.keys.at(fake::Fold(kMisc)).nullDacl);
  EXPECT_TRUE(p.registry.keys.at(fake::Fold("HKLM\\Software\\CORVANE\\Lumo\\6.1")).nullDacl);
  EXPECT_EQ(ReadMiscValue(kMiscTarget), "80C51");
  EXPECT_EQ(ReadMiscValue(kMiscLogoAvi), "") << "missing value keeps the empty buffer";
  EXPECT_EQ(ReadMiscValue(99), "");
  // A missing value leaves what was last read for that kind.
  p.registry.keys.at(fake::Fold(kMisc)).strings.erase("target");
  EXPECT_EQ(ReadMiscValue(kMiscTarget), "80C51");
  // The product key cannot be created: false; the subkey failing is still true.
  p.registry.failingCreate.insert(fake::Fold(kMisc));
  EXPECT_TRUE(WriteMiscValue(kMiscLogoBmp, "a.bmp"));
  p.registry.failingCreate.insert(fake::Fold("HKLM\\Software\\CORVANE\\Lumo\\6.1"));
  EXPECT_FALSE(WriteMiscValue(kMiscLogoBmp, "a.bmp"));
  EXPECT_EQ(p.registry.openHandles(), 0);
}

}  // namespace
