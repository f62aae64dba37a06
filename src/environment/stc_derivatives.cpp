// The STC (MRK) family from its built-in table, with its nested segment,
// register and interrupt-vector keys.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "core/setup_context.h"
#include "core/text_rules.h"
#include "environment/derivatives.h"
#include "environment/fixed_paths.h"

namespace environment {

namespace {

// A text field of the STC table: its characters up to the first zero.
std::string_view FieldText(const char* field, std::size_t size) {
  // Stops at the first zero byte within size, or takes all size bytes when there is none, so a
  // full field without a terminator is read without running past it.
  const void* zero = std::memchr(field, '\0', size);
  return std::string_view(field, zero ? static_cast<const char*>(zero) - field : size);
}

template <std::size_t N>
std::string_view FieldText(const char (&field)[N]) {
  // N is the array's declared size, so the whole fixed field is searched.
  return FieldText(field, N);
}

// DestDir + dir + the relative path, or empty when the field is.
template <std::size_t N>
std::string InstalledPath(const char (&field)[N], const char* dir) {
  std::string_view rel = FieldText(field);
  // dir carries its own separators, e.g. "\Inc\" before "reg.h"; an empty field writes an empty
  // value rather than a bare directory.
  return rel.empty() ? std::string() : PathText(core::Ctx().DestDir.view(), dir, rel);
}

std::string SegName(std::uint32_t i) { return core::Format("seg%u", i); }

template <std::size_t N>
void WriteSegments(const WriteKey& key, const StcSegment (&segs)[N], std::uint32_t count) {
  // Writes at most N segments even when count is larger, e.g. a count of 7 with a four-slot array
  // gives seg0 to seg3, while the count value written by the caller still says 7.
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(count, N); ++i) {
    WriteKey seg = key.Create(SegName(i));
    // If the subkey could not be created, seg is empty and these writes do nothing.
    seg.Dword("Address", segs[i].address);
    seg.Dword("Size", segs[i].size);
  }
}

void WriteStc(const WriteKey& key, const StcDerivative& d) {
  key.Text("Name", FieldText(d.Name));
  key.Text("Family", FieldText(d.Family));
  key.Text("IncFile", InstalledPath(d.IncFile, "\\Inc\\"));
  key.Text("IndirectIncFile", InstalledPath(d.IndirectIncFile, "\\Inc\\"));
  key.Text("ROMLibFile", InstalledPath(d.ROMLibFile, "\\Inc\\"));
  key.Text("DescFile", InstalledPath(d.DescFile, "\\Bin\\"));
  const std::pair<const char*, std::uint32_t> numbers[] = {
      {"Code", d.Code},           {"CodeSize", d.CodeSize},     {"CodeStart", d.CodeStart},
      {"DataStart", d.DataStart}, {"IDataStart", d.IDataStart}, {"BitStart", d.BitStart},
      {"RAMSize", d.RAMSize}};
  for (const auto& [name, value] : numbers) key.Dword(name, value);

  WriteKey ram = key.Create("RamSegs");
  ram.Dword("NbSegRAM", d.ramSegmentCount);
  WriteSegments(ram, d.ramSegments, d.ramSegmentCount);

  key.Dword("ROM1_EROM0", d.ROM1_EROM0);
  key.Dword("EEPROMSIZE", d.EEPROMSIZE);

  WriteKey regs = key.Create("IndRegs");
  regs.Dword("NbIndRegs", d.indirectCount);
  // Up to four registers, reg0 to reg3, each with its own nested segment list and count.
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(d.indirectCount, 4); ++i) {
    const StcIndirectRegister& r = d.indirect[i];
    WriteKey reg = regs.Create(core::Format("reg%u", i));
    reg.Text("IRegViewName", FieldText(r.viewName));
    reg.Dword("IRegAddr", r.address);
    reg.Dword("IRegData", r.data);
    WriteKey segs = reg.Create("IRegSegs");
    segs.Dword("NbSegIReg", r.segmentCount);
    WriteSegments(segs, r.segments, r.segmentCount);
  }

  WriteKey ints = key.Create("InterruptSegs");
  ints.Dword("NbIntVect", d.vectorCount);
  // Up to ten vectors, seg0 to seg9 below InterruptSegs; the names repeat those in RamSegs but sit
  // under a different key.
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(d.vectorCount, 10); ++i) {
    WriteKey seg = ints.Create(SegName(i));
    // The environment reads the whole zero-padded name field.
    seg.Bytes("Name", plat::kRegSz, std::string(d.vectors[i].name, sizeof d.vectors[i].name));
    seg.Dword("Address", d.vectors[i].address);
  }

  key.Text("Hidden", "No");
  // The remaining values are the same for every STC entry.
  key.Text("DllName", PathText(core::Ctx().DestDir.view(), "\\Bin\\dv93sst2.dll"));
  key.Text("TargetName", "Starc");
  key.Text("MicroRef", "");
  key.Text("FirmSys", "");
}

}  // namespace

void RegisterStcDerivatives() {
  WriteKey key = WriteKey::Create(plat::kLocalMachine, LumoSubkey("STCDerivatives"));
  if (!key) return;
  for (const StcDerivative& d : kStcDerivatives) {
    // The subkey is named after the Name field up to its first zero; a failed create skips only
    // that entry.
    WriteKey sub = key.Create(FieldText(d.Name));
    if (sub) WriteStc(sub, d);
  }
}

}  // namespace environment
