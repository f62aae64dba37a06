#include "uninstall/machine_record.h"

#include "core/shared_names.h"
#include "core/text_rules.h"
#include "platform/platform.h"
#include "uninstall/windows_entries.h"

namespace uninstall {

namespace {

// A batch file far larger than any the machine boots with is not one the
// setup changed; it is left as it is.
constexpr std::size_t kMaxBatchBytes = 1 << 20;

class OpenKey {
 public:
  OpenKey(const std::string& path, plat::RegAccess access)
      : key_(plat::reg().open(plat::kLocalMachine, path, access, failure_)) {}
  ~OpenKey() {
    if (key_) plat::reg().close(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  explicit operator bool() const { return key_ != 0; }
  // The system's code of the failure when the key could not be opened.
  std::uint32_t failure() const { return failure_; }
  plat::RegKey get() const { return key_; }
  std::string text(const std::string& name) const {
    std::string s;
    std::uint32_t type = 0;
    if (!key_ || !ReadTextValue(key_, name, s, type)) s.clear();
    return s;
  }
  // The values "1", "2", ... up to the first that is missing.
  std::vector<std::string> numbered() const {
    std::vector<std::string> out;
    for (int n = 1; key_; ++n) {
      std::string s;
      std::uint32_t type = 0;
      if (!ReadTextValue(key_, std::to_string(n), s, type)) break;
      out.push_back(s);
    }
    return out;
  }

 private:
  std::uint32_t failure_ = 0;  // before key_: it is filled as key_ is opened
  plat::RegKey key_;
};

std::string Sub(const char* name) { return std::string(core::kSetupRecordKey) + "\\" + name; }

// A variable's value points into the installation when its first element
// (the one the setup put first) is a path there; the tool chain reads some
// with forward slashes, which name the same path.
bool PointsInto(const std::string& value, const RemovalPath& destination) {
  RemovalPath p;
  std::string first = value.substr(0, value.find(';'));
  return RemovalPath::Parse(first, p) && p.within(destination);
}

// False when the file cannot be opened (`code` then the system's code) or
// is too large to be one the setup changed (`code` 0).
bool ReadAll(const std::string& path, std::string& bytes, std::uint32_t& code) {
  bytes.clear();
  plat::FileId f = plat::files().open(path, "rb", code);
  if (!f) return false;
  char buf[4096];
  std::size_t n;
  while ((n = plat::files().read(f, buf, sizeof buf)) > 0 && bytes.size() <= kMaxBatchBytes)
    bytes.append(buf, n);
  plat::files().close(f);
  return bytes.size() <= kMaxBatchBytes;
}

plat::Status WriteAll(const std::string& path, const std::string& bytes) {
  std::uint32_t code = 0;
  plat::FileId f = plat::files().open(path, "wb", code);
  if (!f) return plat::Status::Failure(code);
  plat::Status written = plat::files().write(f, bytes.data(), bytes.size());
  plat::Status flushed = plat::files().flush(f);
  plat::files().close(f);
  return written ? flushed : written;
}

}  // namespace

MachineRecord ReadMachineRecord() {
  MachineRecord r;
  {
    OpenKey key(core::kSetupRecordKey, plat::RegAccess::Query);
    if (!key) return r;
    r.present = true;
    r.uninstallLog = key.text(core::kRecordUninstallLog);
    r.pathEntry = key.text(core::kRecordPathEntry);
  }
  r.placedFiles = OpenKey(Sub(core::kRecordPlacedFilesKey), plat::RegAccess::Query).numbered();
  {
    OpenKey env(Sub(core::kRecordEnvironmentKey), plat::RegAccess::Query);
    std::vector<std::string> names;
    if (env && plat::reg().valueNames(env.get(), names)) {
      for (const std::string& name : names) {
        if (core::EqualsNoCase(name, core::kRecordPathElement)) {
          r.pathElement = env.text(name);
        } else if (!name.empty()) {
          r.variables.emplace_back(name, env.text(name));
        }
      }
    }
  }
  {
    OpenKey batch(Sub(core::kRecordBatchLinesKey), plat::RegAccess::Query);
    r.batchFile = batch.text(core::kRecordBatchFile);
    r.batchBackup = batch.text(core::kRecordBatchBackup);
    r.batchLines = batch.numbered();
  }
  return r;
}

bool RecordNamesFile(const MachineRecord& record, const RemovalPath& file) {
  for (const std::string& placed : record.placedFiles) {
    RemovalPath p;
    if (RemovalPath::Parse(placed, p) && p == file) return true;
  }
  return false;
}

void UndoEnvironment(const MachineRecord& record, const RemovalPath& destination,
                     Outcome& outcome) {
  if (record.variables.empty() && record.pathElement.empty()) return;
  OpenKey env(core::kSystemEnvironmentKey, plat::RegAccess::All);
  if (!env) {
    for (const auto& [name, value] : record.variables)
      outcome.KeptAgainstWish("variable " + name, "access-denied", env.failure());
    return;
  }
  bool changed = false;
  // The Path element stands for the first variable the setup set; while
  // another installation owns that variable, the element is its too.
  bool elementOwnedElsewhere = false;
  for (const auto& [name, value] : record.variables) {
    std::string item = "variable " + name;
    std::string now;
    std::uint32_t type = 0;
    if (!ReadTextValue(env.get(), name, now, type)) continue;  // gone already
    if (!PointsInto(now, destination)) {
      outcome.KeptOnPurpose(item, "other-installation");
      if (!record.pathElement.empty() &&
          core::UpperAnsi(record.pathElement).find(core::UpperAnsi(name)) != std::string::npos)
        elementOwnedElsewhere = true;
      continue;
    }
    if (plat::Status r = plat::reg().deleteValue(env.get(), name)) {
      outcome.Removed(item);
      changed = true;
    } else {
      outcome.KeptAgainstWish(item, "access-denied", r.code());
    }
  }
  if (!record.pathElement.empty()) {
    std::string item = "PATH " + record.pathElement;
    std::string text, after;
    std::uint32_t type = plat::kRegSz;
    if (elementOwnedElsewhere) {
      outcome.KeptOnPurpose(item, "other-installation");
    } else if (ReadTextValue(env.get(), "Path", text, type) &&
               RemovePathEntry(text, record.pathElement, after)) {
      if (plat::Status r = plat::reg().setText(env.get(), "Path", after, type)) {
        outcome.Removed(item);
        changed = true;
      } else {
        outcome.KeptAgainstWish(item, "access-denied", r.code());
      }
    }
  }
  if (changed) plat::sys().broadcastEnvironmentChange();
}

void UndoBatchLines(const MachineRecord& record, Outcome& outcome) {
  if (record.batchLines.empty()) return;
  // No backup is recorded when the setup found no batch file and made a
  // new one: then nothing else may be written either.
  RemovalPath file, backup;
  bool withBackup = !record.batchBackup.empty();
  if (!RemovalPath::Parse(record.batchFile, file) ||
      (withBackup && (!RemovalPath::Parse(record.batchBackup, backup) || file == backup))) {
    outcome.Refused(record.batchFile, "unsafe-path");
    return;
  }
  std::string bytes;
  std::uint32_t unread = 0;
  if (!ReadAll(file.text(), bytes, unread)) {
    if (plat::files().exists(file.text())) outcome.KeptAgainstWish(file.text(), "access-denied", unread);
    return;
  }
  // The file's lines, each with its end ("\r\n", "\n" or none for the last).
  struct Line {
    std::size_t at, size, end;  // start, length of the text, length with its end
  };
  std::vector<Line> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    std::size_t nl = bytes.find('\n', at);
    std::size_t end = nl == std::string::npos ? bytes.size() : nl + 1;
    std::size_t size = (nl == std::string::npos ? bytes.size() : nl) - at;
    if (size > 0 && bytes[at + size - 1] == '\r') --size;
    lines.push_back({at, size, end - at});
    at = end;
  }
  std::vector<bool> drop(lines.size(), false);
  std::vector<std::string> found;
  for (const std::string& recorded : record.batchLines) {
    for (std::size_t i = lines.size(); i-- > 0;) {
      if (!drop[i] && bytes.compare(lines[i].at, lines[i].size, recorded) == 0) {
        drop[i] = true;
        found.push_back(recorded);
        break;
      }
    }
  }
  if (found.empty()) return;
  std::string kept;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!drop[i]) kept.append(bytes, lines[i].at, lines[i].end);
  // The backup first: should the rewrite stop half-way, the file as it was
  // is there.
  if (plat::Status r = withBackup ? WriteAll(backup.text(), bytes) : plat::Status(); !r) {
    outcome.KeptAgainstWish(file.text(), "access-denied", r.code());
    return;
  }
  if (plat::Status r = WriteAll(file.text(), kept); !r) {
    WriteAll(file.text(), bytes);
    outcome.KeptAgainstWish(file.text(), "access-denied", r.code());
    return;
  }
  for (const std::string& line : found) outcome.Removed(file.text() + ": " + line);
}

void RemoveMachineRecord(bool nt, Outcome& outcome) {
  {
    OpenKey key(core::kSetupRecordKey, plat::RegAccess::Query);
    if (!key) return;
  }
  std::string item = std::string("HKLM\\") + core::kSetupRecordKey;
  if (plat::Status r = plat::reg().deleteKey(plat::kLocalMachine, core::kSetupRecordKey, plat::KeyTree::WithSubkeys);
      !r) {
    outcome.KeptAgainstWish(item, "access-denied", r.code());
    return;
  }
  outcome.Removed(item);
  // The product's key above the record goes too when nothing else is below
  // it. Windows 95 and 98 would delete it with whatever it holds.
  std::string parent(core::kSetupRecordKey);
  parent.erase(parent.rfind('\\'));
  if (nt && parent.find('\\') != std::string::npos &&
      plat::reg().deleteKey(plat::kLocalMachine, parent, plat::KeyTree::KeyOnly))
    outcome.Removed("HKLM\\" + parent);
}

}  // namespace uninstall
