// Publishing the staging profile: the staged sections of each kind copied
// into their registry key, one subkey per entry.
#pragma once

#include "environment/registry_writer.h"

namespace environment {

enum class Publication {
  Simulators,      // "Simulator%d" sections
  Emulators,       // "Emulator%d", with "MaxTrace" and "DataInfo"
  Help,            // "Help%d" into "HLP"
  Pdf,             // "Pdf%d" into "PDF-DOC", group keys from the names
  ST6Derivatives,  // "ST6Derivatives0" to "ST6Derivatives24"
  Targets,         // the 11 target names, from the target attribute sections
  Tools,           // the 54 tool sections
  UserTools,       // "UserTool%d"
  DosTools,        // "DosTool%d" into HKEY_CURRENT_USER; existing tools are kept
};

// Creates the kind's key and copies its staged entries into it. False when
// the key itself cannot be created (the caller decides whether to say so).
bool Publish(Publication kind);

// Copies the staged entries into the kind's key, already open.
void PublishInto(Publication kind, const WriteKey& key);

}  // namespace environment
