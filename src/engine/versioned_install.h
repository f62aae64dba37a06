// Putting one extracted file in place under the version library's rules.
#pragma once

#include <string>

#include "core/shared_names.h"

#include "platform/platform.h"

namespace engine {

class Session;

struct ExtractedFile {
  std::string sourceDir;    // DestDir + "\" (where the temporary file lies)
  std::string sourceName;   // the extraction file's name
  std::string installName;  // base + restored extension
  std::string restoredExt;  // dot included
  std::string computedDir;  // with trailing backslash
  bool version = false;
  bool shared = false;
  std::string storedName;
  std::string targetName;
  std::string subdir;  // Field2
  int percent = -1;
  long length = 0;  // L: the bytes of the entry
};

// 0 when the destination disk is full (the component is abandoned), else 1,
// also when the file was not installed for another reason.
int InstallExtractedFile(Session& session, const ExtractedFile& f);

// The name the engine stages long-named files under in the destination
// directory; new files are also extracted under it in the installation
// folder.
inline constexpr const char* kStagingName = core::kStagingFileName;

// True when the version library could do nothing but place the file as it
// is: a private file (not shared) of which no copy exists under its install
// name in the computed directory, the Windows directory or the system
// directory. (Whether it is compressed is up to the caller to see.)
bool IsNewPrivateFile(Session& session, const ExtractedFile& f);
// Puts a new private file, extracted uncompressed into the staged file
// `staged` at `scratchPath` on the computed directory's volume (all
// written, still open), in place by renaming it as it is closed, then goes on as
// InstallExtractedFile does (status line, target name, run log): 1. -1 when
// it could not be renamed: nothing was done, the closed scratch file is
// still there.
int InstallNewFile(Session& session, const ExtractedFile& f, plat::FileId staged,
                   const std::string& scratchPath);

}  // namespace engine
