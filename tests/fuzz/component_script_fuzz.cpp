// The component script reader and every verb, against the fake platform:
// the input is a component script run over a small valid data file.
#include "engine/component_installer.h"
#include "fuzz_machine.h"

namespace {

// Entries at P0 L5 ("A.TXT"), P11 L3 ("FOO.DL_"), P23 L4 ("LONGNA~1.HTM").
std::string DataFile() {
  std::string d;
  for (auto [name, content] : {std::pair<const char*, const char*>{"A.TXT", "hello"},
                               {"FOO.DL_", "dll"},
                               {"LONGNA~1.HTM", "html"}}) {
    d += name;
    d += '\0';
    d += content;
  }
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Machine m;
  m.p.files.put("D:\\English\\fuzz.INS", std::string(reinterpret_cast<const char*>(data), size));
  m.p.files.put("D:\\English\\fuzz.DAT", DataFile());
  m.Watch();
  int result = engine::InstallComponent(m.session, "fuzz");
  if (result != 0 && result != 1) fuzz::Machine::Fail("InstallComponent gave", std::to_string(result));
  m.Check();
  return 0;
}
