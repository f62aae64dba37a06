// A compressed entry (the input, as a data file holds it) expanded by the
// setup: the expander, fed whole and in pieces, must agree with itself and
// with a model of the platform's library wherever it takes the entry as
// whole, and never hand on more than the header promised; then the engine
// installs it as a new file, which must end with the library's bytes under
// its name and no scratch file left, whichever way the engine took.
#include <string>

#include "core/compressed_file.h"
#include "engine/component_installer.h"
#include "fuzz_machine.h"

namespace {

struct Collect final : core::ExpandedSink {
  std::string data;
  bool Write(const char* d, std::size_t n) override {
    data.append(d, n);
    return true;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string entry(reinterpret_cast<const char*>(data), size);

  std::string whole;
  core::ExpandResult r = core::ExpandCompressed(entry, whole);
  Collect pieces;
  core::CompressedExpander x(pieces);
  std::size_t step = size ? 1 + data[size - 1] % 97 : 1;
  core::CompressedExpander::Status s = core::CompressedExpander::Status::Going;
  for (std::size_t at = 0; at < size && s == core::CompressedExpander::Status::Going; at += step)
    s = x.Feed(entry.data() + at, std::min(step, size - at));
  if (s == core::CompressedExpander::Status::Going) s = x.Finish();
  bool expanded = s == core::CompressedExpander::Status::Expanded;
  if (expanded != (r == core::ExpandResult::Expanded)) fuzz::Machine::Fail("pieces and whole disagree", "");
  if (expanded && pieces.data != whole) fuzz::Machine::Fail("pieces and whole expand differently", "");
  if (size >= core::kCompressedHeaderSize && pieces.data.size() > x.ExpectedLength())
    fuzz::Machine::Fail("more than the header promised", "");

  fuzz::Machine m;
  m.p.version.model = true;
  m.p.files.dirs.insert(fake::Fold("C:\\LUMO\\BIN"));
  std::string dat = std::string("PACKED.DL_", 10) + '\0' + entry;
  m.p.files.put("D:\\English\\fuzz.INS", "copy PACKED.DL_ BIN P0 L" + std::to_string(size) + "\r\n");
  m.p.files.put("D:\\English\\fuzz.DAT", dat);
  m.Seeded();
  if (engine::InstallComponent(m.session, "fuzz") != 1) fuzz::Machine::Fail("the entry was not installed", "");
  m.Check();
  m.p.files.onPathOp = nullptr;  // what follows is the test's own
  // The library's own expansion of the same entry, as a reference.
  m.p.files.put("C:\\REF\\SRC.DL_", entry);
  m.p.version.installFile(0, "SRC.DL_", "REF.DLL", "C:\\REF\\", "C:\\REF\\", "");
  if (!m.p.files.has("C:\\LUMO\\BIN\\PACKED.DLL") ||
      m.p.files.get("C:\\LUMO\\BIN\\PACKED.DLL") != m.p.files.get("C:\\REF\\REF.DLL"))
    fuzz::Machine::Fail("installed other bytes than the library's", "");
  if (expanded && whole != m.p.files.get("C:\\REF\\REF.DLL"))
    fuzz::Machine::Fail("a whole entry expanded otherwise than the library", "");
  for (const char* scratch : {"C:\\LUMO\\tempfile.tmp", "C:\\LUMO\\tempdest.des"})
    if (m.p.files.has(scratch)) fuzz::Machine::Fail("a scratch file stayed", scratch);
  return 0;
}
