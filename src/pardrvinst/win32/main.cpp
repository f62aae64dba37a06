/*
 * Windows entry point: hands the runtime's arguments after the program name, with a
 * Win32DriverSystem, to RunProgram and returns its exit code.
 */
#include <windows.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "pardrvinst/program.h"
#include "pardrvinst/win32/win32_driver_system.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  pardrv::Win32DriverSystem sys(instance);
  std::vector<std::string> args;
  for (int i = 1; i < __argc; ++i) args.emplace_back(__argv[i]);
  return pardrv::RunProgram(sys, args);
}
