#include "engine/uninstall_log.h"

#include <string>

#include "engine/directory_chain.h"
#include "engine/engine_text.h"
#include "platform/platform.h"
#include "core/destination_rules.h"
#include "core/features.h"
#include "core/machine_record.h"
#include "core/messages.h"
#include "core/run.h"
#include "core/setup_context.h"
#include "core/shared_names.h"

namespace engine {

namespace {

// Header lines in code page 1252 ("é" is 0xE9), written in text mode.
const char kHeaderEnglish[] =
    ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\n";
const char kHeaderFrench[] =
    ";Le programme de d\xE9sinstallation utilise le ce fichier pour d\xE9sinstaller Pavo 6.1 de "
    "votre ordinateur.\n";

// The log is kept open from its start to the end of the run: a line is one
// unbuffered write, so the file on disk holds every line written so far
// whenever the setup stops.
plat::Status OpenLog(const std::string& path, bool truncate) {
  return core::CurrentRun().uninstallLog.Open(path, truncate, true);
}

}  // namespace

void PrepareDestination() { PrepareInstallationFolder(core::IsFullEdition(core::Ctx().Words)); }

void PrepareInstallationFolder(bool startAfresh) {
  core::SetupContext& c = core::Ctx();
  // A folder that holds the system or a whole drive is never made an
  // installation (a service pack finds it in the registry, unchecked): no
  // folder, no log, so nothing is installed.
  if (core::RefuseDestination(c.DestDir.view(), c.WindowsDir.view(), c.SystemDir.view()) !=
      core::DestinationRefusal::None) {
    core::Ask(core::Box::DestinationRefused);
    CloseUninstallLog();
    c.UninstallLogPath.clear();
    return;
  }
  // The probe never touches a file it did not make (see DirectoryIsWritable).
  if (!DirectoryIsWritable(c.DestDir.view()) && !CreateDirectoryChain(c.DestDir.view()))
    core::Ask(core::Box::DirectoryFailed);

  // A full edition starts a new log; add-ons, tool kits and service packs
  // extend the log of the installation they extend.
  StartUninstallLog(startAfresh);
}

void StartUninstallLog(bool startAfresh) {
  core::SetupContext& c = core::Ctx();
  c.UninstallLogPath = JoinPath(c.DestDir.view(), core::kUninstallLogName);
  if (!OpenLog(c.UninstallLogPath.str(), startAfresh) ||
      !core::CurrentRun().uninstallLog.Append(c.LanguageOffset ? kHeaderFrench : kHeaderEnglish)) {
    CloseUninstallLog();
    c.UninstallLogPath.clear();
    return;
  }
  core::RecordUninstallLog(c.UninstallLogPath.str(), startAfresh);
}

void CloseUninstallLog() { core::CurrentRun().uninstallLog.Close(); }

plat::Status AppendUninstallLine(std::string_view verb, std::string_view path) {
  core::SetupContext& c = core::Ctx();
  if (c.UninstallLogPath.empty()) return plat::Status::Failure(0);
  // A log named but not started here (another run's) is opened at its end.
  core::KeptLog& log = core::CurrentRun().uninstallLog;
  if (!log.file || log.path != c.UninstallLogPath.str()) {
    if (plat::Status opened = OpenLog(c.UninstallLogPath.str(), false); !opened) return opened;
  }
  std::string line(verb);
  line += ' ';
  line += path;
  line += '\n';
  plat::Status appended = log.Append(line);
  if (appended) return appended;
  CloseUninstallLog();
  c.UninstallLogPath.clear();
  return appended;
}

}  // namespace engine
