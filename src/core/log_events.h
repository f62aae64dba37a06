// The run log's events by name (log_events.def), and the one writer of
// their lines: a call site names the event and gives its fields,
//   core::Log<core::Event::Rename>(placed, target);
// and a call with another number of fields than the row's form has does
// not compile.
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace core {

enum class Event : unsigned {
#define EVENT(name, program, cause, form) name,
#include "core/log_events.def"
#undef EVENT
};

enum class EventProgram : unsigned char { Setup, Uninstall, Both };

struct EventRow {
  Event event;
  const char* name;
  EventProgram program;
  bool mayEndWithCause;   // one more, optional, field: the system's cause
  std::string_view form;  // the line as written, each field as <...>
};

namespace log_event_columns {
constexpr EventProgram Setup = EventProgram::Setup, Uninstall = EventProgram::Uninstall,
                       Both = EventProgram::Both;
constexpr bool Cause = true, NoCause = false;
}  // namespace log_event_columns

inline constexpr EventRow kEventRows[] = {
#define EVENT(name, program, cause, form) \
  {Event::name, #name, log_event_columns::program, log_event_columns::cause, form},
#include "core/log_events.def"
#undef EVENT
};

constexpr const EventRow& RowOf(Event event) { return kEventRows[static_cast<unsigned>(event)]; }

// How many fields a form has: its bracketed parts, a bracket inside one
// being part of its description.
constexpr int FieldCount(std::string_view form) {
  int fields = 0, depth = 0;
  for (char c : form) {
    if (c == '<' && depth++ == 0) ++fields;
    if (c == '>' && depth > 0) --depth;
  }
  return fields;
}

// The words an event's lines start with: its form up to the first field.
std::string_view EventWords(Event event);

// One field's text: a string as it is, a whole number in decimal.
class LogField {
 public:
  LogField(std::string_view s) : text_(s) {}
  LogField(const std::string& s) : text_(s) {}
  LogField(const char* s) : text_(s ? s : "") {}
  template <std::integral N>
    requires(!std::same_as<N, bool> && !std::same_as<N, char>)
  LogField(N n) : number_(std::to_string(n)), text_(number_) {}
  LogField(const LogField&) = delete;
  LogField& operator=(const LogField&) = delete;

  std::string_view text() const { return text_; }

 private:
  std::string number_;
  std::string_view text_;
};

// The line of `event` with `fields` in the places of its form; a cause
// given as the last field of a row that may end with one follows the form
// after a blank (an empty cause adds nothing).
std::string ComposeEvent(Event event, std::span<const std::string_view> fields);

bool RunLogOpen();
void WriteEvent(Event event, std::initializer_list<std::string_view> fields);

template <Event E, typename... F>
void Log(const F&... fields) {
  constexpr const EventRow& row = RowOf(E);
  constexpr int n = FieldCount(row.form);
  static_assert(static_cast<int>(sizeof...(F)) == n ||
                    (row.mayEndWithCause && static_cast<int>(sizeof...(F)) == n + 1),
                "the fields of a run-log event are those of its form, in order");
  if (!RunLogOpen()) return;
  WriteEvent(E, {LogField(fields).text()...});
}

}  // namespace core
