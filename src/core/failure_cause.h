// The cause a run-log line gives a failure the system answered for, so a
// reader of the log sees what Windows said without running the program
// again.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// "(error <code>: <the system's words>)", the last field of a line that
// may end with a cause, or nothing when there is no code (0). The words are the system's message for the
// code without trailing blanks, line breaks and final period.
std::string FailureCause(std::uint32_t code);

}  // namespace core
