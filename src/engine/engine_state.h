// What the engine carries from one component to the next.
#pragma once

#include <string>

namespace engine {

struct EngineState {
  // Section of "regentry" lines inside a "simentry"/"emulentry" block;
  // empty outside blocks. Not reset between components.
  std::string currentEntrySection;
  bool inEntryBlock = false;
  int sharedDllCount = 0;  // n of the next "Shared<n>" record
};

}  // namespace engine
