// The XE8000 build environment's rewrites: the input is AUTOEXEC.BAT, the
// tool chain's specs-2.txt, the machine's Path and an earlier C816_PATH,
// split at zero bytes (so a batch file or specs line holds none). Both
// rewrites run, the Windows 9x batch file and the specs file, and the NT
// variables are set. Checked as it happens: no path changes but the batch
// file, its backup and its scratch file and the specs file. Checked after:
// every line of the old batch file that is none of the setup's own stays,
// in order, its backup is the old file, the setup's six lines end it; the
// specs file is specs-2.txt line for line with the tool chain's root put
// in; Path keeps every old entry after the tool chain's; only the six
// values of the environment key change.
#include <set>
#include <string>
#include <vector>

#include "core/setup_context.h"
#include "core/shared_names.h"
#include "fuzz_machine.h"
#include "registration/xe8000_environment.h"

namespace {

const std::string kRoot = "C:\\LUMO\\coolrcts";
const std::string kGccLib = kRoot + "\\win32\\lib\\gcc-lib\\c816\\egcs-2.91.02";
const std::string kEnvironment = std::string("HKLM\\") + core::kSystemEnvironmentKey;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    // Carriage returns at a line's end are not compared: text mode takes
    // one before a line feed, and the fake writes no carriage returns of
    // its own where Windows' text mode would.
    while (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
    at = end + 1;
  }
  return out;
}

bool MentionsTheToolChain(const std::string& line) {
  return line.find("C816") != std::string::npos || line.find("GCC_EXEC_PREFIX") != std::string::npos;
}

void CheckBatchFile(const fuzz::Machine& m, const std::string& old) {
  if (m.p.files.has("C:\\autoexec.tmp")) fuzz::Machine::Fail("the scratch batch file stayed", "");
  if (m.p.files.get("C:\\autoexec.bak") != old) fuzz::Machine::Fail("the backup is not the old batch file", "");
  std::vector<std::string> now = Lines(m.p.files.get("C:\\autoexec.bat"));
  const std::vector<std::string> added = {
      "SET C816_PATH=" + kRoot + "\\win32\\bin",
      "SET GCC_EXEC_PREFIX=" + kRoot + "\\win32\\lib\\gcc-lib\\",
      "SET C816_ROOT=" + kRoot,
      "SET C816_GCCLIB=C:/LUMO/coolrcts/win32/lib/gcc-lib/c816/egcs-2.91.02",
      "SET C816_CLIB=C:/LUMO/coolrcts/win32/c816/lib",
      "SET PATH=%C816_PATH%;%PATH%;"};
  if (now.size() < added.size()) fuzz::Machine::Fail("the batch file lacks the setup's lines", "");
  std::vector<std::string> kept(now.begin(), now.end() - static_cast<long>(added.size()));
  for (std::size_t i = 0; i < added.size(); ++i) {
    const std::string& line = now[kept.size() + i];
    // The C816_PATH line may keep an earlier Tcl element after the root's.
    if (i == 0 ? line.rfind(added[0], 0) != 0 : line != added[i])
      fuzz::Machine::Fail("the setup's lines are not at the end:", line);
  }
  // The kept lines are old lines in their order, and every old line that
  // does not mention the tool chain is among them.
  std::vector<std::string> before = Lines(old);
  std::size_t at = 0;
  for (const std::string& line : kept) {
    while (at < before.size() && before[at] != line) {
      if (!MentionsTheToolChain(before[at])) fuzz::Machine::Fail("a user's line was lost:", before[at]);
      ++at;
    }
    if (at == before.size()) fuzz::Machine::Fail("a line that was not there:", line);
    ++at;
  }
  for (; at < before.size(); ++at)
    if (!MentionsTheToolChain(before[at])) fuzz::Machine::Fail("a user's line was lost:", before[at]);
}

void CheckSpecs(const fuzz::Machine& m, const std::string& specs2) {
  std::vector<std::string> in = Lines(specs2), out = Lines(m.p.files.get(kGccLib + "\\specs"));
  if (in.size() != out.size()) fuzz::Machine::Fail("the specs file has other lines than specs-2.txt", "");
  for (std::size_t i = 0; i < in.size(); ++i) {
    std::string expected = in[i];
    std::size_t at = expected.find("/coolsoft");
    if (at != std::string::npos) expected.replace(at, 9, "C:/LUMO/coolrcts");
    if (out[i] != expected) fuzz::Machine::Fail("a specs line reads otherwise:", out[i]);
  }
}

void CheckEnvironment(const fuzz::Machine& m, const std::string& oldPath, const fake::FakeRegistry::Key& before) {
  const auto& after = m.p.registry.keys.at(fake::Fold(kEnvironment));
  std::string path = m.p.registry.getString(kEnvironment, "Path");
  if (oldPath.find("%C816_PATH%") == std::string::npos && path != "%C816_PATH%;" + oldPath + ";")
    fuzz::Machine::Fail("Path lost an entry or gained another:", path);
  if (after.types != before.types) fuzz::Machine::Fail("a value changed its type", "");
  static const std::set<std::string> kOwn = {"path", "c816_path", "gcc_exec_prefix", "c816_root", "c816_gcclib",
                                             "c816_clib"};
  for (const auto& [name, value] : after.strings)
    if (!kOwn.count(name) && (!before.strings.count(name) || before.strings.at(name) != value))
      fuzz::Machine::Fail("changed a variable that is not the tool chain's:", name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [batch, rest] = fuzz::SplitAtZero(data, size);
  auto [specs2, rest2] = fuzz::SplitAtZero(reinterpret_cast<const std::uint8_t*>(rest.data()), rest.size());
  auto [oldPath, oldC816] = fuzz::SplitAtZero(reinterpret_cast<const std::uint8_t*>(rest2.data()), rest2.size());
  // A registry text holds no zero byte either.
  if (oldC816.find('\0') != std::string::npos) oldC816.resize(oldC816.find('\0'));

  fuzz::Machine m;
  m.p.files.put("C:\\autoexec.bat", batch);
  m.p.files.put(kGccLib + "\\specs-2.txt", specs2);
  m.p.registry.setString(kEnvironment, "Path", oldPath);
  m.p.registry.setString(kEnvironment, "C816_PATH", oldC816);
  m.p.registry.setString(kEnvironment, "windir", "C:\\WINDOWS");
  const fake::FakeRegistry::Key before = m.p.registry.keys.at(fake::Fold(kEnvironment));

  // The batch file, its backup and the new one written beside it under a
  // free name (autoexec.tmp, autoexec1.tmp ...); the specs file, its
  // scratch file, and the uninstall log that names it first.
  const std::set<std::string> mayChange = {"c:\\autoexec.bat", "c:\\autoexec.bak", "c:\\lumo\\uninst.ins",
                                           fake::Fold(kGccLib + "\\specs"),
                                           fake::Fold(kGccLib + "\\" + core::kStagingFileName)};
  auto batchScratch = [](const std::string& folded) {
    return folded.rfind("c:\\autoexec", 0) == 0 && folded.size() >= 4 &&
           folded.compare(folded.size() - 4, 4, ".tmp") == 0 && folded.find('\\', 3) == std::string::npos;
  };
  m.p.files.onPathOp = [&](fake::FakeFiles::PathOp, const std::string& folded) {
    if (!mayChange.count(folded) && !batchScratch(folded))
      fuzz::Machine::Fail("changed a path it has no business with:", folded);
  };
  registration::RewriteSpecsFile(kRoot);
  registration::RewriteAutoexec(kRoot);
  registration::SetNtEnvironment(kRoot);
  m.p.files.onPathOp = nullptr;

  if (m.p.files.openCount() != 0 || m.p.registry.openHandles() != 0) fuzz::Machine::Fail("left a handle open", "");
  CheckBatchFile(m, batch);
  CheckSpecs(m, specs2);
  CheckEnvironment(m, oldPath, before);
  return 0;
}
