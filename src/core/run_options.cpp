/*
 * Turns install.exe's argument list into a RunOptions. ParseRunOptions resets the result and hands
 * each argument, with its position, to ParseOne. ParseOne uses SplitSwitch to get an upper-cased
 * name and an optional value, then fills the matching fields; ParseAnswer adds -ANSWER pairs to
 * the answers map. Options() reaches the active run's copy through CurrentRun(), so it is usable
 * only while a Run exists.
 */
#include "core/run_options.h"

#include "core/run.h"

#include <cstdlib>

#include "platform/platform.h"
#include "core/text_rules.h"

namespace core {

namespace {


// "-NAME" or "-NAME=value" / "-NAME:value"; the name is upper-cased.
void SplitSwitch(const std::string& arg, std::string& name, std::string& value, bool& hasValue) {
  // The search starts at 1, so the leading '-' or '/' is never taken as a separator. The first '='
  // or ':' cuts, so "-LOG=C:\x.log" gives the name "-LOG" and the value "C:\x.log", and the drive
  // colon stays in the value.
  std::size_t cut = arg.find_first_of("=:", 1);
  hasValue = cut != std::string::npos;
  // The name keeps the leading character as typed, '/' included; ParseOne overwrites that
  // character afterwards.
  name = UpperAscii(arg.substr(0, hasValue ? cut : arg.size()));
  value = hasValue ? arg.substr(cut + 1) : std::string();
}

// Parses "<id>=<button>": "1043=yes" sets answers[1043] to plat::kIdYes. A later -ANSWER for the
// same id overwrites the earlier one.
bool ParseAnswer(const std::string& spec, RunOptions& out, std::string& error) {
  std::size_t eq = spec.find('=');
  if (eq == std::string::npos || eq == 0) {
    error = "-ANSWER needs <id>=<OK|CANCEL|YES|NO>, got \"" + spec + "\"";
    return false;
  }
  std::string idText = spec.substr(0, eq);
  // Only digits pass, so a sign or a space in the id is refused. An empty id was already refused
  // by the eq == 0 test.
  for (char c : idText)
    if (c < '0' || c > '9') {
      error = "-ANSWER: \"" + idText + "\" is not a message number";
      return false;
    }
  static const struct {
    const char* word;
    int id;
  } kButtons[] = {{"OK", plat::kIdOk}, {"CANCEL", plat::kIdCancel}, {"YES", plat::kIdYes},
                  {"NO", plat::kIdNo}};
  // The button word is matched after UpperAscii, so "Yes" and "YES" are the same.
  std::string word = UpperAscii(spec.substr(eq + 1));
  for (const auto& b : kButtons)
    if (word == b.word) {
      out.answers[static_cast<unsigned>(std::strtoul(idText.c_str(), nullptr, 10))] = b.id;
      return true;
    }
  error = "-ANSWER: \"" + spec.substr(eq + 1) + "\" is not OK, CANCEL, YES or NO";
  return false;
}

}  // namespace

RunOptions& Options() { return CurrentRun().options; }

namespace {

bool ParseOne(const std::string& arg, std::size_t i, RunOptions& out, std::string& error) {
  {
    std::string name, value;
    bool hasValue = false;
    // A bare word, a lone "-" or "/" is refused here. This also guarantees that SplitSwitch
    // returns a non-empty name for name[0] below.
    if (arg.size() < 2 || (arg[0] != '-' && arg[0] != '/')) {
      error = "Unexpected argument \"" + arg + "\"";
      return false;
    }
    SplitSwitch(arg, name, value, hasValue);
    // The command line names it "-DEBUG"; "/" is only the other switches'.
    bool slash = arg[0] == '/';
    // Rewrites "/SILENT" as "-SILENT" so one comparison serves both prefixes; the slash flag keeps
    // the original prefix for the -DEBUG test.
    name[0] = '-';
    // Refuses a missing value and an empty one ("-LOG=") alike.
    auto needsValue = [&](const char* sw) {
      if (!hasValue || value.empty()) {
        error = std::string(sw) + " needs a value, as in " + sw + "=<value>";
        return false;
      }
      return true;
    };
    auto noValue = [&](const char* sw) {
      if (hasValue) {
        error = std::string(sw) + " takes no value";
        return false;
      }
      return true;
    };
    // "-DEBUG" counts only as args[0] and only with '-'. "/DEBUG" falls through to the
    // unknown-switch error.
    if (name == "-DEBUG" && !slash) {
      if (i != 0) {
        error = "-DEBUG is only recognised as the first argument";
        return false;
      }
      if (!noValue("-DEBUG")) return false;
      out.debug = true;
    } else if (name == "-SILENT") {
      if (!noValue("-SILENT")) return false;
      out.silent = true;
    } else if (name == "-ANSWER") {
      if (!needsValue("-ANSWER") || !ParseAnswer(value, out, error)) return false;
    } else if (name == "-LOG") {
      if (!needsValue("-LOG")) return false;
      out.logPath = value;
    } else if (name == "-DIR") {
      // For -DIR, -USER and -COMPANY an empty value ("-USER=") is accepted and marks the field as
      // given. Only a missing '=' or ':' is refused, through needsValue, which then returns false.
      if (!hasValue) return needsValue("-DIR");
      out.hasDir = true;
      out.dir = value;  // an empty value is refused later, as the page would
    } else if (name == "-USER") {
      if (!hasValue) return needsValue("-USER");
      out.hasUser = true;
      out.user = value;
    } else if (name == "-COMPANY") {
      if (!hasValue) return needsValue("-COMPANY");
      out.hasCompany = true;
      out.company = value;
    } else if (name == "-LANGUAGE") {
      if (!needsValue("-LANGUAGE")) return false;
      // Matching ignores case: "english" gives 1 and "French" gives 0; any other word, such as
      // "German", is an error.
      std::string lang = UpperAscii(value);
      if (lang == "ENGLISH") {
        out.language = 1;
      } else if (lang == "FRENCH") {
        out.language = 0;
      } else {
        error = "-LANGUAGE must be ENGLISH or FRENCH, got \"" + value + "\"";
        return false;
      }
    } else if (name == "-ACCEPTLICENSE") {
      if (!noValue("-ACCEPTLICENSE")) return false;
      out.acceptLicense = true;
    } else if (name == "-RESTARTEXITCODE") {
      if (!needsValue("-RESTARTEXITCODE")) return false;
      // A process exit code a distribution system can compare: 0 to 2^31 - 1.
      if (value.size() > 10 || value.find_first_not_of("0123456789") != std::string::npos ||
          std::strtoull(value.c_str(), nullptr, 10) > 0x7FFFFFFFull) {
        // The digit and length checks run before strtoull, so the number cannot overflow.
        // "4294967295" passes the ten-digit limit but exceeds 0x7FFFFFFF, so it is refused.
        error = "-RESTARTEXITCODE needs a number from 0 to 2147483647, got \"" + value + "\"";
        return false;
      }
      // After those checks the value fits in an int.
      out.restartExitCode = static_cast<int>(std::strtoul(value.c_str(), nullptr, 10));
    } else if (name == "-VERIFY") {
      if (!noValue("-VERIFY")) return false;
      out.verify = true;
      // -VERIFY and -REPAIR force silent whatever order the switches come in.
      out.silent = true;  // a check asks nothing and shows no page
    } else if (name == "-REPAIR") {
      if (!noValue("-REPAIR")) return false;
      out.repair = true;
      out.silent = true;
    } else if (name == "-SAVEANSWERS") {
      if (!needsValue("-SAVEANSWERS")) return false;
      out.saveAnswersPath = value;
    } else if (name == "-ANSWERS") {
      if (!needsValue("-ANSWERS")) return false;
      out.answersPath = value;
    } else if (name == "-RESTART") {
      if (!noValue("-RESTART")) return false;
      out.restart = true;
    } else {
      // The message quotes the argument as typed, not upper-cased.
      error = "Unknown switch \"" + arg + "\"";
      return false;
    }
  }
  return true;
}

}  // namespace

bool ParseRunOptions(const std::vector<std::string>& args, RunOptions& out, std::string& error) {
  // Resetting first means nothing from an earlier parse survives in out.
  out = RunOptions{};
  // Every argument is read even after a bad one, so -LOG still names the log
  // that reports the error.
  bool ok = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string e;
    // The "&& ok" test keeps only the first error while later arguments are still applied. For
    // "-BOGUS -LOG=x" the result is false with the -BOGUS error, and logPath is "x".
    if (!ParseOne(args[i], i, out, e) && ok) {
      ok = false;
      error = e;
    }
  }
  return ok;
}

}  // namespace core
