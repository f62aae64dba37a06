// The start of the test-only probe programs: the product's backends (which
// load the common controls when a window needs them, as install.exe does),
// then the command line split into switches (as install.exe takes them)
// and "+" steps, handed to the probe's own run.
#pragma once

#include <windows.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/win32/win32_platform.h"

using ProbeRun = int (*)(const std::vector<std::string>& switches,
                         const std::vector<std::string>& steps);

inline int ProbeMain(ProbeRun run) {
  plat::install(plat::win32::Backends());
  std::vector<std::string> switches, steps;
  for (int i = 1; i < __argc; ++i) (__argv[i][0] == '+' ? steps : switches).emplace_back(__argv[i]);
  return run(switches, steps);
}
