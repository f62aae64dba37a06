// The staging counters of numbered sections and the manual and help entries.
#include <gtest/gtest.h>

#include <string>

#include "core/entry_counters.h"
#include "core/run.h"
#include "platform/fake/fake_platform.h"

namespace {

// Each kind of numbered section keeps its own counter: simulators reach Simulator1 while emulators
// and DOS tools still start at 0.
TEST(EntryCounters, EachKindCountsFromZero) {
  fake::FakePlatform p;
  core::Run run;
  EXPECT_STREQ(core::NextSimulatorSection(), "Simulator0");
  EXPECT_STREQ(core::NextEmulatorSection(), "Emulator0");
  EXPECT_STREQ(core::NextSimulatorSection(), "Simulator1");
  EXPECT_STREQ(core::NextDosToolSection(), "DosTool0");
  // One entry gives 1 but is written to section Pdf0, and its path is staged as
  // c:\LUMO\DOC\AM51.PDF, below the destination.
  EXPECT_EQ(core::AddPdfEntry("8051-Tools\\AM51", "\\DOC\\AM51.PDF"), 1);
  core::AddHelpEntry("8051 Handbook", "\\Help\\51BOOK.HLP");
  // Two simulator sections were taken, and userTools stays 0 because no user tool was added.
  EXPECT_EQ(core::Counters().simulators, 2);
  EXPECT_EQ(core::Counters().userTools, 0);
  std::string lumo = p.system.windowsDir + "\\LUMO.ini";
  EXPECT_EQ(p.profile.get(lumo, "Pdf0", "Path"), "c:\\LUMO\\DOC\\AM51.PDF");
  EXPECT_EQ(p.profile.get(lumo, "Help0", "Name"), "8051 Handbook");
}

}  // namespace
