#include <windows.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/win32/staged_file_ahead.h"
#include "platform/win32/win32_platform.h"

namespace plat::win32 {

namespace {

FILE* F(FileId f) { return reinterpret_cast<FILE*>(f); }

// The failure the system reports for the call that just failed; read
// before any other call can change it.
Status LastError() { return Status::Failure(GetLastError()); }

// Windows 95 and 98 have no delayed delete: their boot deletes the files
// named "NUL=<short path>" in the [rename] section of WININIT.INI. The
// section may hold several such lines, so the line is added by hand (the
// profile functions would replace another program's entry).
Status AddWininitDeletion(const std::string& path) {
  char shortName[MAX_PATH] = {};
  DWORD n = GetShortPathNameA(path.c_str(), shortName, sizeof shortName);
  if (n == 0) return Status::Failure(GetLastError());
  if (n >= sizeof shortName) return Status::Failure(ERROR_FILENAME_EXCED_RANGE);
  char windows[MAX_PATH] = {};
  UINT w = GetWindowsDirectoryA(windows, sizeof windows);
  if (w == 0) return Status::Failure(GetLastError());
  if (w >= sizeof windows) return Status::Failure(ERROR_FILENAME_EXCED_RANGE);
  std::string ini = std::string(windows) + (windows[w - 1] == '\\' ? "" : "\\") + "WININIT.INI";
  std::string text;
  if (FILE* in = std::fopen(ini.c_str(), "rb")) {
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, in)) > 0;) text.append(buf, got);
    std::fclose(in);
  }
  std::string entry = std::string("NUL=") + shortName + "\r\n";
  std::size_t at = std::string::npos;
  for (std::size_t i = 0; i + 8 <= text.size(); ++i) {
    if ((i == 0 || text[i - 1] == '\n') && lstrcmpiA(text.substr(i, 8).c_str(), "[rename]") == 0) {
      at = text.find('\n', i);
      at = at == std::string::npos ? text.size() : at + 1;
      break;
    }
  }
  if (at == std::string::npos) {
    if (!text.empty() && text.back() != '\n') text += "\r\n";
    text += "[rename]\r\n" + entry;
  } else {
    if (at == text.size() && !text.empty() && text.back() != '\n') entry = "\r\n" + entry;
    text.insert(at, entry);
  }
  // The C library opens and writes through the system, which leaves its
  // code of a failure.
  FILE* out = std::fopen(ini.c_str(), "wb");
  if (!out) return Status::Failure(GetLastError());
  bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  ok = std::fclose(out) == 0 && ok;
  return ok ? Status() : Status::Failure(GetLastError());
}

constexpr std::size_t kBinaryBuffer = 64 * 1024;

// A staged file: its handle (with the right to rename it) and what is held
// back for the next write.
struct StagedFile {
  HANDLE handle;
  std::string pending;
};

// A write the system takes only in part (Wine does so on a disk that fills
// up) is followed by one for the rest, which gives the code of the failure.
Status WriteAll(HANDLE h, const char* data, std::size_t n) {
  while (n > 0) {
    DWORD written = 0;
    if (!WriteFile(h, data, static_cast<DWORD>(n), &written, nullptr)) return LastError();
    if (written == 0) return Status::Failure(ERROR_DISK_FULL);
    data += written;
    n -= written;
  }
  return {};
}

// The code of a C library write to a file that just failed: the system's,
// when the library's own call into it failed. A write the system took only
// in part names no failure (Wine writes what fits on a disk that fills up,
// where Windows fails the whole write with 112): on a file that is the disk
// running out, as the write of the rest would have said. A stream not open
// for writing fails in the library alone, as WriteFile fails on a handle
// that may not write.
Status CrtWriteFailure() {
  DWORD code = GetLastError();
  if (code != ERROR_SUCCESS) return Status::Failure(code);
  return Status::Failure(errno == EBADF ? ERROR_ACCESS_DENIED : ERROR_DISK_FULL);
}

// SetFileInformationByHandle(FileRenameInfo) renames a file through the
// handle that wrote it, without opening it again; Windows before Vista has
// no such call, so it is looked up and MoveFile stands in.
using SetFileInfoFn = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);
using GetFileInfoFn = BOOL(WINAPI*)(HANDLE, int, LPVOID, DWORD);
using FinalPathFn = DWORD(WINAPI*)(HANDLE, LPSTR, DWORD, DWORD);
constexpr DWORD kReparsePointAttribute = 0x400;  // FILE_ATTRIBUTE_REPARSE_POINT
constexpr int kFileRenameInfo = 3;
struct RenameInfo {
  DWORD replaceIfExists;  // a BOOLEAN in a union with a DWORD of flags
  HANDLE rootDirectory;
  DWORD fileNameLength;   // bytes
  WCHAR fileName[MAX_PATH + 8];
};

constexpr int kFileBasicInfo = 0;
constexpr int kFileDispositionInfo = 4;
struct BasicInfo {
  LARGE_INTEGER creationTime, lastAccessTime, lastWriteTime, changeTime;  // 0: unchanged
  DWORD fileAttributes;
};
struct DispositionInfo {
  BOOLEAN deleteFile;
};

FinalPathFn FinalPathOf() {
  static FinalPathFn fn = reinterpret_cast<FinalPathFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFinalPathNameByHandleA")));
  return fn;
}

// The path of an open file with every link followed, without the "\\?\"
// (or "\\?\UNC\") prefix the system puts before it.
bool FinalPathByHandle(HANDLE h, std::string& out) {
  out.clear();
  FinalPathFn finalPathOf = FinalPathOf();
  if (!finalPathOf) return false;
  char buf[1024] = {};
  DWORD n = finalPathOf(h, buf, sizeof buf, 0);
  if (n == 0 || n >= sizeof buf) return false;
  std::string s(buf, n);
  if (s.rfind("\\\\?\\UNC\\", 0) == 0) {
    out = "\\\\" + s.substr(8);
  } else if (s.rfind("\\\\?\\", 0) == 0) {
    out = s.substr(4);
  } else {
    out = s;
  }
  return true;
}

SetFileInfoFn SetFileInfo() {
  static SetFileInfoFn fn = reinterpret_cast<SetFileInfoFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "SetFileInformationByHandle")));
  return fn;
}

// GetFileInformationByHandleEx (Windows Vista, as the setter): the basic
// information is the attributes alone, where GetFileInformationByHandle
// also asks for the volume's serial number, which Wine fetches from its
// mount manager with six more round trips to its server.
GetFileInfoFn GetFileInfo() {
  static GetFileInfoFn fn = reinterpret_cast<GetFileInfoFn>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetFileInformationByHandleEx")));
  return fn;
}

// The attributes of an open file.
bool AttributesByHandle(HANDLE h, DWORD& attributes) {
  if (GetFileInfoFn get = GetFileInfo()) {
    BasicInfo basic = {};
    if (!get(h, kFileBasicInfo, &basic, sizeof basic)) return false;
    attributes = basic.fileAttributes;
    return true;
  }
  BY_HANDLE_FILE_INFORMATION about = {};
  if (!GetFileInformationByHandle(h, &about)) return false;
  attributes = about.dwFileAttributes;
  return true;
}

bool RenameByHandle(HANDLE h, const std::string& finalPath) {
  SetFileInfoFn set = SetFileInfo();
  // Only a drive path becomes an NT path by its prefix alone.
  if (!set || finalPath.size() < 3 || finalPath[1] != ':' || finalPath[2] != '\\') return false;
  RenameInfo info = {};
  std::string nt = std::string("\\?" "?\\") + finalPath;  // \\??\\ (no trigraph)
  int chars = MultiByteToWideChar(CP_ACP, 0, nt.c_str(), static_cast<int>(nt.size()), info.fileName,
                                  MAX_PATH + 7);
  if (chars <= 0) return false;
  info.fileNameLength = static_cast<DWORD>(chars) * sizeof(WCHAR);
  return set(h, kFileRenameInfo, &info, sizeof info) != 0;
}

// A kept-open log: its handle and whether line feeds become CR LF.
struct LogFile {
  HANDLE handle;
  bool text;
};

class Win32Files final : public FileApi {
 public:
  using FileApi::open;
  using FileApi::openLog;
  FileId open(const std::string& path, const char* mode, std::uint32_t& code) override {
    ahead_.Settle();
    SetLastError(ERROR_SUCCESS);
    FILE* f = std::fopen(path.c_str(), mode);
    // The library's own refusals (a mode it does not know) leave no code.
    DWORD failure = f ? ERROR_SUCCESS : GetLastError();
    code = f ? 0 : failure != ERROR_SUCCESS ? failure : ERROR_OPEN_FAILED;
    // Data files and extracted entries go in large pieces: each read or
    // write of the C library's buffer is a call into the system.
    if (f && std::strchr(mode, 'b')) std::setvbuf(f, nullptr, _IOFBF, kBinaryBuffer);
    return reinterpret_cast<FileId>(f);
  }
  void close(FileId f) override {
    if (f) std::fclose(F(f));
  }
  std::size_t read(FileId f, void* buf, std::size_t n) override {
    return std::fread(buf, 1, n, F(f));
  }
  Status write(FileId f, const void* buf, std::size_t n) override {
    SetLastError(ERROR_SUCCESS);
    errno = 0;
    if (std::fwrite(buf, 1, n, F(f)) == n) return {};
    return CrtWriteFailure();
  }
  Status flush(FileId f) override {
    SetLastError(ERROR_SUCCESS);
    errno = 0;
    if (std::fflush(F(f)) == 0) return {};
    return CrtWriteFailure();
  }
  bool seek(FileId f, long offset) override { return std::fseek(F(f), offset, SEEK_SET) == 0; }
  bool readLine(FileId f, char* buf, int size) override {
    return std::fgets(buf, size, F(f)) != nullptr;
  }
  Status createNew(const std::string& path) override {
    ahead_.Settle();
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError();
    CloseHandle(h);
    return {};
  }
  bool exists(const std::string& path) override {
    ahead_.Settle();
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
  }
  Status createDirectory(const std::string& path) override {
    ahead_.Settle();
    if (CreateDirectoryA(path.c_str(), nullptr)) return {};
    return LastError();
  }
  Status createOpenDirectory(const std::string& path) override {
    ahead_.Settle();
    // A null DACL (not an empty one) grants everyone full access.
    SECURITY_DESCRIPTOR sd;
    if (!InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&sd, TRUE, nullptr, FALSE))
      return LastError();
    SECURITY_ATTRIBUTES sa = {sizeof sa, &sd, TRUE};
    if (CreateDirectoryA(path.c_str(), &sa)) return {};
    return LastError();
  }
  Status copy(const std::string& from, const std::string& to, bool overwrite) override {
    ahead_.Settle();
    if (CopyFileA(from.c_str(), to.c_str(), overwrite ? FALSE : TRUE)) return {};
    return LastError();
  }
  Status rename(const std::string& from, const std::string& to) override {
    ahead_.Settle();
    if (MoveFileA(from.c_str(), to.c_str())) return {};
    return LastError();
  }
  Status clearReadOnly(const std::string& path) override {
    ahead_.Settle();
    DWORD a = GetFileAttributesA(path.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return LastError();
    // Setting attributes opens the file; reading them does not.
    if (!(a & FILE_ATTRIBUTE_READONLY)) return {};
    if (SetFileAttributesA(path.c_str(), a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) return {};
    return LastError();
  }
  bool shortPath(const std::string& path, std::string& out) override {
    ahead_.Settle();
    char buf[MAX_PATH] = {};
    DWORD n = GetShortPathNameA(path.c_str(), buf, sizeof buf);
    if (n == 0 || n >= sizeof buf) return false;
    out.assign(buf, n);
    return true;
  }
  Status removeFile(const std::string& path, ReadOnlyFile readOnlyFile) override {
    ahead_.Settle();
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
    // What DeleteFile answers for a directory.
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return Status::Failure(ERROR_ACCESS_DENIED);
    bool readOnly = readOnlyFile == ReadOnlyFile::Remove && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    if (readOnly) SetFileAttributesA(path.c_str(), attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
    if (DeleteFileA(path.c_str())) return {};
    Status failed = LastError();
    if (readOnly) SetFileAttributesA(path.c_str(), attributes);
    return failed;
  }
  Status removeDirectory(const std::string& path) override {
    ahead_.Settle();
    if (RemoveDirectoryA(path.c_str())) return {};
    return LastError();
  }
  bool isReparsePoint(const std::string& path) override {
    ahead_.Settle();
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & kReparsePointAttribute) != 0;
  }
  bool finalPath(const std::string& path, std::string& out) override {
    ahead_.Settle();
    out.clear();
    if (!FinalPathOf()) return false;  // before Windows Vista
    // No access asked: the handle only names the file, opens a folder too,
    // and is refused by no sharing mode.
    HANDLE h = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    bool ok = FinalPathByHandle(h, out);
    CloseHandle(h);
    return ok;
  }
  Status removeFileAt(const std::string& path, const std::function<bool(const std::string&)>& placeOk,
                      bool& refused) override {
    ahead_.Settle();
    refused = false;
    SetFileInfoFn set = SetFileInfo();
    if (!FinalPathOf() || !set) return removeFile(path, ReadOnlyFile::Remove);  // before Windows Vista: no final paths
    // One handle for the look and the deletion: what it names cannot be
    // swapped for a link between the two. The read-only mark is cleared
    // through it too, only once the place is known.
    HANDLE h = CreateFileA(path.c_str(), DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE) return LastError();
    DWORD attributes = 0;
    std::string real;
    if (!AttributesByHandle(h, attributes) || !FinalPathByHandle(h, real)) {
      Status failed = LastError();
      CloseHandle(h);
      return failed;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
      CloseHandle(h);
      return Status::Failure(ERROR_ACCESS_DENIED);
    }
    if (!placeOk(real)) {
      CloseHandle(h);
      refused = true;
      return Status::Failure(ERROR_ACCESS_DENIED);
    }
    bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    BasicInfo basic = {};
    if (readOnly) {
      basic.fileAttributes = attributes & ~DWORD{FILE_ATTRIBUTE_READONLY};
      if (basic.fileAttributes == 0) basic.fileAttributes = FILE_ATTRIBUTE_NORMAL;
      set(h, kFileBasicInfo, &basic, sizeof basic);
    }
    DispositionInfo dispose = {TRUE};
    if (!set(h, kFileDispositionInfo, &dispose, sizeof dispose)) {
      Status failed = LastError();
      if (readOnly) {
        basic.fileAttributes = attributes;
        set(h, kFileBasicInfo, &basic, sizeof basic);
      }
      CloseHandle(h);
      return failed;
    }
    CloseHandle(h);
    return {};
  }
  FileId openStaged(const std::string& path, std::uint32_t& code) override {
    code = 0;
    HANDLE h = ahead_.Take(path);
    if (h == INVALID_HANDLE_VALUE)
      h = CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      code = GetLastError();
      return 0;
    }
    StagedFile* f = new StagedFile{h, {}};
    f->pending.reserve(kBinaryBuffer);
    return reinterpret_cast<FileId>(f);
  }
  Status writeStaged(FileId id, const void* buf, std::size_t n) override {
    StagedFile* f = reinterpret_cast<StagedFile*>(id);
    f->pending.append(static_cast<const char*>(buf), n);
    if (f->pending.size() < kBinaryBuffer) return {};
    return flushStaged(id);
  }
  Status flushStaged(FileId id) override {
    StagedFile* f = reinterpret_cast<StagedFile*>(id);
    Status written = WriteAll(f->handle, f->pending.data(), f->pending.size());
    f->pending.clear();
    return written;
  }
  Status commitStaged(FileId id, const std::string& path, const std::string& finalPath) override {
    StagedFile* f = reinterpret_cast<StagedFile*>(id);
    HANDLE h = f->handle;
    delete f;
    if (RenameByHandle(h, finalPath)) {
      ahead_.Prepare(h, path);
      return {};
    }
    CloseHandle(h);
    // MoveFile keeps its meaning: a file of that name is never replaced.
    if (GetFileAttributesA(finalPath.c_str()) != INVALID_FILE_ATTRIBUTES)
      return Status::Failure(ERROR_ALREADY_EXISTS);
    if (!MoveFileA(path.c_str(), finalPath.c_str())) return LastError();
    ahead_.Prepare(nullptr, path);
    return {};
  }
  void discardStaged(FileId id, const std::string& path) override {
    StagedFile* f = reinterpret_cast<StagedFile*>(id);
    CloseHandle(f->handle);
    delete f;
    DeleteFileA(path.c_str());
  }
  bool listDirectory(const std::string& dir, std::vector<std::string>& names) override {
    ahead_.Settle();
    std::string pattern = dir;
    if (pattern.empty() || pattern.back() != '\\') pattern += '\\';
    pattern += '*';
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(pattern.c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return false;
    do {
      // A folder's own entries for itself and its parent are not its content.
      if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0)
        names.emplace_back(found.cFileName);
    } while (FindNextFileA(h, &found));
    FindClose(h);
    return true;
  }
  FileId openLog(const std::string& path, bool truncate, bool text, std::uint32_t& code) override {
    ahead_.Settle();
    code = 0;
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           truncate ? CREATE_ALWAYS : OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
      code = GetLastError();
      return 0;
    }
    if (!truncate && SetFilePointer(h, 0, nullptr, FILE_END) == INVALID_SET_FILE_POINTER &&
        (code = GetLastError()) != NO_ERROR) {
      CloseHandle(h);
      return 0;
    }
    LogFile* log = new LogFile{h, text};
    return reinterpret_cast<FileId>(log);
  }
  Status appendLog(FileId f, std::string_view bytes) override {
    LogFile* log = reinterpret_cast<LogFile*>(f);
    if (!log) return Status::Failure(ERROR_INVALID_HANDLE);
    std::string crlf;
    if (log->text) {
      crlf.reserve(bytes.size() + 8);
      for (char c : bytes) {
        if (c == '\n') crlf += '\r';
        crlf += c;
      }
      bytes = crlf;
    }
    // Writes from this process's only handle on the file: the position
    // stays at the end.
    return WriteAll(log->handle, bytes.data(), bytes.size());
  }
  void closeLog(FileId f) override {
    LogFile* log = reinterpret_cast<LogFile*>(f);
    if (!log) return;
    CloseHandle(log->handle);
    delete log;
  }
  Status removeAtRestart(const std::string& path) override {
    ahead_.Settle();
    if (!IsNtVersion(GetVersion())) return AddWininitDeletion(path);
    if (MoveFileExA(path.c_str(), nullptr, MOVEFILE_DELAY_UNTIL_REBOOT)) return {};
    return LastError();
  }
 private:
  StagedFileAhead ahead_;
};

}  // namespace

FileApi& Files() {
  static Win32Files f;
  return f;
}

}  // namespace plat::win32
