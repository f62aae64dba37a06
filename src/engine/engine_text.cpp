/*
 * Joins dir and name with a backslash; an empty dir yields the name alone.
 */
#include "engine/engine_text.h"

namespace engine {

std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string out(dir);
  if (!out.empty() && out.back() != '\\') out += '\\';
  out += name;
  return out;
}

}  // namespace engine
