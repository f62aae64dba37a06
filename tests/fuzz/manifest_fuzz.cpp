// mkcomponent's manifest reader: the input is a manifest, beside a few host
// files it may name. Whatever the manifest says, the tool must not crash,
// must leave either the checked pair <name>.INS/.DAT or nothing at all in
// its output directory, nothing anywhere else, and no scratch folder behind
// (its temporary folder is watched). A pair it made must be what the
// manifest plans, byte for byte, and read back as planned through the
// setup's own reader and extraction.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "component_writer.h"

namespace fs = std::filesystem;

namespace {

fs::path WorkDir() {
  fs::path dir = fs::path("/tmp") / ("manifest-fuzz-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  fs::create_directories(dir / "scratch");
  auto put = [&](const fs::path& p, const std::string& content) {
    std::ofstream(dir / p, std::ios::binary) << content;
  };
  put("a.txt", "hello");
  put("sub/b.dll", std::string("MZ\0\0binary", 10));
  put("big.bin", std::string(10000, 'x'));
  put("empty", "");
  // The tool's scratch folders go here, where they can be seen.
  setenv("TMPDIR", (dir / "scratch").c_str(), 1);
  return dir;
}

std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.insert(fs::relative(e.path(), dir).generic_string());
  return names;
}

std::string Content(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

[[noreturn]] void Fail(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "fuzz: %s %s\n", what, detail.c_str());
  std::abort();
}

// The pair as the manifest plans it, read back through the setup's rules.
void CheckMadePair(const fs::path& dir) {
  mkcomponent::Component plan;
  try {
    plan = mkcomponent::BuildComponent((dir / "manifest").string());
  } catch (const mkcomponent::Refusal& r) {
    Fail("made a pair from a manifest it refuses:", r.message);
  }
  fs::path script = dir / "out" / "fuzz.INS", data = dir / "out" / "fuzz.DAT";
  if (Content(script) != plan.script) Fail("the script is not the one planned");
  if (Content(data) != plan.data) Fail("the data file is not the one planned");
  try {
    mkcomponent::VerifyComponent(script.string(), data.string(), plan.lines);
  } catch (const mkcomponent::Refusal& r) {
    Fail("its pair does not read back:", r.message);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = WorkDir();
  static const std::set<std::string> before = [] {
    std::ofstream(dir / "manifest");
    return Listing(dir);
  }();
  fs::remove_all(dir / "out");
  fs::create_directories(dir / "out");
  std::ofstream(dir / "manifest", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

  std::string error;
  bool made = mkcomponent::MakeComponent((dir / "manifest").string(), (dir / "out").string(),
                                         "fuzz", error);

  std::set<std::string> out = Listing(dir / "out");
  if (made && out != std::set<std::string>{"fuzz.INS", "fuzz.DAT"}) Fail("made, but not the pair");
  if (!made && !out.empty()) Fail("refused, but left files behind");
  if (!made && error.empty()) Fail("refused without saying why");
  if (made) CheckMadePair(dir);
  if (!Listing(dir / "scratch").empty()) Fail("left a scratch folder behind");
  fs::remove_all(dir / "out");
  if (Listing(dir) != before) Fail("wrote beside the manifest");
  return 0;
}
