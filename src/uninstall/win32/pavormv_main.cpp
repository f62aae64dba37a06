// Program entry of PAVORMV.EXE, the uninstaller.
#include <windows.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"
#include "uninstall/uninstaller.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The Win32 backends go in first; the header says RunUninstall runs after the platform is
  // installed.
  plat::install(plat::win32::Backends());
  std::vector<std::string> args;
  // Index 0 is the program's own name; the rest are the log path and switches.
  for (int i = 1; i < __argc; ++i) args.emplace_back(__argv[i]);
  return uninstall::RunUninstall(args);
}
