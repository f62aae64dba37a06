// What the registration writers stage for the development environment: every
// tool, target, simulator, emulator, user and DOS tool, manual, help file and
// ST6 derivative, as rows of data. Writers name rows; they never carry values.
//
// A cell is written as its key's value when staged:
//   "\..."            the destination followed by the cell
//   "<WindowsDir>\..." the Windows directory followed by the rest
//   anything else     verbatim (placeholders such as "%LUMODIR%" or "{NODE}"
//                     stay as they are for the environment to expand)
//   ""                written empty, which removes an older key of that name
//   nullptr           not written at all, so an older key survives
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace registration {

using Cell = const char*;

struct KeyCell {
  const char* key;
  Cell value;
};

// A tool section: "Name" is the section name; "NickName" is staged only by
// the writers that say so, and only where a nickname is given.
struct ToolRow {
  const char* name;
  Cell path, sourceExtensions, objectExtensions, linker, nickName;
};

// A target: one key (the target name) in each attribute section.
enum TargetAttribute : unsigned {
  kAttrTargets,
  kAttrTargetInc,
  kAttrTargetLib,
  kAttrNickName,
  kAttrTargetWizard,
  kAttrTargetWizardData,
  kAttrTargetWizardLib,
  kAttrLinkerSke,
  kTargetAttributeCount
};
struct TargetRow {
  const char* name;
  Cell attributes[kTargetAttributeCount];
};
// The attribute sections, in the order of TargetAttribute.
extern const char* const kTargetAttributeSections[kTargetAttributeCount];

// A numbered section (simulator, emulator, user tool, DOS tool): "Name",
// then the kind's columns in order, then up to two keys of the row's own.
// `id` tells apart rows of the same name staged by different writers.
constexpr std::size_t kMaxColumns = 9;
struct EntryRow {
  const char* id;
  const char* name;
  Cell cells[kMaxColumns];
  KeyCell other[2];
};

// One kind of numbered section: its columns and its rows.
struct EntryKind {
  const char* word;  // "Simulator", "Emulator", "UserTool", "DosTool"
  const char* const* columns;
  std::size_t columnCount;
  std::span<const EntryRow> rows;
};

// A manual or help file: name and path below DestDir.
struct DocRow {
  const char* name;
  const char* path;
};

// One row of the ST6 derivative table; the section also gets constant keys.
struct ST6DerivativeRow {
  const char* name;
  const char* drbrMask;
  const char* drbrAddr;
  const char* codeStart;
  const char* codeReserved;
  const char* codeSize;
  const char* dataStart;
  const char* dataSize;
};

extern const std::span<const ToolRow> kTools;
extern const std::span<const TargetRow> kTargets;
extern const EntryKind kSimulators;
extern const EntryKind kEmulators;
extern const EntryKind kUserTools;
extern const EntryKind kDosTools;
extern const std::span<const DocRow> kManuals;
extern const std::span<const DocRow> kHelpFiles;
extern const std::span<const ST6DerivativeRow> kST6Derivatives;
extern const KeyCell kST6DerivativeConstants[7];

// Lookups by name (numbered kinds by id, which is the name unless the row
// gives one); nullptr when there is no such row.
const ToolRow* FindTool(std::string_view name);
const TargetRow* FindTarget(std::string_view name);
const EntryRow* FindEntry(const EntryKind& kind, std::string_view id);
const DocRow* FindDoc(std::span<const DocRow> docs, std::string_view name);

// The folders a cell's value may start from: the run's destination and
// Windows directory.
struct CellRoots {
  std::string_view destDir;
  std::string_view windowsDir;
};

// The value a cell stands for (see above); only meaningful for non-null cells.
std::string ExpandCell(Cell cell, const CellRoots& roots);

}  // namespace registration
