// The decisions of the wizard pages that do not need a window: which texts
// the Presentation page shows, the free-space texts, the destination and
// licence rules.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/features.h"
#include "core/setup_context.h"

namespace setup {

// A condition over the feature keywords: every keyword of `all` is set in
// the words, at least one of `any` (when it lists any), and `none` is not.
struct Condition {
  const char* all[3];
  const char* any[4];
  const char* none;
};
bool Holds(core::FeatureWords words, const Condition& c);

// String ids of the Destination Location page's texts, top to bottom.
struct DestinationTexts {
  Condition when;
  unsigned top, choose, typePath, group;
};
const DestinationTexts& ChooseDestinationTexts(core::FeatureWords words);

// What the Finish page shows: the link to the MRK derivatives, the short
// text or the long one (0: that text is hidden), the icon, and when the
// note about the PDF reader shows.
struct FinishTexts {
  Condition when;
  bool link;
  unsigned shortText, longText;
  bool icon;
  Condition pdfNote;
};
const FinishTexts& ChooseFinishTexts(core::FeatureWords words);

// Control texts of the Presentation page as string ids; 0 leaves the control
// empty. A patch (a patch mask and build in `setup`) formats its texts
// instead (`patch` set); otherwise the feature words choose.
struct PresentationTexts {
  bool patch = false;
  unsigned main = 0;    // control 110
  unsigned second = 0;  // control 111
  unsigned note = 0;    // control 113
};
PresentationTexts ChoosePresentationTexts(const core::SetupContext& setup);

// "%.0f Mbytes", "%.0f Kbytes" or "%lu bytes" in the current language.
std::string FormatDiskSpace(std::uint64_t bytes);
// Megabytes the medium's edition needs.
unsigned RequiredMegabytes(core::FeatureWords words);
// The root of the drive a path names ("C:\"), empty for the current drive.
std::string DriveRootOf(std::string_view path);

// The lines the License Agreement page lists: the medium's licence file in
// file order, up to a line too long to show; trailing blank lines dropped.
// False when the file cannot be read (the page shows its own text).
bool ReadLicenseLines(const std::string& path, std::vector<std::string>& lines);
// The built-in licence in the current language, one entry a line.
std::vector<std::string> BuiltInLicenseLines();

}  // namespace setup
