// Both programs' command lines: the input is one argument a line, read as
// install.exe's run options and as the uninstaller's command line. Neither
// may crash; each says why it refuses and only then; and switch names are
// case-insensitive, so the same line with every switch name in upper case
// reads the same (the uninstaller also keeps the same log path).
#include <map>
#include <string>
#include <vector>

#include "core/run_options.h"
#include "fuzz_machine.h"
#include "uninstall/uninstaller.h"

namespace {

bool Same(const core::RunOptions& a, const core::RunOptions& b) {
  return a.debug == b.debug && a.silent == b.silent && a.answers == b.answers && a.logPath == b.logPath &&
         a.hasDir == b.hasDir && a.dir == b.dir && a.hasUser == b.hasUser && a.user == b.user &&
         a.hasCompany == b.hasCompany && a.company == b.company && a.language == b.language &&
         a.acceptLicense == b.acceptLicense && a.restart == b.restart;
}

// The switch name (up to "=" or ":") of every argument starting with "-"
// or "/" in upper case; values and other arguments as they are.
std::vector<std::string> UpperSwitchNames(std::vector<std::string> args) {
  for (std::string& a : args) {
    if (a.empty() || (a[0] != '-' && a[0] != '/')) continue;
    for (char& c : a) {
      if (c == '=' || c == ':') break;
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
  }
  return args;
}

struct Install {
  bool ok;
  std::string error;
  core::RunOptions options;
};

Install ParseInstall(const std::vector<std::string>& args) {
  Install r;
  r.ok = core::ParseRunOptions(args, r.options, r.error);
  return r;
}

struct Uninstall {
  bool ok;
  std::string error, log;
  core::RunOptions options;
};

Uninstall ParseUninstall(const std::vector<std::string>& args) {
  fuzz::Machine m;
  Uninstall r;
  r.ok = uninstall::ParseCommandLine(args, r.log, r.error);
  r.options = core::Options();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string all(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < all.size() && args.size() < 32;) {
    std::size_t end = all.find('\n', at);
    if (end == std::string::npos) end = all.size();
    args.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  std::vector<std::string> upper = UpperSwitchNames(args);

  Install a = ParseInstall(args), b = ParseInstall(upper);
  if (a.ok == !a.error.empty()) fuzz::Machine::Fail("install: a refusal must say why, and only a refusal", a.error);
  if (a.ok != b.ok || (a.ok && !Same(a.options, b.options)))
    fuzz::Machine::Fail("install: a switch name reads otherwise in upper case", a.error + " | " + b.error);

  Uninstall u = ParseUninstall(args), v = ParseUninstall(upper);
  if (u.ok == !u.error.empty()) fuzz::Machine::Fail("uninstaller: a refusal must say why, and only a refusal", u.error);
  if (u.ok && u.log.empty()) fuzz::Machine::Fail("uninstaller: accepted without a log", "");
  if (u.ok != v.ok || (u.ok && (u.log != v.log || !Same(u.options, v.options))))
    fuzz::Machine::Fail("uninstaller: a switch name reads otherwise in upper case", u.error + " | " + v.error);
  return 0;
}
