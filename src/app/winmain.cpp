/*
 * Installs the Win32 backends, then hands the arguments after the program name to the setup entry
 * point.
 */
#include <windows.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "setup/startup.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  plat::install(plat::win32::Backends());
  std::vector<std::string> args;
  for (int i = 1; i < __argc; ++i) args.emplace_back(__argv[i]);
  return setup::ProgramEntry(args);
}
