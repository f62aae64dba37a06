// The setup's profile reads and the staging profile's writes.
#include <gtest/gtest.h>

#include <string>

#include "core/profile_io.h"
#include "core/run.h"
#include "platform/fake/fake_platform.h"

using namespace core;

namespace {

// ReadSetupProfile reads from the folder joined with the file name, here D:\INSTLUMO.INI. In this
// sequence it returns 0 for a missing key and for a key with text, and 1 for a key that is present
// but empty.
TEST(ProfileIo, ReadsKeepTheDefaultAndWritesReportTheFirstFailureOnce) {
  fake::FakePlatform p;
  core::Run run;
  std::string v;
  EXPECT_EQ(ReadSetupProfile("D:\\", "CODE", "INSTALL", v, 20, "INSTLUMO.INI"), 0);
  EXPECT_EQ(v, "x");
  p.profile.set("D:\\INSTLUMO.INI", "INSTALL", "CODE", "x");
  EXPECT_EQ(ReadSetupProfile("D:\\", "CODE", "INSTALL", v, 20, "INSTLUMO.INI"), 0);
  p.profile.set("D:\\INSTLUMO.INI", "INSTALL", "CODE", "");
  EXPECT_EQ(ReadSetupProfile("D:\\", "CODE", "INSTALL", v, 20, "INSTLUMO.INI"), 1);

  // WriteLumoProfile writes into C:\WINDOWS\LUMO.ini, and an empty value removes the key instead
  // of storing it empty.
  EXPECT_TRUE(WriteLumoProfile("Name", "Simulator0", "S51"));
  EXPECT_EQ(p.profile.get("C:\\WINDOWS\\LUMO.ini", "Simulator0", "Name"), "S51");
  EXPECT_TRUE(WriteLumoProfile("Name", "Simulator0", ""));
  EXPECT_FALSE(p.profile.has("C:\\WINDOWS\\LUMO.ini", "Simulator0", "Name"));
  p.files.dirs.insert(fake::Fold("C:\\LUMO"));  // the installation folder the manifest goes in
  // Given a file name, the write goes into that file in the installation folder, which the fake
  // must know as a directory. Paths are compared folded, so "c:\LUMO" finds it.
  EXPECT_TRUE(WriteLumoProfile("BN", "BuildNumber", "6.1", "BUILD.INI"));
  EXPECT_EQ(p.profile.get("c:\\LUMO\\BUILD.INI", "BuildNumber", "BN"), "6.1");

  // Once LUMO.ini refuses writes, each write returns false, but only the first failure shows its
  // stop box with the system error; the second adds none.
  p.profile.failingFiles.insert(fake::Fold("C:\\WINDOWS\\LUMO.ini"));
  EXPECT_FALSE(WriteLumoProfile("A", "S", "1"));
  EXPECT_FALSE(WriteLumoProfile("B", "S", "2"));
  ASSERT_EQ(p.ui.boxes.size(), 1u);
  EXPECT_EQ(p.ui.boxes[0].text, "System error 5");
  EXPECT_EQ(p.ui.boxes[0].style, plat::kMbOk | plat::kMbIconStop);
}

}  // namespace
