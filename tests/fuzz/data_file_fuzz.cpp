// Data-file extraction: the input is a script (up to the first zero byte)
// and the data file it copies from (the rest), so offsets, lengths, stored
// names, truncated and oversized entries all meet the extraction rules.
#include "engine/component_installer.h"
#include "fuzz_machine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto [script, dat] = fuzz::SplitAtZero(data, size);
  fuzz::Machine m;
  m.p.files.put("D:\\English\\fuzz.INS", script);
  m.p.files.put("D:\\English\\fuzz.DAT", dat);
  m.Watch();
  int result = engine::InstallComponent(m.session, "fuzz");
  if (result != 0 && result != 1) fuzz::Machine::Fail("InstallComponent gave", std::to_string(result));
  m.Check();
  return 0;
}
