// expand_probe.exe: a test-only Windows program (never on a product medium)
// that expands every file of a folder twice, once by the version library
// and once by the setup's own expander, so a test can compare the two:
//
//   expand_probe <source folder> <library folder> <own folder> <report file>
//
// For each file of the source folder, VerInstallFileA installs it under
// its own name into <library folder> (a new file there: the library can
// only expand and place it), and the setup's expander writes what it makes
// of it into <own folder> when it takes it as whole. The report has one
// line a file, "<name> <library result in hex> <own outcome>", with the
// outcome "expanded", "plain" (no signature: the setup copies it as it is)
// or "corrupt" (the setup leaves it to the library), and "done" last.
// Exit code 0 when every file was looked at.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/compressed_file.h"

namespace {

std::string Slash(std::string dir) {
  if (!dir.empty() && dir.back() != '\\') dir += '\\';
  return dir;
}

bool ReadAll(const std::string& path, std::string& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  out.clear();
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
  std::fclose(f);
  return true;
}

bool WriteAll(const std::string& path, const std::string& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) return 1;
  std::string source = Slash(argv[1]), library = Slash(argv[2]), own = Slash(argv[3]);
  FILE* report = std::fopen(argv[4], "wb");
  if (!report) return 1;

  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((source + "*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }

  int code = 0;
  for (const std::string& name : names) {
    std::string src = source, lib = library, cur, n = name;
    char tmp[MAX_PATH] = {};
    UINT tmpLen = sizeof tmp;
    DWORD r = VerInstallFileA(0, n.data(), n.data(), src.data(), lib.data(), cur.data(), tmp, &tmpLen);

    std::string content, expanded;
    const char* outcome = "unreadable";
    if (ReadAll(source + name, content)) {
      if (!core::HasCompressedSignature(content.data(), content.size())) {
        outcome = "plain";
      } else if (core::ExpandCompressed(content, expanded) == core::ExpandResult::Expanded) {
        outcome = WriteAll(own + name, expanded) ? "expanded" : "unwritten";
      } else {
        outcome = "corrupt";
      }
    }
    if (std::string(outcome) == "unreadable" || std::string(outcome) == "unwritten") code = 1;
    std::fprintf(report, "%s %lx %s\n", name.c_str(), static_cast<unsigned long>(r), outcome);
  }
  std::fprintf(report, "done\n");
  std::fclose(report);
  return code;
}
