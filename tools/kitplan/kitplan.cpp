// kitplan: what each component of a kit must carry so that what the setup
// registers exists once it is installed.
//
//   kitplan <INI file>=<CODE> ...
//
// Runs the installation phase for the medium those feature words describe,
// against the in-memory platform: every component the writers ask for is
// given an empty script that marks itself in the staging profile. Prints,
// in run order,
//   component <name>
//   file <path below the destination>
// where each file is a staged value naming a file below the destination,
// listed after the component installed last before it was staged; then
//   version <tool> <version file>
// for every tool the version manifest records, with the medium's file that
// gives its version.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/features.h"
#include "core/run.h"
#include "core/setup_context.h"
#include "core/text_rules.h"
#include "core/tool_names.h"
#include "engine/finishing_files.h"
#include "platform/fake/fake_platform.h"
#include "registration/registration.h"
#include "support/fake_machine.h"
#include "support/test_session.h"

namespace {

constexpr char kMarkerSection[] = "kitplan";
constexpr char kDest[] = "C:\\LUMO\\";

bool SetWord(const std::string& arg) {
  std::size_t eq = arg.find('=');
  if (eq == std::string::npos) return false;
  std::string file = arg.substr(0, eq);
  std::uint32_t value = 0;
  if (!core::ScanHex32(arg.substr(eq + 1), value)) return false;
  for (const core::FeatureFile& f : core::kFeatureFiles)
    if (f.iniFile && core::EqualsNoCase(f.iniFile, file)) {
      core::Ctx().Words[f.word] = value;
      return true;
    }
  return false;
}

// A file, not a directory: its last part has an extension.
bool NamesFile(const std::string& rel) {
  std::size_t slash = rel.find_last_of('\\');
  std::string last = slash == std::string::npos ? rel : rel.substr(slash + 1);
  return last.find('.') != std::string::npos && last.find_first_of(" %{") == std::string::npos;
}

struct Plan {
  std::vector<std::string> lines;
  std::vector<std::string> missing;  // components the run asked for and did not find
};

Plan Run(const std::vector<std::string>& args, const std::set<std::string>& components) {
  fake::FakePlatform p;
  core::Run run;
  testsupport::TestSession session;
  p.system.strings[1066] = "%s";  // the disk prompt names the component
  testsupport::PrepareMachine(p);
  core::Ctx().IsNT = true;
  core::Options().silent = true;
  for (const std::string& a : args)
    if (!SetWord(a)) std::fprintf(stderr, "kitplan: not a feature word: %s\n", a.c_str());
  for (const std::string& name : components) {
    std::string script = std::string("regentry component ") + kMarkerSection + " " + name + "\r\n";
    p.files.put("D:\\English\\" + name + ".INS", script);
    p.files.put("D:\\English\\" + name + ".DAT", "");
  }

  registration::RegisterToolChains(session);

  Plan plan;
  for (const std::string& prompt : session.prompts)
    plan.missing.push_back(prompt.substr(0, prompt.find(' ')));
  std::set<std::string> listed;
  for (const auto& w : p.profile.writes) {
    if (w.deletes) continue;
    if (core::EqualsNoCase(w.section, kMarkerSection)) {
      plan.lines.push_back("component " + w.value);
      continue;
    }
    if (w.value.size() <= sizeof kDest - 1 ||
        !core::EqualsNoCase(w.value.substr(0, sizeof kDest - 1), kDest))
      continue;
    std::string rel = w.value.substr(sizeof kDest - 1);
    // A command line: the program before its quoted arguments.
    std::size_t quoted = rel.find(" \"");
    if (quoted != std::string::npos) rel.resize(quoted);
    if (NamesFile(rel) && listed.insert(core::UpperAscii(rel)).second)
      plan.lines.push_back("file " + rel);
  }
  return plan;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::set<std::string> components;
  // Each run names the next missing component: give it and run again.
  for (int round = 0; round < 500; ++round) {
    Plan plan = Run(args, components);
    if (plan.missing.empty()) {
      for (const std::string& line : plan.lines) std::printf("%s\n", line.c_str());
      for (const char* tool : core::kToolNames)
        std::printf("version %s %s\n", tool, engine::VersionFileFor(tool).c_str());
      return 0;
    }
    for (const std::string& name : plan.missing) components.insert(name);
  }
  std::fprintf(stderr, "kitplan: the components never settle\n");
  return 1;
}
