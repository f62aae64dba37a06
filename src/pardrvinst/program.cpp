/*
 * Turns the command line into Options and runs the chosen operation against a DriverSystem.
 * RunProgram parses every argument, resolves the log path while the caller's current directory
 * still applies, and only then builds the Reporter, so a parse error is also reported and logged,
 * ending with kExitFailed. Otherwise the current directory moves to the program's folder, and
 * ButtonActions, which forwards to InstallDriver, RemoveDriver and the information command, serves
 * either the dialog or the unattended action. The exit code of that path is logged and returned.
 */
#include "pardrvinst/program.h"

#include "pardrvinst/driver_setup.h"

namespace pardrv {

namespace {

// Appended to a parse error; the two line breaks set it below the error text.
constexpr char kUsage[] =
    "\n\nUsage: pardrvinst [-INSTALL | -UNINSTALL] [-SILENT] [-LOG=<file>]";

// Only ASCII letters change; other bytes stay, so a switch spelled with other characters never
// matches.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Example: "/log:run.txt" gives cut 4, name "-LOG" and value "run.txt"; "-Silent=1" gives
// "-SILENT" with a value and fails; a lone "-" or "x" fails the first test.
bool ParseOne(const std::string& arg, Options& out, std::string& error) {
  if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) {
    error = "Unexpected argument \"" + arg + "\"";
    return false;
  }
  // The search starts after the prefix, so the prefix itself is never taken as the separator.
  std::size_t cut = arg.find_first_of("=:", 1);
  bool hasValue = cut != std::string::npos;
  std::string name(1, '-');
  name += Upper(arg.substr(1, hasValue ? cut - 1 : std::string::npos));
  std::string value = hasValue ? arg.substr(cut + 1) : std::string();
  if (name == "-LOG") {
    if (value.empty()) {
      error = "-LOG needs a value, as in -LOG=<file>";
      return false;
    }
    out.logPath = value;
    return true;
  }
  // Dialog here means "no action"; -SILENT keeps it and leaves out.action untouched.
  Action action = Action::Dialog;
  if (name == "-INSTALL") {
    action = Action::Install;
  } else if (name == "-UNINSTALL") {
    action = Action::Uninstall;
  } else if (name != "-SILENT") {
    error = "Unknown switch \"" + arg + "\"";
    return false;
  }
  if (hasValue) {
    error = name + " takes no value";
    return false;
  }
  if (name == "-SILENT") {
    out.silent = true;
  } else if (out.action != Action::Dialog && out.action != action) {
    error = "-INSTALL and -UNINSTALL exclude each other";
    return false;
  } else {
    out.action = action;
  }
  return true;
}

class ButtonActions : public DialogActions {
 public:
  ButtonActions(DriverSystem& sys, Reporter& reporter) : sys_(sys), reporter_(reporter) {}
  int install() override { return InstallDriver(sys_, reporter_) ? kExitDone : kExitFailed; }
  int uninstall() override { return RemoveDriver(sys_, reporter_) ? kExitDone : kExitFailed; }
  void information() override { sys_.runCommand(kInformationCommand); }

 private:
  DriverSystem& sys_;
  Reporter& reporter_;
};

}  // namespace

// out is reset first. Only the first error is kept, but parsing goes on so later -SILENT and -LOG
// still take effect; "-X -Y" reports "-X".
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options{};
  bool ok = true;
  for (const std::string& arg : args) {
    std::string e;
    if (!ParseOne(arg, out, e) && ok) {
      ok = false;
      error = e;
    }
  }
  // Checked only when every argument parsed, so a bad switch keeps its own message.
  if (ok && out.silent && out.action == Action::Dialog) {
    error = "-SILENT needs -INSTALL or -UNINSTALL: there is no dialog to answer";
    ok = false;
  }
  return ok;
}

// Example: "C:\tools\pardrvinst.exe" gives "C:\tools"; "C:\pardrvinst.exe" has its cut at 2 and
// gives "C:\"; a path with no backslash gives empty.
std::string ProgramDirectory(const std::string& modulePath) {
  std::size_t cut = modulePath.rfind('\\');
  if (cut == std::string::npos) return std::string();
  // "D:" alone would name the drive's current directory, not its root.
  if (cut == 2 && modulePath[1] == ':') return modulePath.substr(0, 3);
  return modulePath.substr(0, cut);
}

int RunProgram(DriverSystem& sys, const std::vector<std::string>& args) {
  Options opt;
  std::string error;
  bool parsed = ParseCommandLine(args, opt, error);
  // Before the current directory moves, so a relative log name means what
  // the caller meant.
  std::string logPath = opt.logPath.empty() ? std::string() : sys.fullPath(opt.logPath);
  Reporter reporter(sys, opt.silent, logPath);
  if (!parsed) {
    reporter.box(kProgramCaption, error + kUsage);
    reporter.logExit(kExitFailed);
    return kExitFailed;
  }

  // parstm.sys and readme.txt are found next to the program, wherever it was
  // started from.
  std::string dir = ProgramDirectory(sys.modulePath());
  // The result is ignored: on failure the current directory stays where it was.
  if (!dir.empty()) sys.setCurrentDirectory(dir);

  int code = kExitDone;
  ButtonActions actions(sys, reporter);
  switch (opt.action) {
    case Action::Dialog: code = sys.runDialog(actions); break;
    case Action::Install: code = actions.install(); break;
    case Action::Uninstall: code = actions.uninstall(); break;
  }
  reporter.logExit(code);
  return code;
}

}  // namespace pardrv
