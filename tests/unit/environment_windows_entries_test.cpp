// What a full edition tells Windows besides the registry of the environment:
// the shared-library counts of the files it placed.
#include <gtest/gtest.h>

#include <string>

#include "environment/ide_settings.h"
#include "environment_fixture.h"

using namespace environment;
using namespace envtest;

namespace {

// The machine's shared-library reference counts, one value per file, named by the file's full
// path.
const std::string kSharedDlls = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";

// Shared0, Shared1 and so on are read until the first missing index. Shared4 comes after that gap,
// so D keeps its 7. A rises from 3 to 4, B gets no count, and C is raised while keeping its binary
// type.
TEST_F(EnvironmentTest, SharedLibraryCountsOfAFirstInstallation) {
  Words(kEditionLumo);
  Stage("Shared Dlls", "Shared0", "C:\\WINDOWS\\system32\\A.DLL");
  Stage("Shared Dlls", "Shared1", "C:\\WINDOWS\\system32\\B.DLL");
  Stage("Shared Dlls", "Shared2", "C:\\WINDOWS\\system32\\C.DLL");
  Stage("Shared Dlls", "Shared4", "C:\\WINDOWS\\system32\\D.DLL");  // after a gap: not listed
  p.registry.keys[fake::Fold(kSharedDlls)].dwords[fake::Fold("C:\\WINDOWS\\system32\\A.DLL")] = 3;
  // C's count is stored as four binary bytes rather than a DWORD, to check that the type survives
  // the rewrite.
  p.registry.keys[fake::Fold(kSharedDlls)].bytes[fake::Fold("C:\\WINDOWS\\system32\\C.DLL")] = {
      plat::kRegBinary, std::string("\x01\x00\x00\x00", 4)};
  p.registry.keys[fake::Fold(kSharedDlls)].dwords[fake::Fold("C:\\WINDOWS\\system32\\D.DLL")] = 7;
  ApplyIdeSettings();
  const auto& counts = p.registry.keys.at(fake::Fold(kSharedDlls));
  EXPECT_EQ(Dword(kSharedDlls, "C:\\WINDOWS\\system32\\A.DLL"), 4u);
  EXPECT_FALSE(HasValue(kSharedDlls, "C:\\WINDOWS\\system32\\B.DLL"));
  // Written back with the type it was read with.
  EXPECT_EQ(counts.bytes.at(fake::Fold("C:\\WINDOWS\\system32\\C.DLL")).first, plat::kRegBinary);
  EXPECT_EQ(counts.bytes.at(fake::Fold("C:\\WINDOWS\\system32\\C.DLL")).second,
            std::string("\x02\x00\x00\x00", 4));
  EXPECT_EQ(Dword(kSharedDlls, "C:\\WINDOWS\\system32\\D.DLL"), 7u);
  // A first installation keeps the staged list after raising the counts.
  EXPECT_TRUE(Staged("Shared Dlls", "Shared0"));
}

// An existing PavoInst marks an earlier installation. Every count stays as it was, and the staged
// Shared records are deleted.
TEST_F(EnvironmentTest, SharedLibraryRecordsOverAnEarlierInstallationAreOnlyRemoved) {
  Words(kEditionLumo);
  p.registry.setString(kDirs, "PavoInst", "C:\\LUMO");
  Stage("Shared Dlls", "Shared0", "C:\\WINDOWS\\system32\\A.DLL");
  Stage("Shared Dlls", "Shared1", "C:\\WINDOWS\\system32\\B.DLL");
  p.registry.keys[fake::Fold(kSharedDlls)].dwords[fake::Fold("C:\\WINDOWS\\system32\\A.DLL")] = 3;
  ApplyIdeSettings();
  EXPECT_EQ(Dword(kSharedDlls, "C:\\WINDOWS\\system32\\A.DLL"), 3u);
  EXPECT_FALSE(Staged("Shared Dlls", "Shared0"));
  EXPECT_FALSE(Staged("Shared Dlls", "Shared1"));
}

}  // namespace
