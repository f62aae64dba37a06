/*
 * Turns an event's form, fixed words with <...> field slots, into a run-log line and writes it
 * through LogLine.
 */
#include "core/log_events.h"

#include "core/run.h"
#include "core/run_log.h"

namespace core {

std::string_view EventWords(Event event) {
  std::string_view form = RowOf(event).form;
  std::size_t field = form.find('<');
  std::string_view words = form.substr(0, field);
  while (!words.empty() && words.back() == ' ') words.remove_suffix(1);
  return words;
}

std::string ComposeEvent(Event event, std::span<const std::string_view> fields) {
  const EventRow& row = RowOf(event);
  std::string line;
  line.reserve(row.form.size() + 64);
  auto next = fields.begin();
  int depth = 0;
  // An outermost slot takes the next field, or nothing once the fields run out; text inside it,
  // nested brackets included, is dropped.
  for (char c : row.form) {
    if (c == '<') {
      if (depth++ == 0 && next != fields.end()) line += *next++;
    } else if (c == '>' && depth > 0) {
      --depth;
    } else if (depth == 0) {
      line += c;
    }
  }
  // Only the first extra field, such as a failure cause, is appended after a space.
  if (next != fields.end() && !next->empty()) {
    line += ' ';
    line += *next;
  }
  return line;
}

bool RunLogOpen() { return CurrentRun().runLog.file ? true : false; }

void WriteEvent(Event event, std::initializer_list<std::string_view> fields) {
  LogLine(ComposeEvent(event, std::span(fields.begin(), fields.size())));
}

}  // namespace core
