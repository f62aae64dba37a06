// The writers' program as data: the steps every writer is made of, and the
// order the writers run in. The interpreter (writers.cpp) reads it; nothing
// else does.
//
// A writer starts with a Writer row (its name, its test, whether it stops)
// and owns the rows up to the next Writer row. Rows before an Absent row run
// when the test holds; the rows after it, when it does not. A row with a
// condition runs only when that holds too. Conditions are written as
// ConditionHolds reads them (writers.h).
//
// Stopping: a component failure clears the engine's ContinueFlag. Each verb
// below says what a cleared flag does to it inside a stopping writer (one
// made with kStops); a writer made with kGoesOn runs every row whatever the
// flag, and the engine itself installs nothing once the flag is clear.
#pragma once

#include <cstddef>
#include <span>

namespace registration {

enum class Verb : unsigned char {
  // Writer(name, test, stops): starts a writer. name is what RunWriter,
  // Member rows and the run order call it by; test (null: always) decides
  // between its present and absent rows. Stop rule: none of its own; the
  // stops flag governs the rows below it.
  Writer,
  // Absent(): the rows that follow run when the writer's test fails.
  // Stop rule: none.
  Absent,
  // Install(component, condition): installs one component through the
  // engine. Stop rule: in a stopping writer, a failure before it ends the
  // writer here; its own failure ends the writer at the next row, so a
  // failed kernel, monitor, header or sample ends a family, members included.
  Install,
  // Tool(row, condition): stages a tool row of the catalogue without its
  // nickname. Stop rule: not staged, and the writer ends, after a failure.
  Tool,
  // ToolNick(row): the same tool row with its nickname. Stop rule: as Tool.
  ToolNick,
  // Target(row, condition): stages a target row, every attribute it gives
  // but the nickname. Stop rule: as Tool.
  Target,
  // TargetNick(row): the target row with its nickname. Stop rule: as Tool.
  TargetNick,
  // TargetInclude(row): the target row's include entry alone.
  // Stop rule: as Tool.
  TargetInclude,
  // Simulator(row, condition): stages a simulator entry. Stop rule: as Tool.
  Simulator,
  // Emulator(row, condition): stages an emulator entry. Stop rule: as Tool.
  Emulator,
  // UserTool(row): stages a user-tool entry. Stop rule: as Tool.
  UserTool,
  // DosTool(row): stages a DOS-tool entry. Stop rule: as Tool.
  DosTool,
  // Manual(name, condition): stages a manual of the catalogue.
  // Stop rule: as Tool.
  Manual,
  // Help(name, condition): stages a help file of the catalogue.
  // Stop rule: as Tool.
  Help,
  // Member(writer): runs another writer under that writer's own rules.
  // Stop rule: a failure before the family's first member ends the family
  // there; once one member has run, the later members run whatever became
  // of it (each answers for itself), so a member's failure keeps its
  // siblings running.
  Member,
  // Remove(key, entry, condition): removes a stale entry of a registry key
  // below the Lumo key. Stop rule: as Tool.
  Remove,
  // Call(handler, condition): a step of its own, written in code
  // (writers.cpp names them). Stop rule: not run, and the writer ends,
  // after a failure.
  Call,
  Count
};

// One row. Each field has one meaning for every verb that uses it.
struct Step {
  Verb verb;
  // What the verb acts on: the writer's name (Writer), the component
  // (Install), the catalogue row or document (Tool .. Help), the writer
  // (Member), the key below the Lumo key (Remove), the handler (Call).
  const char* subject = nullptr;
  // When the row runs (null: always); for a Writer row, its test.
  const char* condition = nullptr;
  // The entry to remove (Remove only).
  const char* entry = nullptr;
  // Whether a failed component ends the writer (Writer only).
  bool stops = false;
};

constexpr bool kStops = true;
constexpr bool kGoesOn = false;

constexpr Step Writer(const char* name, const char* test, bool stops) {
  return {Verb::Writer, name, test, nullptr, stops};
}
constexpr Step Absent() { return {Verb::Absent}; }
constexpr Step Install(const char* component, const char* condition = nullptr) {
  return {Verb::Install, component, condition};
}
constexpr Step Tool(const char* row, const char* condition = nullptr) {
  return {Verb::Tool, row, condition};
}
constexpr Step ToolNick(const char* row) { return {Verb::ToolNick, row}; }
constexpr Step Target(const char* row, const char* condition = nullptr) {
  return {Verb::Target, row, condition};
}
constexpr Step TargetNick(const char* row) { return {Verb::TargetNick, row}; }
constexpr Step TargetInclude(const char* row) { return {Verb::TargetInclude, row}; }
constexpr Step Simulator(const char* row, const char* condition = nullptr) {
  return {Verb::Simulator, row, condition};
}
constexpr Step Emulator(const char* row, const char* condition = nullptr) {
  return {Verb::Emulator, row, condition};
}
constexpr Step UserTool(const char* row) { return {Verb::UserTool, row}; }
constexpr Step DosTool(const char* row) { return {Verb::DosTool, row}; }
constexpr Step Manual(const char* name, const char* condition = nullptr) {
  return {Verb::Manual, name, condition};
}
constexpr Step Help(const char* name, const char* condition = nullptr) {
  return {Verb::Help, name, condition};
}
constexpr Step Member(const char* writer) { return {Verb::Member, writer}; }
constexpr Step Remove(const char* key, const char* entry, const char* condition = nullptr) {
  return {Verb::Remove, key, condition, entry};
}
constexpr Step Call(const char* handler, const char* condition = nullptr) {
  return {Verb::Call, handler, condition};
}

// Every writer's rows, one writer after another.
std::span<const Step> Program();

// The writers that follow the core and add-on writers, in their run order.
std::span<const char* const> ProgramRunOrder();

}  // namespace registration
