// The process-wide setup state: filled at start-up and by the configuration
// load, later changed only by the pages that own a field.
#pragma once

#include <cstdint>

#include "core/fixed_text.h"

namespace core {

constexpr std::size_t kPathSize = 260;
constexpr std::size_t kNameSize = 256;
constexpr std::size_t kPatchTextSize = 20;  // read from PATCH.INI into 20 bytes

// The ten feature words, in the order of the feature table.
enum FeatureWord : int {
  kEditionMask,
  kTools51Mask,
  kToolsXAMask,
  kToolsST6Mask,
  kTools251Mask,
  kToolsMXMask,
  kToolsXEMask,
  kAddOnMask,
  kToolsST5Mask,
  kToolsST7Mask,
  kFeatureWordCount
};

// A bit of PatchMask: the patch clears PreviousInstall, so the environment
// configuration treats the machine as a first installation.
inline constexpr std::uint32_t kPatchIsFreshInstallation = 0x10u;

struct SetupContext {
  bool DebugMode = false;
  FixedText<kPathSize> SourceDir;
  FixedText<kPathSize> HelpFile;
  FixedText<kPathSize> WindowsDir;
  FixedText<kPathSize> SystemDir;
  std::uint16_t LanguageOffset = 0;
  std::uint32_t CaptionStringId = 1061;
  std::uint32_t Words[kFeatureWordCount] = {};
  float AddOnVersion = 0.0f;
  float InstalledVersion = 0.0f;
  std::uint32_t PatchMask = 0;
  FixedText<kPatchTextSize> PatchBuild;
  FixedText<kPatchTextSize> PatchDisk{"Patch"};
  FixedText<kPatchTextSize> PatchDesc{"Patch"};
  FixedText<kPatchTextSize> PatchDir;
  FixedText<kPathSize> DestDir{"c:\\LUMO"};
  bool PreviousInstall = false;
  bool IdeOnPath = false;
  bool IsNT = false;
  FixedText<kNameSize> UserName;
  FixedText<kNameSize> Company;
  FixedText<kPathSize> UninstallLogPath;
};

// The context of the active run.
SetupContext& Ctx();

}  // namespace core
