#include "host_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace mkcomponent {

namespace {

// The stream and whether it was opened in text mode.
struct HostFile {
  std::FILE* stream;
  bool text;
};

HostFile* F(plat::FileId f) { return reinterpret_cast<HostFile*>(f); }

}  // namespace

plat::FileId HostFiles::open(const std::string& path, const char* mode) {
  std::string stdioMode;
  bool text = false;
  for (const char* c = mode; *c; ++c) {
    if (*c == 't') text = true;
    else if (*c != 'b') stdioMode += *c;
  }
  std::FILE* stream = std::fopen(path.c_str(), stdioMode.c_str());
  if (!stream) return 0;
  return reinterpret_cast<plat::FileId>(new HostFile{stream, text});
}

void HostFiles::close(plat::FileId f) {
  if (!f) return;
  std::fclose(F(f)->stream);
  delete F(f);
}

std::size_t HostFiles::read(plat::FileId f, void* buf, std::size_t n) {
  return f ? std::fread(buf, 1, n, F(f)->stream) : 0;
}

std::size_t HostFiles::write(plat::FileId f, const void* buf, std::size_t n) {
  return f ? std::fwrite(buf, 1, n, F(f)->stream) : 0;
}

bool HostFiles::flush(plat::FileId f) { return f && std::fflush(F(f)->stream) == 0; }

bool HostFiles::seek(plat::FileId f, long offset) {
  return f && offset >= 0 && std::fseek(F(f)->stream, offset, SEEK_SET) == 0;
}

bool HostFiles::readLine(plat::FileId f, char* buf, int size) {
  if (!f || size < 2) return false;
  std::FILE* s = F(f)->stream;
  bool text = F(f)->text;
  int n = 0;
  while (n < size - 1) {
    int c = std::getc(s);
    if (c == EOF || (text && c == 0x1A)) {
      if (c == 0x1A) std::fseek(s, 0, SEEK_END);  // nothing after it is read
      break;
    }
    if (text && c == '\r') {
      int next = std::getc(s);
      if (next == '\n') c = '\n';
      else if (next != EOF) std::ungetc(next, s);
    }
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = '\0';
  return n > 0;
}

plat::Status HostFiles::removeFile(const std::string& path, plat::ReadOnlyFile) {
  if (std::remove(path.c_str()) == 0) return {};
  return plat::Status::Failure(errno == ENOENT ? plat::kErrorFileNotFound : plat::kErrorAccessDenied);
}

bool HostFiles::exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace mkcomponent
