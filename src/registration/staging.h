// Staging catalogue rows in LUMO.ini, through the staging profile's rules:
// every cell that is written goes through WriteLumoProfile, and numbered
// sections are allocated right before their keys are written.
#pragma once

#include "registration/catalogue.h"

namespace registration {

// Cells are expanded from `roots` (ExpandCell).

// "Name", "Path", "Source extensions", "Object extensions", "Linker", and
// "NickName" when asked for and the row gives one.
void StageTool(const ToolRow& tool, bool withNickName, const CellRoots& roots);

// Bits of TargetAttribute: the attributes to stage (cells the row leaves
// null are never written).
constexpr unsigned kTargetAttributes = ~(1u << kAttrNickName);
constexpr unsigned kTargetWithNickName = ~0u;
constexpr unsigned kTargetIncOnly = 1u << kAttrTargetInc;
void StageTarget(const TargetRow& target, unsigned attributes, const CellRoots& roots);

// A new "Simulator%d", "Emulator%d", "UserTool%d" or "DosTool%d" section.
void StageEntry(const EntryKind& kind, const EntryRow& row, const CellRoots& roots);

void StagePdf(const DocRow& manual);
void StageHelp(const DocRow& help);

// The 25 "ST6Derivatives%d" sections.
void StageST6Derivatives(const CellRoots& roots);

}  // namespace registration
