// The numbered sections of the staging profile: one counter per run and
// kind ("Simulator%d", "Emulator%d", ...). Allocating formats the
// current value into the section name and then counts it, so the first
// section of a kind is number 0 and the final values are the section
// counts that publication reads.
#pragma once

#include <string_view>

namespace core {

struct EntryCounters {
  int simulators = 0;
  int emulators = 0;
  int userTools = 0;
  int dosTools = 0;
  int pdfs = 0;
  int helps = 0;
  // RemoveStaleEntry's question and answer, kept for the whole run like the
  // counters. The answer may be 0 (a box that could not be shown): it is
  // asked all the same, so the flag says so, not the answer.
  bool staleEntryAsked = false;
  int staleEntryAnswer = 0;
};

// The counters of the active run.
EntryCounters& Counters();

// Each returns the new section name in one shared buffer that stays valid
// until the next allocation of any kind.
const char* NextSimulatorSection();
const char* NextEmulatorSection();
const char* NextUserToolSection();
const char* NextDosToolSection();
// "ST6Derivatives%d" in the same shared buffer; counts nothing.
const char* ST6DerivativeSection(int n);

// Stage "Pdf%d" / "Help%d" with "Name" = name and "Path" = DestDir + relPath
// (relPath starts with a backslash). AddPdfEntry returns the new count.
int AddPdfEntry(std::string_view name, std::string_view relPath);
void AddHelpEntry(std::string_view name, std::string_view relPath);

}  // namespace core
