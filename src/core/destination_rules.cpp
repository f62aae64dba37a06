#include "core/destination_rules.h"

#include "core/text_rules.h"
#include "platform/platform.h"

namespace core {

namespace {

// Where the first level below the root starts: after "C:\" or after the
// share of "\\server\share\". npos for a path that is only a root.
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[0] == '\\' && path[1] == '\\') {
    std::size_t server = path.find('\\', 2);
    std::size_t share = server == std::string::npos ? std::string::npos : path.find('\\', server + 1);
    return share == std::string::npos ? path.size() : share + 1;
  }
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
  return 0;
}

// One spelling per folder: the full path, in upper case, without a
// trailing backslash, its existing part in its short form.
std::string Canonical(std::string_view dir) {
  std::string full;
  if (!plat::sys().fullPathName(std::string(dir), full)) full = std::string(dir);
  for (char& c : full)
    if (c == '/') c = '\\';
  while (full.size() > RootLength(full) && full.back() == '\\') full.pop_back();
  // The longest part that exists takes its short form; the rest (not there
  // yet) is kept as written.
  std::string head = full, tail;
  for (;;) {
    std::string shortForm;
    if (plat::files().shortPath(head, shortForm)) {
      while (shortForm.size() > RootLength(shortForm) && shortForm.back() == '\\') shortForm.pop_back();
      head = shortForm;
      break;
    }
    std::size_t cut = head.find_last_of('\\');
    if (cut == std::string::npos || cut < RootLength(head)) break;
    tail = head.substr(cut) + tail;
    head.resize(cut);
  }
  return UpperAnsi(head + tail);
}

bool IsRootOnly(const std::string& canonical) {
  std::size_t root = RootLength(canonical);
  return root == 0 || root >= canonical.size();
}

// `inner` is `outer` or lies inside it.
bool Within(const std::string& inner, const std::string& outer) {
  return inner.size() >= outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
         (inner.size() == outer.size() || outer.back() == '\\' || inner[outer.size()] == '\\');
}

}  // namespace

DestinationRefusal RefuseDestination(std::string_view dir, std::string_view windowsDir,
                                     std::string_view systemDir) {
  std::string dest = Canonical(dir);
  if (IsRootOnly(dest)) return DestinationRefusal::DriveRoot;
  std::string windows = windowsDir.empty() ? std::string() : Canonical(windowsDir);
  std::string system = systemDir.empty() ? std::string() : Canonical(systemDir);
  // The system folder usually lies inside the Windows folder: a folder in
  // it is named by the nearer of the two.
  if (!system.empty() && Within(dest, system)) return DestinationRefusal::SystemFolder;
  if (!windows.empty() && (Within(dest, windows) || Within(windows, dest))) return DestinationRefusal::WindowsFolder;
  if (!system.empty() && Within(system, dest)) return DestinationRefusal::SystemFolder;
  return DestinationRefusal::None;
}

const char* RefusalText(DestinationRefusal r) {
  switch (r) {
    case DestinationRefusal::DriveRoot: return "a drive's root";
    case DestinationRefusal::WindowsFolder: return "the Windows folder, inside it or above it";
    case DestinationRefusal::SystemFolder: return "the system folder, inside it or above it";
    case DestinationRefusal::None: break;
  }
  return "accepted";
}

}  // namespace core
