// What the engine carries from one component to the next.
#pragma once

#include <set>
#include <string>

namespace engine {

struct EngineState {
  // Section of "regentry" lines inside a "simentry"/"emulentry" block;
  // empty outside blocks. Not reset between components.
  std::string currentEntrySection;
  bool inEntryBlock = false;
  int sharedDllCount = 0;  // n of the next "Shared<n>" record
  // The names in the Windows and system directories (in lower case),
  // read once, when the first file is installed, and kept current with the
  // files the setup puts there. `systemNamesKnown` is false until they are
  // read and stays false when a directory could not be listed.
  bool systemNamesRead = false;
  bool systemNamesKnown = false;
  std::set<std::string> systemNames;
};

}  // namespace engine
