// The decisions of the wizard pages that do not need a window: which texts
// the Presentation page shows, the free-space texts, the destination and
// licence rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace setup {

// Control texts of the Presentation page as string ids; 0 leaves the control
// empty. A patch formats its texts instead (`patch` set).
struct PresentationTexts {
  bool patch = false;
  unsigned main = 0;    // control 110
  unsigned second = 0;  // control 111
  unsigned note = 0;    // control 113
};
PresentationTexts ChoosePresentationTexts();

// "%.0f Mbytes", "%.0f Kbytes" or "%lu bytes" in the current language.
std::string FormatDiskSpace(std::uint64_t bytes);
// Megabytes the medium says it needs.
unsigned RequiredMegabytes();
// The root of the drive a path names ("C:\"), empty for the current drive.
std::string DriveRootOf(std::string_view path);

// The lines the License Agreement page lists: the medium's licence file in
// file order, up to a line too long to show; trailing blank lines dropped.
// False when the file cannot be read (the page shows its own text).
bool ReadLicenseLines(const std::string& path, std::vector<std::string>& lines);
// The built-in licence in the current language, one entry a line.
std::vector<std::string> BuiltInLicenseLines();

}  // namespace setup
