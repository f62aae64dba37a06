// The plain-text log of one run (-LOG=<path>): one event a line, written
// through to disk as it happens, so a log is complete whenever the run stops.
// The programs write their lines as events (core/log_events.h).
#pragma once

#include <string>
#include <string_view>

namespace core {

void OpenRunLog(const std::string& path);  // truncates; empty path = no log
void CloseRunLog();
// One line as it is given: the events' writer's, and the test programs'
// for lines of their own.
void LogLine(std::string_view line);
// Line breaks of a message written as the two characters "\n".
std::string EscapeForLog(std::string_view text);

}  // namespace core
