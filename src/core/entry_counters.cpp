/*
 * Formats numbered section names into the current run's one shared name buffer and stages Pdf and
 * Help entries in the profile. Allocate writes the counter's current value into the name before
 * incrementing it, so each kind's sections number from 0.
 */
#include "core/entry_counters.h"

#include <cstdio>
#include <string>

#include "core/profile_io.h"
#include "core/run.h"
#include "core/setup_context.h"

namespace core {

namespace {

const char* Allocate(const char* word, int& counter) {
  char* name = CurrentRun().sectionName;
  std::snprintf(name, sizeof CurrentRun().sectionName, "%s%d", word, counter);
  ++counter;
  return name;
}

// Writes Name, then Path as the destination folder with relPath appended directly, with no
// separator added, so relPath must bring its own leading backslash.
void StageNamedPath(const char* section, std::string_view name, std::string_view relPath) {
  core::WriteLumoProfile("Name", section, name);
  std::string path = core::Ctx().DestDir.str();
  path += relPath;
  core::WriteLumoProfile("Path", section, path);
}

}  // namespace

EntryCounters& Counters() { return CurrentRun().counters; }

const char* NextSimulatorSection() { return Allocate("Simulator", Counters().simulators); }
const char* NextEmulatorSection() { return Allocate("Emulator", Counters().emulators); }
const char* NextUserToolSection() { return Allocate("UserTool", Counters().userTools); }
const char* NextDosToolSection() { return Allocate("DosTool", Counters().dosTools); }

const char* ST6DerivativeSection(int n) {
  char* name = CurrentRun().sectionName;
  std::snprintf(name, sizeof CurrentRun().sectionName, "ST6Derivatives%d", n);
  return name;
}

// Returns the counter after the increment: the first entry is staged as Pdf0 and returns 1.
int AddPdfEntry(std::string_view name, std::string_view relPath) {
  StageNamedPath(Allocate("Pdf", Counters().pdfs), name, relPath);
  return Counters().pdfs;
}

void AddHelpEntry(std::string_view name, std::string_view relPath) {
  StageNamedPath(Allocate("Help", Counters().helps), name, relPath);
}

}  // namespace core
