// The one narrow layer between the setup's logic and the operating system.
//
// Every subsystem reaches Windows only through these interfaces. The product
// links the Win32 implementation (src/platform/win32); native unit tests link
// an in-memory fake (src/platform/fake) that can also inject faults.
//
// Texts are in the Windows ANSI code page, passed as std::string. Sizes given
// to read calls are the caller's buffer sizes in bytes (terminator included),
// so the fixed limits of the product's buffers are kept by every backend.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

using WindowId = std::uintptr_t;  // an opaque window handle; 0 = none
constexpr WindowId kNoWindow = 0;

// The system's error codes the program tells apart, as Windows numbers them.
enum : std::uint32_t {
  kErrorFileNotFound = 2,
  kErrorPathNotFound = 3,
  kErrorAccessDenied = 5,
  kErrorSharingViolation = 32,
  kErrorLockViolation = 33,
  kErrorHandleDiskFull = 39,
  kErrorFileExists = 80,
  kErrorDiskFull = 112,
  kErrorDirNotEmpty = 145,
  kErrorAlreadyExists = 183,
};

// What a call that can fail returned: success, or a failure with the code
// the system gave for it at that moment (0 when it gave none). True on
// success, so a caller that only needs to know whether it worked reads it
// as it read a bool.
class Status {
 public:
  Status() = default;  // success
  static Status Failure(std::uint32_t code) {
    Status s;
    s.ok_ = false;
    s.code_ = code;
    return s;
  }
  static Status Of(bool ok, std::uint32_t code) { return ok ? Status() : Failure(code); }
  explicit operator bool() const { return ok_; }
  // The system's error code of a failure; 0 on success.
  std::uint32_t code() const { return code_; }

 private:
  bool ok_ = true;
  std::uint32_t code_ = 0;
};

// ---- System facts ----------------------------------------------------------
// Windows NT, from what version() reports: the high bit is set on Windows
// 95 and 98 (and Win32s) only.
inline bool IsNtVersion(std::uint32_t version) { return (version & 0x80000000u) == 0; }

// Milliseconds between two updates of a window on the screen during a long
// operation: often enough to look alive, seldom enough to cost nothing.
inline constexpr std::uint32_t kScreenUpdateMs = 40;

class SystemApi {
 public:
  virtual ~SystemApi() = default;
  virtual std::string modulePath() = 0;  // full path of the running program
  virtual std::uint16_t systemDefaultLangId() = 0;
  virtual std::uint32_t version() = 0;  // as GetVersion() reports it
  // A clock in milliseconds (GetTickCount), for spacing screen updates.
  virtual std::uint32_t milliseconds() = 0;
  virtual std::string windowsDirectory() = 0;
  virtual std::string systemDirectory() = 0;
  // Makes `drive` (a letter) the current drive, at the directory the process
  // environment remembers for it, or its root.
  virtual bool setCurrentDrive(char drive) = 0;
  virtual void setFailCriticalErrors() = 0;
  // Looks for `name` along the search path; fills `found` when it is there.
  virtual bool searchPath(const std::string& name, std::string& found) = 0;
  // The system's message for an error code (FormatMessage), as it gives it.
  virtual std::string systemErrorText(std::uint32_t code) = 0;
  // Free bytes of the drive whose root is given ("C:\"), or of the current
  // drive for an empty root: clusters x sectors per cluster x bytes per sector.
  virtual bool freeDiskBytes(const std::string& root, std::uint64_t& bytes) = 0;
  // Text of string resource `id`; empty when there is none.
  virtual std::string loadString(unsigned id) = 0;
  // The directory for temporary files (GetTempPath); empty when unknown.
  virtual std::string tempDirectory() = 0;
  // The full, absolute form of `path` against the current directory.
  virtual bool fullPathName(const std::string& path, std::string& out) = 0;
  virtual bool setCurrentDirectory(const std::string& path) = 0;
  // Tells running programs that the system environment changed.
  virtual void broadcastEnvironmentChange() = 0;
  // Starts the program at `path` without arguments and does not wait for it
  // (as LoadModule starts a program). False when it could not be started.
  virtual bool startProgram(const std::string& path) = 0;
};

// ---- Private profiles (INI files) ------------------------------------------
class ProfileApi {
 public:
  virtual ~ProfileApi() = default;
  // GetPrivateProfileString: at most size - 1 characters of the value, or of
  // `def` when the key is missing.
  virtual std::string read(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& def,
                           std::size_t size) = 0;
  // WritePrivateProfileString; a null value deletes the key.
  virtual Status write(const std::string& file, const std::string& section,
                       const std::string& key, const char* value) = 0;
};

// ---- Registry ----------------------------------------------------------------
using RegKey = std::uintptr_t;  // 0 = failure / none
constexpr RegKey kClassesRoot = 0x80000000u;
constexpr RegKey kCurrentUser = 0x80000001u;
constexpr RegKey kLocalMachine = 0x80000002u;
// Value types of counts and raw data, as Windows numbers them.
enum : std::uint32_t { kRegBinary = 3, kRegDword = 4 };

enum class RegAccess { Query, All };

// Registry value types of the text values the setup rewrites in place.
enum : std::uint32_t { kRegSz = 1, kRegExpandSz = 2 };
// The outcome of reading a text value into a buffer of a given size:
// Missing only when there is no value of that name; Unreadable when there
// is one that is no text, or it could not be read.
enum class RegRead { Ok, MoreData, Missing, Unreadable };
// What deleting a key does with the keys below it: KeyOnly is RegDeleteKey
// as Windows NT has it (a key that still has subkeys is refused, so a reset
// cannot take away keys it does not name); WithSubkeys takes the whole tree.
enum class KeyTree { KeyOnly, WithSubkeys };

class RegistryApi {
 public:
  virtual ~RegistryApi() = default;
  // 0 when the key cannot be opened, `code` then the system's code for it.
  virtual RegKey open(RegKey parent, const std::string& path, RegAccess access, std::uint32_t& code) = 0;
  // For a caller to whom a key that cannot be opened is simply not there.
  RegKey open(RegKey parent, const std::string& path, RegAccess access) {
    std::uint32_t code = 0;
    return open(parent, path, access, code);
  }
  // Creates or opens with full access. With `nullDacl` the key gets a
  // security descriptor whose DACL is null (inheritable), so every user may
  // change it later; 0 when the key or that descriptor cannot be made,
  // `code` then the system's code for it.
  virtual RegKey create(RegKey parent, const std::string& path, bool nullDacl, std::uint32_t& code) = 0;
  RegKey create(RegKey parent, const std::string& path, bool nullDacl) {
    std::uint32_t code = 0;
    return create(parent, path, nullDacl, code);
  }
  // Whether the security descriptor with a null DACL that `create` gives
  // such keys can be prepared at all.
  virtual bool canMakeNullDacl() = 0;
  virtual void close(RegKey key) = 0;
  // True when a value of that name exists, whatever its type.
  virtual bool valueExists(RegKey key, const std::string& name) = 0;
  // A value whose data is exactly four bytes (a count), with its type.
  virtual bool readFourBytes(RegKey key, const std::string& name, std::uint32_t& value,
                             std::uint32_t& type) = 0;
  // Writes `bytes` as the whole data of the value, with the given type.
  virtual Status setBytes(RegKey key, const std::string& name, std::uint32_t type,
                          const std::string& bytes) = 0;
  virtual Status setDword(RegKey key, const std::string& name, std::uint32_t value) = 0;
  virtual Status deleteKey(RegKey parent, const std::string& path, KeyTree tree) = 0;
  virtual Status deleteValue(RegKey key, const std::string& name) = 0;
  // Reads a text value (REG_SZ or REG_EXPAND_SZ) into a buffer of `size`
  // bytes, as RegQueryValueEx does: Ok with the text and its type; MoreData
  // with the bytes the value needs when the buffer is too small (a text
  // stored without its terminating zero needs one byte more for it);
  // Missing when there is no value of that name; Unreadable otherwise.
  // `out` is left as it was unless the outcome is Ok.
  virtual RegRead readText(RegKey key, const std::string& name, std::size_t size,
                           std::string& out, std::uint32_t& type, std::size_t& needed) = 0;
  // Writes a text value with the given type (kRegSz or kRegExpandSz).
  virtual Status setText(RegKey key, const std::string& name, const std::string& value,
                         std::uint32_t type) = 0;
  // The names of the key's values (RegEnumValue), the default value's
  // (empty) among them when it is set; false when they cannot be listed.
  virtual bool valueNames(RegKey key, std::vector<std::string>& names) = 0;
};

// ---- Files -------------------------------------------------------------------
using FileId = std::uintptr_t;  // 0 = not open

// What became of a file or an empty directory the program removed.
enum class Removal {
  Removed,
  Missing,   // nothing of that name (nothing to do)
  NotEmpty,  // a directory that still holds something
  InUse,     // held open by a program (a sharing violation)
  Denied,    // access denied: a running program, a protected file, not that kind of entry
};
// What a failed removal's code says; Removed for a success.
inline Removal RemovalOf(const Status& s) {
  if (s) return Removal::Removed;
  switch (s.code()) {
    case kErrorFileNotFound:
    case kErrorPathNotFound: return Removal::Missing;
    case kErrorDirNotEmpty: return Removal::NotEmpty;
    case kErrorSharingViolation:
    case kErrorLockViolation: return Removal::InUse;
    default: return Removal::Denied;
  }
}
// Whether removing a file takes a read-only one too (its mark cleared
// first) or leaves it, as DeleteFile does.
enum class ReadOnlyFile { Leave, Remove };

class FileApi {
 public:
  virtual ~FileApi() = default;
  // stdio-like: "rt", "rb", "wb+", "w+", "a+", "r+b" ...; 0 when the file
  // cannot be opened, `code` then the system's code for it.
  virtual FileId open(const std::string& path, const char* mode, std::uint32_t& code) = 0;
  FileId open(const std::string& path, const char* mode) {
    std::uint32_t code = 0;
    return open(path, mode, code);
  }
  virtual void close(FileId f) = 0;
  virtual std::size_t read(FileId f, void* buf, std::size_t n) = 0;
  // All `n` bytes taken (perhaps held in a buffer), or a failure: what did
  // not fit is lost.
  virtual Status write(FileId f, const void* buf, std::size_t n) = 0;
  // Pushes buffered writes to the disk; a failure when they could not all
  // be written (a full disk often shows only here).
  virtual Status flush(FileId f) = 0;
  virtual bool seek(FileId f, long offset) = 0;
  // fgets: at most size - 1 characters, up to and including a line feed.
  virtual bool readLine(FileId f, char* buf, int size) = 0;
  // CreateFile(CREATE_NEW, write, shared for writing): probes a directory.
  virtual Status createNew(const std::string& path) = 0;
  virtual bool exists(const std::string& path) = 0;
  virtual Status createDirectory(const std::string& path) = 0;
  // A directory every user may change: its security descriptor has a null
  // DACL (inheritable).
  virtual Status createOpenDirectory(const std::string& path) = 0;
  virtual Status copy(const std::string& from, const std::string& to, bool overwrite) = 0;
  virtual Status rename(const std::string& from, const std::string& to) = 0;
  // Clears the read-only attribute of a file or directory; where it is not
  // set nothing is changed (changing attributes opens the file, reading them
  // does not). False when there is none of that name.
  virtual Status clearReadOnly(const std::string& path) = 0;
  // Short (8.3) form of an existing path.
  virtual bool shortPath(const std::string& path, std::string& out) = 0;
  // Removes one file (never a directory), a read-only one only when asked
  // to, or one directory when it is empty; RemovalOf tells why one stays.
  // A file that stays keeps its attributes.
  virtual Status removeFile(const std::string& path, ReadOnlyFile readOnly) = 0;
  virtual Status removeDirectory(const std::string& path) = 0;
  // A new file that takes its name only once it is complete: created (or
  // emptied) at `path` (0 when it cannot be, `code` then the system's code)
  // and written in large pieces; flushStaged writes out what is held back
  // (a failure when the disk could not take it all); commitStaged renames
  // it to `finalPath` as it closes it (a failure, the file closed and still
  // at `path`, when that name cannot be given, also when a file of that
  // name exists); discardStaged closes and removes it.
  virtual FileId openStaged(const std::string& path, std::uint32_t& code) { return open(path, "wb+", code); }
  virtual Status writeStaged(FileId f, const void* buf, std::size_t n) { return write(f, buf, n); }
  virtual Status flushStaged(FileId f) { return flush(f); }
  virtual Status commitStaged(FileId f, const std::string& path, const std::string& finalPath) {
    close(f);
    return rename(path, finalPath);
  }
  virtual void discardStaged(FileId f, const std::string& path) {
    close(f);
    removeFile(path, ReadOnlyFile::Leave);
  }
  // The names of the entries of a directory (files and subdirectories, long
  // names as the directory lists them); false when it cannot be read.
  virtual bool listDirectory(const std::string& dir, std::vector<std::string>& names) = 0;
  // A log kept open for a run: created (emptied when `truncate`) or opened
  // at its end, shared for reading, so a reader sees every line as soon as
  // it is written. Each append is one unbuffered write at the end of the
  // file, so what the process wrote is on disk whenever it stops. With
  // `text`, a line feed is written as carriage return and line feed. 0 when
  // the file cannot be opened, `code` then the system's code for it.
  virtual FileId openLog(const std::string& path, bool truncate, bool text, std::uint32_t& code) {
    (void)text;
    return open(path, truncate ? "wb" : "ab", code);
  }
  FileId openLog(const std::string& path, bool truncate, bool text) {
    std::uint32_t code = 0;
    return openLog(path, truncate, text, code);
  }
  // A failure when the bytes did not all reach the file.
  virtual Status appendLog(FileId f, std::string_view bytes) {
    if (Status written = write(f, bytes.data(), bytes.size()); !written) return written;
    return flush(f);
  }
  virtual void closeLog(FileId f) { close(f); }
  // Has the file deleted when Windows next starts (a file that cannot go
  // now, such as a running program).
  virtual Status removeAtRestart(const std::string& path) = 0;
  // Whether an existing file or folder is a reparse point (a junction, a
  // symbolic link, a mount point) as its attributes say. Windows 95 and 98
  // have none. Wine shows a Unix link to a folder as one, but a link to a
  // file as a plain file: only finalPath tells where that one leads.
  virtual bool isReparsePoint(const std::string& path) = 0;
  // Where the file system really puts an existing file or folder, every
  // link on the way followed (GetFinalPathNameByHandle, without its "\\?\"
  // prefix). False when nothing is there or the system cannot tell
  // (before Windows Vista).
  virtual bool finalPath(const std::string& path, std::string& out) = 0;
  // Removes one file as removeFile does, but only when `placeOk` accepts
  // where the file system really has it (its final path). Where the system
  // can tell, that is asked on the handle that deletes the file, so nothing
  // put in its way after the look is followed. A place not accepted leaves
  // the file as it is: a failure with `refused` set.
  virtual Status removeFileAt(const std::string& path,
                              const std::function<bool(const std::string&)>& placeOk,
                              bool& refused) {
    refused = false;
    std::string real;
    if (finalPath(path, real) && !placeOk(real)) {
      refused = true;
      return Status::Failure(kErrorAccessDenied);
    }
    return removeFile(path, ReadOnlyFile::Remove);
  }
};

// ---- Version library -------------------------------------------------------------
// The bits of the version library's flags and results, with the values
// Windows gives them (VFF_*, VIF_*, VIFF_*, VFFF_*).
enum : unsigned {
  kVffCurNeDest = 0x0001,   // an existing copy is not in the recommended directory
  kVffFileInUse = 0x0002,   // the existing copy is in use
  kVffBuffTooSmall = 0x0004,
};
enum : unsigned {
  kVifTempFile = 0x00000001,  // a temporary copy stays in the destination directory
  kVifMismatch = 0x00000002,
  kVifSrcOld = 0x00000004,
  kVifDiffLang = 0x00000008,
  kVifDiffCodePg = 0x00000010,
  kVifDiffType = 0x00000020,
  kVifWriteProt = 0x00000040,
  kVifFileInUse = 0x00000080,
  kVifOutOfSpace = 0x00000100,
  kVifAccessViolation = 0x00000200,
  kVifSharingViolation = 0x00000400,
  kVifCannotCreate = 0x00000800,
  kVifCannotDelete = 0x00001000,
  kVifCannotRename = 0x00002000,
  kVifCannotDeleteCur = 0x00004000,
  kVifOutOfMemory = 0x00008000,
  kVifCannotReadSrc = 0x00010000,
  kVifCannotReadDst = 0x00020000,
  kVifBuffTooSmall = 0x00040000,
};
enum : unsigned { kViffForceInstall = 1, kViffDontDeleteOld = 2, kVfffIsSharedFile = 1 };

struct VerFindResult {
  unsigned flags = 0;  // VFF_* bits
  std::string currentDir;
  std::string destDir;
};

class VersionApi {
 public:
  virtual ~VersionApi() = default;
  // "FileVersion" of the first translation of the file's version resource.
  virtual bool fileVersionText(const std::string& path, std::string& out) = 0;
  virtual VerFindResult findFile(unsigned flags, const std::string& fileName,
                                 const std::string& windowsDir, const std::string& appDir) = 0;
  virtual unsigned installFile(unsigned flags, const std::string& srcName,
                               const std::string& destName, const std::string& srcDir,
                               const std::string& destDir, const std::string& curDir) = 0;
  // True when this is the platform's own version library: a file that
  // exists neither in the application directory nor in the Windows or
  // system directory is placed by installFile unchanged, or expanded when
  // it is in the platform's compressed format (no version to compare).
  virtual bool placesNewFilesUnchanged() = 0;
  // The temporary copy that the last installFile left in the destination
  // directory (a result with VIF_TEMPFILE); empty when there is none.
  virtual std::string lastTempFile() = 0;
};

// ---- User interface and shell --------------------------------------------------
// Message box styles and answers, with the values Windows gives them.
enum : unsigned {
  kMbOk = 0x0,
  kMbOkCancel = 0x1,
  kMbYesNo = 0x4,
  kMbIconStop = 0x10,
  kMbIconQuestion = 0x20,
  kMbIconExclamation = 0x30,
  kMbIconInformation = 0x40,
};
enum : int { kIdOk = 1, kIdCancel = 2, kIdYes = 6, kIdNo = 7 };

class UiApi {
 public:
  virtual ~UiApi() = default;
  virtual int messageBox(WindowId owner, const std::string& text, const std::string& caption,
                         unsigned style) = 0;
  virtual WindowId activeWindow() = 0;
  // The maximized backdrop window; `title` is asked for on every paint, so
  // the title follows the configuration once it is loaded. 0 on failure.
  virtual WindowId createMainWindow(std::function<std::string()> title) = 0;
  virtual WindowId mainWindow() = 0;
  virtual void repaint(WindowId w) = 0;
  // Paints now what of the window and its children needs painting (what
  // was uncovered or changed), and nothing else.
  virtual void update(WindowId w) = 0;
  virtual void postQuit(int code) = 0;
  virtual int runMessageLoop() = 0;
  virtual void setWaitCursor(bool wait) = 0;
  // ExitWindowsEx(EWX_LOGOFF, 0xFFFFFFFF).
  virtual bool requestLogoff() = 0;
  // Gives the keyboard focus to the window.
  virtual void setFocus(WindowId w) = 0;
};

// ---- Progress window of the component engine -----------------------------------
// A modeless window (dialog resource 14): status text, gauge 0..100 and an
// animation. 0 from create() when the window cannot be made.
class ProgressApi {
 public:
  virtual ~ProgressApi() = default;
  // Creates, centres and shows the window; plays `aviPath` repeatedly when
  // that file exists.
  virtual WindowId create(WindowId parent, const std::string& aviPath) = 0;
  virtual void setTitle(WindowId w, const std::string& title) = 0;
  virtual void setText(WindowId w, const std::string& text) = 0;
  virtual void setPercent(WindowId w, int percent) = 0;  // 0..100
  // Brings the window on the screen up to date: the last text and gauge
  // shown, and what was uncovered painted. (A backend may show texts and
  // gauge positions that follow each other quickly only here.)
  virtual void repaint(WindowId w) = 0;
  virtual void destroy(WindowId w) = 0;
};

// ---- Wizard pages and the shell ------------------------------------------------
// The controls of one open page. Control ids are those of the page's dialog
// template; sizes are buffer sizes in bytes (terminator included).
class PageView {
 public:
  virtual ~PageView() = default;
  virtual WindowId window() = 0;
  virtual void setCaption(const std::string& text) = 0;
  virtual void setText(int id, const std::string& text) = 0;
  virtual std::string text(int id, std::size_t size) = 0;
  virtual void setLimit(int id, std::size_t chars) = 0;  // EM_LIMITTEXT
  virtual void show(int id, bool visible) = 0;
  virtual void enable(int id, bool enabled) = 0;
  virtual void check(int id, bool on) = 0;
  virtual bool isChecked(int id) = 0;
  virtual void addListLine(int id, const std::string& line) = 0;
  virtual void focus(int id) = 0;
  // A link control `id` in the place and size of control `atId`: underlined,
  // blue until a click opens `url` with the shell, purple after that.
  virtual void addLink(int id, int atId, const std::string& caption, const std::string& url) = 0;
  // Points link `id` at another address: blue again, repainted.
  virtual void setLinkUrl(int id, const std::string& url) = 0;
  // Ends the modal run; runPage returns `result`.
  virtual void end(int result) = 0;
};

// What a page does; the backend that shows it calls in.
class PageController {
 public:
  virtual ~PageController() = default;
  // False: the page shows neither its picture nor the picture's frame.
  virtual bool showsPicture() const = 0;
  virtual void onInit(PageView& view) = 0;
  // A button was pressed: its id; 1 for Enter/OK, 2 for Escape/Cancel.
  virtual void onCommand(PageView& view, int id) = 0;
};

class DialogApi {
 public:
  virtual ~DialogApi() = default;
  // Runs dialog template `resource` modally, centred on the screen, painted
  // with the page look (button face, edges, the bitmap resource `resource`
  // framed at 20,27 when the page shows its picture, the separator line).
  // Returns the value given to PageView::end, or -1 when it cannot be shown.
  virtual int runPage(WindowId parent, int resource, PageController& page) = 0;
  // The shell's folder browser, file-system directories only. True with
  // `path` set to the chosen folder; false when cancelled.
  virtual bool browseFolder(WindowId owner, const std::string& title, std::string& path) = 0;
  // ShellExecute with `verb` (nullptr: the default verb) and SW_SHOWNORMAL;
  // its result (above 32 is success).
  virtual std::uintptr_t shellOpen(WindowId owner, const char* verb, const std::string& file) = 0;
  // WinHelp(owner, helpFile, HELP_CONTEXT, context).
  virtual void showHelp(WindowId owner, const std::string& helpFile, unsigned context) = 0;
};

// ---- Shell folders and links ---------------------------------------------------
// CSIDL numbers of the folders the setup asks the shell for.
enum : int { kCsidlPrograms = 0x02, kCsidlCommonPrograms = 0x17 };

// One shell link: started in a normal window, its icon the target's first.
struct ShellLink {
  std::string target;
  std::string description;
  std::string workingDirectory;  // empty: none
  std::string arguments;         // empty: none
};

class ShellApi {
 public:
  virtual ~ShellApi() = default;
  // SHGetSpecialFolderLocation and SHGetPathFromIDListA: true with the
  // folder's path.
  virtual bool specialFolder(int csidl, std::string& path) = 0;
  // Writes (or replaces) the link file `linkPath` through the shell's
  // IShellLinkA and IPersistFile objects; the HRESULT of the last call.
  virtual std::int32_t createShortcut(const ShellLink& link, const std::string& linkPath) = 0;
};

// The set of backends the program runs on.
struct Platform {
  SystemApi* system = nullptr;
  ProfileApi* profile = nullptr;
  RegistryApi* registry = nullptr;
  FileApi* files = nullptr;
  VersionApi* version = nullptr;
  UiApi* ui = nullptr;
  ProgressApi* progress = nullptr;
  DialogApi* dialogs = nullptr;
  ShellApi* shell = nullptr;
};

// Installed once by the program entry (or by a test); used everywhere.
void install(const Platform& p);
const Platform& current();

inline SystemApi& sys() { return *current().system; }
inline ProfileApi& profile() { return *current().profile; }
inline RegistryApi& reg() { return *current().registry; }
inline FileApi& files() { return *current().files; }
inline VersionApi& ver() { return *current().version; }
inline UiApi& ui() { return *current().ui; }
inline ProgressApi& progress() { return *current().progress; }
inline DialogApi& dialogs() { return *current().dialogs; }
inline ShellApi& shell() { return *current().shell; }

}  // namespace plat
