/*
 * Hands out numbered section names for simulators, emulators, user tools, DOS tools, manuals and
 * help files from one set of per-kind counters, and stages the "Name" and "Path" keys of manual
 * and help sections. Every name is built in the same buffer, so the next allocation overwrites it,
 * and callers must write all of a section's keys first.
 */
#include "registration/entry_counters.h"

#include <cstdio>
#include <string>

#include "setup/profile_io.h"
#include "setup/setup_context.h"

namespace registration {

namespace {

EntryCounters g_counters;
char g_sectionName[32];

const char* Allocate(const char* word, int& counter) {
  // Uses the counter's current value, then bumps it: a counter of 3 gives "Simulator3" and leaves
  // 4.
  std::snprintf(g_sectionName, sizeof g_sectionName, "%s%d", word, counter);
  ++counter;
  return g_sectionName;
}

void StageNamedPath(const char* section, std::string_view name, std::string_view relPath) {
  setup::WriteLumoProfile("Name", section, name);
  // The relative path is appended verbatim, with no separator added.
  std::string path = setup::Ctx().DestDir.str();
  path += relPath;
  setup::WriteLumoProfile("Path", section, path);
}

}  // namespace

EntryCounters& Counters() { return g_counters; }
void ResetEntryCounters() { g_counters = EntryCounters{}; }

const char* NextSimulatorSection() { return Allocate("Simulator", g_counters.simulators); }
const char* NextEmulatorSection() { return Allocate("Emulator", g_counters.emulators); }
const char* NextUserToolSection() { return Allocate("UserTool", g_counters.userTools); }
const char* NextDosToolSection() { return Allocate("DosTool", g_counters.dosTools); }

int AddPdfEntry(std::string_view name, std::string_view relPath) {
  StageNamedPath(Allocate("Pdf", g_counters.pdfs), name, relPath);
  // The counter after the bump: writing "Pdf2" returns 3.
  return g_counters.pdfs;
}

void AddHelpEntry(std::string_view name, std::string_view relPath) {
  StageNamedPath(Allocate("Help", g_counters.helps), name, relPath);
}

}  // namespace registration
