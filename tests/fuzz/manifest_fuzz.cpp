// mkcomponent's manifest reader: the input is a manifest, beside a few host
// files it may name. Whatever the manifest says, the tool must not crash,
// and must leave either the checked pair <name>.INS/.DAT or nothing at all
// in its output directory, and nothing anywhere else.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "component_writer.h"

namespace fs = std::filesystem;

namespace {

fs::path WorkDir() {
  fs::path dir = fs::temp_directory_path() / ("manifest-fuzz-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "sub");
  auto put = [&](const fs::path& p, const std::string& content) {
    std::ofstream(dir / p, std::ios::binary) << content;
  };
  put("a.txt", "hello");
  put("sub/b.dll", std::string("MZ\0\0binary", 10));
  put("big.bin", std::string(10000, 'x'));
  put("empty", "");
  return dir;
}

std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::recursive_directory_iterator(dir))
    names.insert(fs::relative(e.path(), dir).generic_string());
  return names;
}

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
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
  fs::remove_all(dir / "out");
  if (Listing(dir) != before) Fail("wrote beside the manifest");
  return 0;
}
