#include "registration/staging.h"

#include <string>

#include "core/entry_counters.h"
#include "core/profile_io.h"

namespace registration {

using namespace core;

namespace {

void Write(const char* key, std::string_view section, Cell cell) {
  if (cell) core::WriteLumoProfile(key, section, ExpandCell(cell));
}

const char* Allocate(const EntryKind& kind) {
  if (&kind == &kSimulators) return NextSimulatorSection();
  if (&kind == &kEmulators) return NextEmulatorSection();
  if (&kind == &kUserTools) return NextUserToolSection();
  return NextDosToolSection();
}

}  // namespace

void StageTool(const ToolRow& tool, bool withNickName) {
  const char* s = tool.name;
  Write("Name", s, tool.name);
  Write("Path", s, tool.path);
  Write("Source extensions", s, tool.sourceExtensions);
  Write("Object extensions", s, tool.objectExtensions);
  Write("Linker", s, tool.linker);
  if (withNickName) Write("NickName", s, tool.nickName);
}

void StageTarget(const TargetRow& target, unsigned attributes) {
  for (unsigned a = 0; a < kTargetAttributeCount; ++a)
    if (attributes & (1u << a))
      Write(target.name, kTargetAttributeSections[a], target.attributes[a]);
}

void StageEntry(const EntryKind& kind, const EntryRow& row) {
  // The section name lives in the shared buffer: everything is written
  // before anything else is allocated.
  const char* section = Allocate(kind);
  Write("Name", section, row.name);
  for (std::size_t c = 0; c < kind.columnCount; ++c) Write(kind.columns[c], section, row.cells[c]);
  for (const KeyCell& k : row.other)
    if (k.key) Write(k.key, section, k.value);
}

void StagePdf(const DocRow& manual) { AddPdfEntry(manual.name, manual.path); }
void StageHelp(const DocRow& help) { AddHelpEntry(help.name, help.path); }

void StageST6Derivatives() {
  int n = 0;
  for (const ST6DerivativeRow& d : kST6Derivatives) {
    const char* s = ST6DerivativeSection(n++);
    Write("Name", s, d.name);
    Write("DRBRMask", s, d.drbrMask);
    Write("DRBRAddr", s, d.drbrAddr);
    Write("CodeStart", s, d.codeStart);
    Write("CodeReserved", s, d.codeReserved);
    Write("CodeSize", s, d.codeSize);
    Write("DataStart", s, d.dataStart);
    Write("DataSize", s, d.dataSize);
    for (const KeyCell& k : kST6DerivativeConstants) Write(k.key, s, k.value);
  }
}

}  // namespace registration
