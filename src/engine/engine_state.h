// What the engine carries from one component to the next.
#pragma once

#include <cstdint>
#include <map>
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
  // The names in each directory files were installed to (folded in lower
  // case, the directory without its trailing backslash), read when its
  // first file is installed and kept current with the files the engine
  // puts there. Only a hint: a name that turns up there after all makes
  // the rename of a new file fail, and the file takes the full sequence.
  std::map<std::string, std::set<std::string>> directoryNames;
  // Which of the installation folder's two scratch names the next new file
  // is extracted to (the staging name when true, the extraction name when false).
  bool stageAsStaging = false;
  // The bytes of the entries this run put in place (as stored: a compressed
  // one counts its compressed size), for the uninstall entry's size.
  std::uint64_t installedBytes = 0;
};

}  // namespace engine
