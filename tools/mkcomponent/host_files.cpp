/*
 * Implements the setup's file interface over the host's stdio streams, so a medium tool can open,
 * read, seek and remove scripts and data files the way the setup would. Each FileId is really a
 * pointer to a heap-allocated HostFile that pairs the stream with its text-mode flag. open
 * allocates that HostFile and close frees it, so each id that open returns must be closed exactly
 * once. Host errno values are turned into the Windows error codes the setup expects.
 */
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

// Casts a FileId back to the HostFile that open allocated; it is valid only for ids returned by
// open and not yet closed.
HostFile* F(plat::FileId f) { return reinterpret_cast<HostFile*>(f); }

// The code Windows gives for what the host's call just met.
std::uint32_t WindowsCode(int error) {
  // Any errno not listed below, including 0, is reported as a write fault.
  constexpr std::uint32_t kErrorInvalidHandle = 6, kErrorWriteFault = 29;
  switch (error) {
    case ENOENT: return plat::kErrorFileNotFound;
    case ENOTDIR: return plat::kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS: return plat::kErrorAccessDenied;
    case EBADF: return kErrorInvalidHandle;
    case ENOSPC: return plat::kErrorDiskFull;
    default: return kErrorWriteFault;
  }
}

}  // namespace

plat::FileId HostFiles::open(const std::string& path, const char* mode, std::uint32_t& code) {
  std::string stdioMode;
  bool text = false;
  // 't' is not a standard fopen flag, so it is only recorded to switch readLine into text
  // handling; 'b' is dropped as well, so "rt" and "rb" both reach fopen as "r".
  for (const char* c = mode; *c; ++c) {
    if (*c == 't') text = true;
    else if (*c != 'b') stdioMode += *c;
  }
  // errno is cleared first, so a failure that sets no errno falls to the write-fault default
  // instead of a stale code.
  errno = 0;
  std::FILE* stream = std::fopen(path.c_str(), stdioMode.c_str());
  code = stream ? 0 : WindowsCode(errno);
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

plat::Status HostFiles::write(plat::FileId f, const void* buf, std::size_t n) {
  if (!f) return plat::Status::Failure(WindowsCode(EBADF));
  errno = 0;
  if (std::fwrite(buf, 1, n, F(f)->stream) == n) return {};
  return plat::Status::Failure(WindowsCode(errno));
}

plat::Status HostFiles::flush(plat::FileId f) {
  if (!f) return plat::Status::Failure(WindowsCode(EBADF));
  errno = 0;
  if (std::fflush(F(f)->stream) == 0) return {};
  return plat::Status::Failure(WindowsCode(errno));
}

bool HostFiles::seek(plat::FileId f, long offset) {
  return f && offset >= 0 && std::fseek(F(f)->stream, offset, SEEK_SET) == 0;
}

bool HostFiles::readLine(plat::FileId f, char* buf, int size) {
  if (!f || size < 2) return false;
  std::FILE* s = F(f)->stream;
  bool text = F(f)->text;
  int n = 0;
  // At most size-1 bytes are stored, so the terminating zero always fits; a longer line comes back
  // in pieces over several calls.
  while (n < size - 1) {
    int c = std::getc(s);
    // In text mode a Ctrl-Z byte ends the file: the stream is moved to its end, so every later
    // call also meets end of file.
    if (c == EOF || (text && c == 0x1A)) {
      if (c == 0x1A) std::fseek(s, 0, SEEK_END);  // nothing after it is read
      break;
    }
    // CR LF becomes a single LF, so "AB\r\n" fills buf with "AB\n"; for a lone CR the next byte is
    // pushed back for the following read.
    if (text && c == '\r') {
      int next = std::getc(s);
      if (next == '\n') c = '\n';
      else if (next != EOF) std::ungetc(next, s);
    }
    buf[n++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  buf[n] = '\0';
  // Returns false only when no byte was read, so there is no empty line after a final LF.
  return n > 0;
}

// Any failure other than a missing file is reported as access denied, and the read-only argument
// is not consulted.
plat::Status HostFiles::removeFile(const std::string& path, plat::ReadOnlyFile) {
  if (std::remove(path.c_str()) == 0) return {};
  return plat::Status::Failure(errno == ENOENT ? plat::kErrorFileNotFound : plat::kErrorAccessDenied);
}

bool HostFiles::exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace mkcomponent
