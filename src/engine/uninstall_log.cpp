#include "engine/uninstall_log.h"

#include <string>

#include "engine/directory_chain.h"
#include "engine/engine_text.h"
#include "platform/platform.h"
#include "core/features.h"
#include "core/messages.h"
#include "core/setup_context.h"

namespace engine {

namespace {

// Header lines in code page 1252 ("é" is 0xE9), written in text mode.
const char kHeaderEnglish[] =
    ";The Uninstall program uses this file to remove Pavo 6.1 from your computer.\n";
const char kHeaderFrench[] =
    ";Le programme de d\xE9sinstallation utilise le ce fichier pour d\xE9sinstaller Pavo 6.1 de "
    "votre ordinateur.\n";

void WriteText(plat::FileId f, std::string_view text) {
  plat::files().write(f, text.data(), text.size());
}

}  // namespace

void PrepareDestination() {
  core::SetupContext& c = core::Ctx();
  std::string probe = JoinPath(c.DestDir.view(), "test.tmp");
  plat::FileId f = plat::files().open(probe, "w+");
  if (f) {
    plat::files().close(f);
    plat::files().remove(probe);
  } else if (!CreateDirectoryChain(c.DestDir.view())) {
    core::Ask(core::Box::DirectoryFailed);
  }

  // A full edition starts a new log; add-ons and tool kits extend the log
  // of the installation they extend.
  StartUninstallLog(core::IsFullEdition());
}

void StartUninstallLog(bool startAfresh) {
  core::SetupContext& c = core::Ctx();
  c.UninstallLogPath = JoinPath(c.DestDir.view(), "uninst.ins");
  plat::FileId log = plat::files().open(c.UninstallLogPath.str(), startAfresh ? "w+" : "a+");
  if (!log) {
    c.UninstallLogPath.clear();
    return;
  }
  WriteText(log, c.LanguageOffset ? kHeaderFrench : kHeaderEnglish);
  plat::files().close(log);
}

void AppendUninstallLine(std::string_view verb, std::string_view path) {
  const core::SetupContext& c = core::Ctx();
  if (c.UninstallLogPath.empty()) return;
  // Opened and closed for every line, so the log on disk is complete
  // whenever the setup stops.
  plat::FileId log = plat::files().open(c.UninstallLogPath.str(), "a+");
  if (!log) return;
  std::string line(verb);
  line += ' ';
  line += path;
  line += '\n';
  WriteText(log, line);
  plat::files().close(log);
}

}  // namespace engine
