/*
 * Writes catalogue rows into the staging profile key by key, expanding each non-null cell against
 * the given roots. Numbered kinds take their section names from the shared entry counters.
 */
#include "registration/staging.h"

#include <string>

#include "core/entry_counters.h"
#include "core/profile_io.h"

namespace registration {

using namespace core;

namespace {

// A null cell writes nothing and leaves any older key in place; an empty cell is still written.
void Write(const char* key, std::string_view section, Cell cell, const CellRoots& roots) {
  if (cell) core::WriteLumoProfile(key, section, ExpandCell(cell, roots));
}

// Matches the kind by address, so any other EntryKind, even a copy of one of the four, gets a
// DosTool section.
const char* Allocate(const EntryKind& kind) {
  if (&kind == &kSimulators) return NextSimulatorSection();
  if (&kind == &kEmulators) return NextEmulatorSection();
  if (&kind == &kUserTools) return NextUserToolSection();
  return NextDosToolSection();
}

}  // namespace

// The tool's name is both the section and its "Name" value; the nickname is written only when
// requested and non-null.
void StageTool(const ToolRow& tool, bool withNickName, const CellRoots& roots) {
  const char* s = tool.name;
  Write("Name", s, tool.name, roots);
  Write("Path", s, tool.path, roots);
  Write("Source extensions", s, tool.sourceExtensions, roots);
  Write("Object extensions", s, tool.objectExtensions, roots);
  Write("Linker", s, tool.linker, roots);
  if (withNickName) Write("NickName", s, tool.nickName, roots);
}

// Bit a picks section a of kTargetAttributeSections, and the key is the target's name:
// kTargetIncOnly writes just the TargetInc key.
void StageTarget(const TargetRow& target, unsigned attributes, const CellRoots& roots) {
  for (unsigned a = 0; a < kTargetAttributeCount; ++a)
    if (attributes & (1u << a))
      Write(target.name, kTargetAttributeSections[a], target.attributes[a], roots);
}

void StageEntry(const EntryKind& kind, const EntryRow& row, const CellRoots& roots) {
  // The section name lives in the shared buffer: everything is written
  // before anything else is allocated.
  const char* section = Allocate(kind);
  Write("Name", section, row.name, roots);
  // Columns pair with cells by position, and cells past columnCount are ignored.
  for (std::size_t c = 0; c < kind.columnCount; ++c)
    Write(kind.columns[c], section, row.cells[c], roots);
  // Slots with a null key are skipped.
  for (const KeyCell& k : row.other)
    if (k.key) Write(k.key, section, k.value, roots);
}

// The path is taken below DestDir, not expanded through roots.
void StagePdf(const DocRow& manual) { AddPdfEntry(manual.name, manual.path); }
void StageHelp(const DocRow& help) { AddHelpEntry(help.name, help.path); }

void StageST6Derivatives(const CellRoots& roots) {
  int n = 0;
  for (const ST6DerivativeRow& d : kST6Derivatives) {
    // Sections are numbered from 0 in table order, and every section also gets all the constant
    // keys.
    const char* s = ST6DerivativeSection(n++);
    Write("Name", s, d.name, roots);
    Write("DRBRMask", s, d.drbrMask, roots);
    Write("DRBRAddr", s, d.drbrAddr, roots);
    Write("CodeStart", s, d.codeStart, roots);
    Write("CodeReserved", s, d.codeReserved, roots);
    Write("CodeSize", s, d.codeSize, roots);
    Write("DataStart", s, d.dataStart, roots);
    Write("DataSize", s, d.dataSize, roots);
    for (const KeyCell& k : kST6DerivativeConstants) Write(k.key, s, k.value, roots);
  }
}

}  // namespace registration
