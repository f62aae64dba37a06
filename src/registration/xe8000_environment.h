// The XE8000 tool chain's build environment (a GCC-based tool chain below
// DestDir\coolrcts): its specs file points at the installation, and its
// variables are set in the system environment on Windows NT or in the boot
// drive's AUTOEXEC.BAT elsewhere. Nothing here is reported or stops the run.
#pragma once

#include <string>
#include <string_view>

namespace registration {

void PrepareXE8000Environment();

// The steps, on their own.
void RewriteSpecsFile(const std::string& root);
void SetNtEnvironment(const std::string& root);
void RewriteAutoexec(const std::string& root);

// The first ";"-separated element of an old C816_PATH that names a Tcl
// directory ("TCL" or "tcl"), so that it survives a reinstallation; empty
// when there is none.
std::string KeptTclElement(std::string_view value);

}  // namespace registration
