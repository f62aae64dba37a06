#include "core/machine_record.h"

#include "core/setup_context.h"
#include "core/shared_names.h"
#include "core/text_rules.h"
#include "platform/platform.h"

namespace core {

namespace {

// A key of the record, closed with its scope.
class RecordKey {
 public:
  explicit RecordKey(plat::RegKey key) : key_(key) {}
  ~RecordKey() {
    if (key_) plat::reg().close(key_);
  }
  RecordKey(const RecordKey&) = delete;
  RecordKey& operator=(const RecordKey&) = delete;
  plat::RegKey handle() const { return key_; }
  explicit operator bool() const { return key_ != 0; }

 private:
  plat::RegKey key_;
};

// Default rights: the key inherits HKEY_LOCAL_MACHINE\Software's, which
// only administrators may change.
plat::RegKey CreateRecordKey(const std::string& below = {}) {
  std::string path = kSetupRecordKey;
  if (!below.empty()) path += "\\" + below;
  return plat::reg().create(plat::kLocalMachine, path, false);
}

bool ReadText(plat::RegKey key, const std::string& name, std::string& out) {
  std::uint32_t type = 0;
  std::size_t needed = 0;
  plat::RegRead r = plat::reg().readText(key, name, kPathSize, out, type, needed);
  if (r == plat::RegRead::MoreData) r = plat::reg().readText(key, name, needed, out, type, needed);
  return r == plat::RegRead::Ok;
}

// Whether the record exists and names this run's log: only then does the
// run add to it.
bool RecordIsThisRuns() {
  const std::string& log = Ctx().UninstallLogPath.str();
  if (log.empty()) return false;
  RecordKey key(plat::reg().open(plat::kLocalMachine, kSetupRecordKey, plat::RegAccess::Query));
  std::string named;
  return key && ReadText(key.handle(), kRecordUninstallLog, named) && EqualsNoCase(named, log);
}

}  // namespace

void RecordUninstallLog(const std::string& logPath, bool startedAfresh) {
  {
    RecordKey key(plat::reg().open(plat::kLocalMachine, kSetupRecordKey, plat::RegAccess::Query));
    std::string named;
    if (key && ReadText(key.handle(), kRecordUninstallLog, named)) {
      if (EqualsNoCase(named, logPath) || !startedAfresh) return;
    }
  }
  // A new installation's record starts empty: what another log's record
  // said belongs to that installation, not to this one.
  plat::reg().deleteKey(plat::kLocalMachine, kSetupRecordKey, plat::KeyTree::WithSubkeys);
  RecordKey key(CreateRecordKey());
  if (key) plat::reg().setText(key.handle(), kRecordUninstallLog, logPath, plat::kRegSz);
}

void RecordPlacedFile(const std::string& path) {
  if (!RecordIsThisRuns()) return;
  RecordKey key(CreateRecordKey(kRecordPlacedFilesKey));
  if (!key) return;
  // Numbered from 1; a file already named keeps its one value.
  for (int n = 1;; ++n) {
    std::string value;
    if (!ReadText(key.handle(), std::to_string(n), value)) {
      plat::reg().setText(key.handle(), std::to_string(n), path, plat::kRegSz);
      return;
    }
    if (EqualsNoCase(value, path)) return;
  }
}

void RecordPathEntry(const std::string& entry) {
  if (!RecordIsThisRuns()) return;
  RecordKey key(CreateRecordKey());
  if (key) plat::reg().setText(key.handle(), kRecordPathEntry, entry, plat::kRegSz);
}

void RecordEnvironmentVariable(const std::string& name, const std::string& value) {
  if (!RecordIsThisRuns()) return;
  RecordKey key(CreateRecordKey(kRecordEnvironmentKey));
  if (key) plat::reg().setText(key.handle(), name, value, plat::kRegSz);
}

void RecordPathElement(const std::string& element) { RecordEnvironmentVariable(kRecordPathElement, element); }

void RecordBatchLines(const std::string& file, const std::string& backup, const std::string* lines,
                      std::size_t count) {
  if (!RecordIsThisRuns()) return;
  // The lines of an earlier run were taken out of the batch file again.
  plat::reg().deleteKey(plat::kLocalMachine, std::string(kSetupRecordKey) + "\\" + kRecordBatchLinesKey,
                        plat::KeyTree::WithSubkeys);
  RecordKey key(CreateRecordKey(kRecordBatchLinesKey));
  if (!key) return;
  plat::reg().setText(key.handle(), kRecordBatchFile, file, plat::kRegSz);
  if (!backup.empty()) plat::reg().setText(key.handle(), kRecordBatchBackup, backup, plat::kRegSz);
  for (std::size_t i = 0; i < count; ++i)
    plat::reg().setText(key.handle(), std::to_string(i + 1), lines[i], plat::kRegSz);
}

}  // namespace core
