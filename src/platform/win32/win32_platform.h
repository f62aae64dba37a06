// The Win32 backends of the platform layer (the product's implementation).
#pragma once

#include "platform/platform.h"

namespace plat::win32 {

SystemApi& System();
ProfileApi& Profile();
RegistryApi& Registry();
FileApi& Files();
VersionApi& Version();
UiApi& Ui();
ProgressApi& Progress();
DialogApi& Dialogs();
ShellApi& Shell();

// The whole set, as the program entry installs it.
Platform Backends();

}  // namespace plat::win32
