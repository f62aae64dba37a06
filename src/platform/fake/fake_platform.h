// An in-memory platform for native unit tests: a registry, profiles, files
// and message boxes that tests seed, inspect and make fail on purpose.
#pragma once

#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <functional>

#include "platform/memory_page_view.h"
#include "platform/platform.h"

namespace fake {

class FakeFiles;

// Keys of the fake's maps: paths and names compare case-insensitively.
std::string Fold(const std::string& s);

struct BoxRecord {
  plat::WindowId owner;
  std::string text;
  std::string caption;
  unsigned style;
  int answer;
};

class FakeSystem final : public plat::SystemApi {
 public:
  std::string module = "D:\\SETUP\\install.exe";
  std::uint16_t langId = 1033;
  std::uint32_t versionWord = 0x0A280105;  // NT
  std::string windowsDir = "C:\\WINDOWS";
  std::string systemDir = "C:\\WINDOWS\\system32";
  std::map<std::string, std::string> onPath;  // folded name -> full path
  std::map<unsigned, std::string> strings;    // string resources
  // Free bytes of each drive there is (its upper-case letter).
  std::map<char, std::uint64_t> freeSpace = {{'C', 100ull << 20}};
  char currentDrive = 0;
  std::vector<std::string> started;  // programs started, in turn
  bool startFails = false;
  std::string tempDir = "C:\\TEMP\\";
  std::string currentDir = "C:\\";
  int environmentBroadcasts = 0;
  // The clock: `clockStep` further on at every reading.
  std::uint32_t clock = 0;
  std::uint32_t clockStep = 1000;

  std::string modulePath() override { return module; }
  std::uint16_t systemDefaultLangId() override { return langId; }
  std::uint32_t version() override { return versionWord; }
  std::uint32_t milliseconds() override { return clock += clockStep; }
  std::string windowsDirectory() override { return windowsDir; }
  std::string systemDirectory() override { return systemDir; }
  bool setCurrentDrive(char d) override {
    currentDrive = d;
    return true;
  }
  void setFailCriticalErrors() override {}
  bool searchPath(const std::string& name, std::string& found) override;
  std::string systemErrorText(std::uint32_t code) override {
    return "System error " + std::to_string(code);
  }
  // The drive of a root ("E:\\"), or of the current directory for none.
  bool freeDiskBytes(const std::string& root, std::uint64_t& bytes) override;
  // Unknown ids read as "#<id>" so tests can see which text was chosen.
  std::string loadString(unsigned id) override;
  std::string tempDirectory() override { return tempDir; }
  // A path without a drive or server is taken relative to currentDir.
  bool fullPathName(const std::string& path, std::string& out) override;
  bool setCurrentDirectory(const std::string& path) override {
    currentDir = path;
    return true;
  }
  void broadcastEnvironmentChange() override { ++environmentBroadcasts; }
  bool startProgram(const std::string& path) override {
    if (startFails) return false;
    started.push_back(path);
    return true;
  }
};

class FakeProfile final : public plat::ProfileApi {
 public:
  // folded file -> folded section -> folded key -> value
  std::map<std::string, std::map<std::string, std::map<std::string, std::string>>> data;
  std::set<std::string> failingFiles;  // folded paths whose writes are denied
  // When set, a profile can be written only where its folder exists.
  FakeFiles* files = nullptr;
  // Every write, in turn, as given (a deletion has no value).
  struct Write {
    std::string file, section, key;
    bool deletes;
    std::string value;
  };
  std::vector<Write> writes;

  void set(const std::string& file, const std::string& section, const std::string& key,
           const std::string& value);
  bool has(const std::string& file, const std::string& section, const std::string& key) const;
  std::string get(const std::string& file, const std::string& section,
                  const std::string& key) const;

  std::string read(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& def, std::size_t size) override;
  plat::Status write(const std::string& file, const std::string& section, const std::string& key,
                    const char* value) override;
};

class FakeRegistry final : public plat::RegistryApi {
 public:
  struct Key {
    std::map<std::string, std::string> strings;  // folded name -> value
    std::map<std::string, std::uint32_t> dwords;
    std::map<std::string, std::uint32_t> types;  // text values that are not REG_SZ
    bool nullDacl = false;
    // values written as raw data (setBytes): folded name -> type and bytes
    std::map<std::string, std::pair<std::uint32_t, std::string>> bytes;
  };
  std::map<std::string, Key> keys;      // folded full path ("HKLM\\...")
  std::set<std::string> failingCreate;  // folded full paths that cannot be created
  // Folded full paths of keys the user may only read: opening one for
  // changes, or creating it, is denied.
  std::set<std::string> readOnlyKeys;
  bool nullDaclUnavailable = false;     // no null-DACL descriptor: such keys cannot be made

  static std::string RootName(plat::RegKey root);
  static bool StoredData(const Key& k, const std::string& folded, std::string& data, std::uint32_t& type);
  void setString(const std::string& fullPath, const std::string& name, const std::string& value);
  bool hasKey(const std::string& fullPath) const;
  std::string getString(const std::string& fullPath, const std::string& name) const;

  using plat::RegistryApi::open;
  using plat::RegistryApi::create;
  plat::RegKey open(plat::RegKey parent, const std::string& path, plat::RegAccess access,
                    std::uint32_t& code) override;
  plat::RegKey create(plat::RegKey parent, const std::string& path, bool nullDacl,
                      std::uint32_t& code) override;
  bool canMakeNullDacl() override { return !nullDaclUnavailable; }
  void close(plat::RegKey key) override;
  bool valueExists(plat::RegKey key, const std::string& name) override;
  bool readFourBytes(plat::RegKey key, const std::string& name, std::uint32_t& value,
                     std::uint32_t& type) override;
  plat::Status setBytes(plat::RegKey key, const std::string& name, std::uint32_t type,
                        const std::string& bytes) override;
  // A value of the key, or none: its type (REG_SZ, REG_DWORD, raw...) and data
  // as the registry would hold it (a text without its terminating zero).
  bool hasValue(const std::string& fullPath, const std::string& name) const;
  std::uint32_t dwordOf(const std::string& fullPath, const std::string& name) const;
  plat::Status setDword(plat::RegKey key, const std::string& name, std::uint32_t value) override;
  plat::Status deleteKey(plat::RegKey parent, const std::string& path, plat::KeyTree tree) override;
  plat::Status deleteValue(plat::RegKey key, const std::string& name) override;
  plat::RegRead readText(plat::RegKey key, const std::string& name, std::size_t size,
                         std::string& out, std::uint32_t& type, std::size_t& needed) override;
  plat::Status setText(plat::RegKey key, const std::string& name, const std::string& value,
                       std::uint32_t type) override;
  std::uint32_t typeOf(const std::string& fullPath, const std::string& name) const;
  // Folded, as the fake keeps them (Windows gives them as they were written).
  bool valueNames(plat::RegKey key, std::vector<std::string>& names) override;

  int openHandles() const { return static_cast<int>(handles_.size()); }

 private:
  std::string pathOf(plat::RegKey k) const;
  // The key a handle stands for, or the failure the registry gives for it:
  // a handle it never gave, or one whose key was deleted since.
  Key* keyOf(plat::RegKey k, plat::Status& failure);
  plat::RegKey handleFor(const std::string& path);
  std::map<plat::RegKey, std::string> handles_;
  plat::RegKey next_ = 0x1000;
};

class FakeFiles final : public plat::FileApi {
 public:
  std::map<std::string, std::string> files;  // folded path -> content
  std::set<std::string> dirs;                // folded paths
  std::set<std::string> readOnly;            // folded paths
  std::set<std::string> unwritable;          // folded directories where nothing can be created
  std::size_t writeLimit = static_cast<std::size_t>(-1);  // bytes a file may hold (disk full)
  // A full disk as a buffered writer meets it: every write is taken, and
  // the flush (or the close, which flushes) keeps writeLimit bytes and
  // fails. Off, the write itself comes up short.
  bool fullOnlyAtFlush = false;
  std::map<std::string, std::string> shortNames;  // folded path -> its 8.3 form
  // Folded paths held open by a program: neither removed nor renamed.
  std::set<std::string> inUse;
  // Folded paths of running programs: refused removal, but they may be
  // renamed, as Windows NT treats a program's image.
  std::set<std::string> running;
  std::vector<std::string> atRestart;  // files given to removeAtRestart, as given
  std::vector<std::string> removeCalls;  // every removeFile and removeDirectory, as given
  // Told the folded path of every file or directory just before it comes
  // into existence (what was there before is not reported).
  std::function<void(const std::string&)> onCreate;
  // Called after every change of a file's name or content, so a test can
  // look at the disk at each instant a process could be killed.
  std::function<void()> onChange;
  // Told of every change to a path just before it is made (the folded
  // path): a file or a directory coming into existence, a file's content
  // written, an existing file cut to nothing, a file or directory going (a
  // rename reports its old name going and its new one coming).
  enum class PathOp { Create, MakeDirectory, Write, Truncate, Remove };
  std::function<void(PathOp, const std::string&)> onPathOp;

  // Seeds a file, making the folders above it.
  void put(const std::string& path, const std::string& content);
  // Writes a file where its folder exists, as a program would; false when
  // it does not.
  bool place(const std::string& path, const std::string& content);
  bool has(const std::string& path) const;
  std::string get(const std::string& path) const;

  using plat::FileApi::open;
  plat::FileId open(const std::string& path, const char* mode, std::uint32_t& code) override;
  void close(plat::FileId f) override;
  std::size_t read(plat::FileId f, void* buf, std::size_t n) override;
  // What does not fit writeLimit finds the disk full (112), as Wine's
  // WriteFile does: at the write itself, or with fullOnlyAtFlush at the
  // flush.
  plat::Status write(plat::FileId f, const void* buf, std::size_t n) override;
  plat::Status flush(plat::FileId f) override;
  bool seek(plat::FileId f, long offset) override;
  bool readLine(plat::FileId f, char* buf, int size) override;
  plat::Status createNew(const std::string& path) override;
  bool exists(const std::string& path) override;
  plat::Status createDirectory(const std::string& path) override;
  plat::Status createOpenDirectory(const std::string& path) override;
  std::set<std::string> openDirs;  // folded directories made with a null DACL
  // A copy that does not fit writeLimit finds the disk full, its target
  // cut at the limit.
  plat::Status copy(const std::string& from, const std::string& to, bool overwrite) override;
  plat::Status rename(const std::string& from, const std::string& to) override;
  plat::Status clearReadOnly(const std::string& path) override;
  std::vector<std::string> attributeChanges;  // every attribute cleared, as given
  bool shortPath(const std::string& path, std::string& out) override;
  plat::Status removeFile(const std::string& path, plat::ReadOnlyFile readOnlyFile) override;
  plat::Status removeDirectory(const std::string& path) override;
  plat::Status removeAtRestart(const std::string& path) override;

  // Links (junctions, symbolic links, mount points): folded path of the
  // link -> the path it leads to. Looking a path up, removing it or
  // listing it follows every link on its way, as the file system does. As
  // Wine shows a Unix symbolic link, a link to a folder has the reparse
  // attribute and a link to a file does not; finalPath tells where each
  // leads.
  std::map<std::string, std::string> links;
  bool isReparsePoint(const std::string& path) override;
  bool finalPath(const std::string& path, std::string& out) override;

  int openCount() const { return static_cast<int>(open_.size()); }

  // Logs kept open: every openLog, as given; a log's bytes reach `files`
  // with each append (line feeds are kept as they are, as in open()).
  using plat::FileApi::openLog;
  plat::FileId openLog(const std::string& path, bool truncate, bool text, std::uint32_t& code) override;
  // What does not fit logRoom finds the disk full (112).
  plat::Status appendLog(plat::FileId f, std::string_view bytes) override;
  void closeLog(plat::FileId f) override;
  std::vector<std::string> logOpens;
  // Bytes the disk still takes for appends to kept-open logs: each append
  // spends from it, and one that does not fit is written in part and fails,
  // as WriteFile on a disk that fills up does.
  std::size_t logRoom = static_cast<std::size_t>(-1);
  bool listDirectory(const std::string& dir, std::vector<std::string>& names) override;
  std::vector<std::string> listings;  // every listDirectory, as given
  std::vector<long> seeks;             // every seek's offset, in turn
  int openLogCount() const { return static_cast<int>(logs_.size()); }

 private:
  struct OpenFile {
    std::string path;
    std::size_t pos = 0;
    bool write = false;
    bool append = false;
  };
  bool canCreateIn(const std::string& path) const;
  // Why nothing can be made at the path: its folder is missing, or takes nothing.
  std::uint32_t createFailure(const std::string& folded) const;
  // What the system says of a path where nothing is: the file is not
  // there, or already its folder is not.
  std::uint32_t missingCode(const std::string& folded) const;
  std::string followLinks(const std::string& folded) const;
  void announce(const std::string& folded, bool directory = false) {
    if (files.count(folded) || dirs.count(folded)) return;
    report(directory ? PathOp::MakeDirectory : PathOp::Create, folded);
    if (onCreate) onCreate(folded);
  }
  void report(PathOp op, const std::string& folded) {
    if (onPathOp) onPathOp(op, folded);
  }
  std::map<plat::FileId, OpenFile> open_;
  std::map<plat::FileId, std::string> logs_;  // folded paths of the open logs
  plat::FileId next_ = 1;
};

class FakeVersion final : public plat::VersionApi {
 public:
  std::map<std::string, std::string> versions;  // folded path -> FileVersion text
  std::deque<plat::VerFindResult> findResults;  // next results of findFile (default: none)
  std::deque<unsigned> installResults;          // next results of installFile (default 0)
  struct InstallCall {
    unsigned flags;
    std::string srcName, destName, srcDir, destDir, curDir;
  };
  std::vector<InstallCall> installCalls;
  // When set, an install whose result has none of the failure bits moves
  // srcDir+srcName to destDir\destName in these files, as the version
  // library does.
  FakeFiles* placeFiles = nullptr;
  // The temporary copy each install leaves in its destination directory
  // (with placeFiles: a copy of the source there), reported by
  // lastTempFile(); an empty name or no entry: none.
  std::deque<std::string> tempFiles;
  std::string lastTemp;
  // With `model` (and placeFiles), findFile and installFile behave as the
  // version library does instead of following the queues above: the file is
  // looked for in the application, Windows and system directories; a
  // compressed source (the expander's SZDD format) is expanded as Wine's
  // library expands it (corrupt content included); a file's
  // version is the fixed file version of its version resource, or the
  // number after a leading "v" up to ':' in the content ("v3:..."); an
  // older source is not installed (VIF_SRCOLD with VIF_MISMATCH, a
  // temporary copy "VER1.TMP" left) unless forced; a source that is not
  // there cannot be read; a read-only destination is write-protected, one
  // held open cannot be deleted (a sharing violation); a directory that is
  // missing or where nothing can be made cannot take the file, and a file
  // over the fake's write limit finds the disk full. Without `model`, a
  // result with any bit but VIF_TEMPFILE and VIF_CANNOTDELETECUR leaves the
  // file where it was, and so does a destination directory that is missing
  // (VIF_CANNOTCREATE).
  bool model = false;
  std::string systemDir = "C:\\WINDOWS\\system32";
  // Whether the model lets the engine place new files itself, as the
  // platform's library does; off, every file goes through the library.
  bool modelAllowsDirect = true;
  bool placesNewFilesUnchanged() override { return model && modelAllowsDirect; }

  bool fileVersionText(const std::string& path, std::string& out) override;
  plat::VerFindResult findFile(unsigned flags, const std::string& fileName,
                               const std::string& windowsDir, const std::string& appDir) override;
  unsigned installFile(unsigned flags, const std::string& srcName, const std::string& destName,
                       const std::string& srcDir, const std::string& destDir,
                       const std::string& curDir) override;
  std::string lastTempFile() override { return lastTemp; }
};

class FakeUi final : public plat::UiApi {
 public:
  std::vector<BoxRecord> boxes;
  std::deque<int> answers;  // next answers; default: OK / the first button
  plat::WindowId main = 0;
  int quitCode = -1;
  bool logoffRequested = false;

  int messageBox(plat::WindowId owner, const std::string& text, const std::string& caption,
                 unsigned style) override;
  plat::WindowId activeWindow() override { return main; }
  plat::WindowId createMainWindow(std::function<std::string()>) override {
    main = 0x77;
    return main;
  }
  plat::WindowId mainWindow() override { return main; }
  std::vector<plat::WindowId> repaints, updates;  // every call, in turn
  void repaint(plat::WindowId w) override { repaints.push_back(w); }
  void update(plat::WindowId w) override { updates.push_back(w); }
  void postQuit(int code) override { quitCode = code; }
  int runMessageLoop() override { return quitCode; }
  void setWaitCursor(bool) override {}
  bool requestLogoff() override {
    logoffRequested = true;
    return true;
  }
  std::vector<plat::WindowId> focused;
  void setFocus(plat::WindowId w) override { focused.push_back(w); }
};

class FakeProgress final : public plat::ProgressApi {
 public:
  struct Window {
    plat::WindowId parent = 0;
    std::string avi, title, text;
    int percent = 0;
    int repaints = 0;
    bool destroyed = false;
  };
  std::vector<Window> windows;  // every window ever created, in order

  plat::WindowId create(plat::WindowId parent, const std::string& aviPath) override;
  void setTitle(plat::WindowId w, const std::string& title) override;
  void setText(plat::WindowId w, const std::string& text) override;
  void setPercent(plat::WindowId w, int percent) override;
  void repaint(plat::WindowId w) override;
  void destroy(plat::WindowId w) override;
  Window* find(plat::WindowId w);
  int liveCount() const;
};

// Pages run against an in-memory view. Each page shown takes the next
// scripted user action: what is typed, then the buttons pressed in turn until
// the page ends. Without a script the user presses Next, then Skip (the
// Readme page's Next shows the readme and stays); a page still open after
// its buttons is closed as Escape would close it. A run that shows more than
// 500 pages stops the test program: a wizard that loops must not hang tests.
class FakeDialogs final : public plat::DialogApi {
 public:
  struct UserAction {
    std::function<void(plat::MemoryPageView&)> type;
    std::vector<int> buttons{102, 105};
  };
  struct PageRun {
    int resource = 0;
    bool picture = false;
    plat::MemoryPageView view;  // as the page left it
  };
  std::deque<UserAction> actions;
  std::vector<PageRun> runs;
  bool browseChoosesFolder = false;
  std::string browseFolderPath;
  std::vector<std::string> browseTitles;
  std::uintptr_t shellResult = 42;
  std::vector<std::string> shellCalls;  // "<verb>|<file>"
  std::vector<std::pair<std::string, unsigned>> helpCalls;

  int runPage(plat::WindowId parent, int resource, plat::PageController& page) override;
  bool browseFolder(plat::WindowId owner, const std::string& title, std::string& path) override;
  std::uintptr_t shellOpen(plat::WindowId owner, const char* verb, const std::string& file) override;
  void showHelp(plat::WindowId owner, const std::string& helpFile, unsigned context) override;
  std::vector<int> shown() const;
};

// The programs folders the shell reports, and the links it saved: a link is
// saved only where its directory exists, as the file then appears too.
class FakeShell final : public plat::ShellApi {
 public:
  std::map<int, std::string> folders;          // CSIDL -> path
  std::map<std::string, plat::ShellLink> links;  // folded link path -> link
  std::vector<std::string> saved;              // link paths, in turn
  std::int32_t failure = 0;                    // an HRESULT every call returns when set
  FakeFiles* files = nullptr;

  bool specialFolder(int csidl, std::string& path) override;
  std::int32_t createShortcut(const plat::ShellLink& link, const std::string& linkPath) override;
};

// One complete fake platform, installed for the lifetime of the object.
struct FakePlatform {
  FakeSystem system;
  FakeProfile profile;
  FakeRegistry registry;
  FakeFiles files;
  FakeVersion version;
  FakeUi ui;
  FakeProgress progress;
  FakeDialogs dialogs;
  FakeShell shell;

  FakePlatform();
  ~FakePlatform();
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;
};

}  // namespace fake
