#include "setup/configuration.h"

#include <string>

#include "platform/platform.h"
#include "core/features.h"
#include "core/messages.h"
#include "core/profile_io.h"
#include "core/registry_paths.h"
#include "core/registry_values.h"
#include "core/run_log.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "core/text_rules.h"

namespace setup {

using namespace core;

namespace {

constexpr std::size_t kMediumValueSize = 20;  // values longer than 19 characters are cut
constexpr std::uint16_t kFrenchFrance = 1036;

// A medium value, taken only when the reader reports it present.
bool ReadMediumValue(const char* file, const char* key, std::string& out) {
  return ReadSetupProfile(Ctx().SourceDir, key, "INSTALL", out, kMediumValueSize, file) == 1 &&
         out != "x";
}

void ReadFeatureWord(FeatureWord word) {
  std::string text;
  std::uint32_t value = 0;
  if (ReadMediumValue(kFeatureFiles[word].iniFile, "CODE", text) && ScanHex32(text, value))
    Ctx().Words[word] = value;
}

bool Fail(Box box) {
  Ask(box);
  return false;
}

// "FileVersion" of the installed IDE, scanned as a number.
void ReadInstalledVersion(const std::string& idePath) {
  std::string text;
  float v = 0.0f;
  if (plat::ver().fileVersionText(idePath, text) && ScanFloat(text, v))
    Ctx().InstalledVersion = v;
}

}  // namespace

bool CheckAdminRights() {
  // The last three characters are the ANSI bytes 0xA3 'Q' 0xA3: a name no
  // other program would leave behind.
  std::string probe = Ctx().SystemDir.str() + "\\Q$$1.\xA3Q\xA3";
  // A setup stopped between creating the probe and removing it leaves it
  // behind; whoever may remove it may create it, so it is no sign of
  // missing rights and must not warn every later run.
  if (!plat::files().createNew(probe) &&
      !(plat::files().removeFile(probe, plat::ReadOnlyFile::Leave) && plat::files().createNew(probe)))
    return false;
  plat::files().removeFile(probe, plat::ReadOnlyFile::Leave);
  bool nt = plat::IsNtVersion(plat::sys().version());
  const char* path = nt ? core::kSystemEnvironmentKey
                        : "SYSTEM";
  plat::RegKey key = plat::reg().open(plat::kLocalMachine, path, plat::RegAccess::All);
  if (!key) return false;
  plat::reg().close(key);
  return true;
}

bool LoadSetupConfiguration() {
  SetupContext& c = Ctx();
  if (!CheckAdminRights()) Ask(Box::NotAdministrator);  // a warning only
  c.CaptionStringId = RowOf(Text::SetupCaption).englishId;

  for (FeatureWord w : {kEditionMask, kTools51Mask, kToolsXAMask, kToolsST6Mask, kToolsST5Mask,
                        kToolsST7Mask, kAddOnMask})
    ReadFeatureWord(w);
  std::string text;
  float addOn = 0.0f;
  if (ReadMediumValue("INSTADON.INI", "ADDON", text) && ScanFloat(text, addOn))
    c.AddOnVersion = addOn;
  c.PatchMask = 0;
  c.PatchBuild.clear();
  std::uint32_t patch = 0;
  if (ReadMediumValue("PATCH.INI", "PATCH", text) && ScanHex32(text, patch)) c.PatchMask = patch;
  if (ReadMediumValue("PATCH.INI", "BN", text)) c.PatchBuild = text;
  if (ReadMediumValue("PATCH.INI", "DISK", text)) c.PatchDisk = text;
  if (ReadMediumValue("PATCH.INI", "Desc", text)) c.PatchDesc = text;
  if (ReadMediumValue("PATCH.INI", "Dir", text)) c.PatchDir = text;
  ReadFeatureWord(kToolsMXMask);
  ReadFeatureWord(kToolsXEMask);

  c.LanguageOffset = plat::sys().systemDefaultLangId() == kFrenchFrance ? 1000 : 0;
  c.DestDir = "c:\\LUMO";

  plat::RegKey dirs = plat::reg().open(plat::kLocalMachine, kDefaultDirectoriesKey,
                                       plat::RegAccess::Query);
  if (dirs) {
    std::string idePath;
    std::string installDir;
    std::uint32_t type = 0;
    std::size_t needed = 0;
    if (plat::reg().readText(dirs, "PavoInst", kPathSize, installDir, type, needed) == plat::RegRead::Ok) {
      c.DestDir = installDir;
      idePath = c.DestDir.str() + "\\bin\\Lumo.exe";
      c.PreviousInstall = true;
    } else {
      std::string found;
      if (plat::sys().searchPath("Lumo.exe", found)) c.IdeOnPath = true;
    }
    plat::reg().close(dirs);
    if (!idePath.empty()) {
      ReadInstalledVersion(idePath);
    } else if (c.PatchMask != 0 || !IsFullEdition()) {
      return Fail(Box::IdeMissing);
    }
  } else {
    if (c.PatchMask != 0) return Fail(Box::IdeMissing);
    if (!IsFullEdition() && !HasFeature("MX-Tools") && !HasFeature("XE-Tools"))
      return Fail(Box::IdeMissing);
  }

  if (c.PatchMask != 0 && !c.PatchBuild.empty()) {
    std::string installed = UpperAnsi(ReadMiscValue(kMiscBuildNumber));
    c.PatchBuild = UpperAnsi(c.PatchBuild);
    if (installed.find(c.PatchBuild.view()) != std::string::npos) return true;
    return Fail(Box::VersionConflict);
  }

  if (!IsFullEdition() && c.AddOnVersion > c.InstalledVersion) return Fail(Box::VersionConflict);

  if (c.PreviousInstall) {
    c.UserName = ReadUserInfo(kUserName);
    c.Company = ReadUserInfo(kUserCompany);
  } else {
    std::string dir = c.DestDir.str() + "\\";
    std::string value;
    if (ReadSetupProfile(dir, "Name", "User", value, kNameSize, "BUILD.INI")) c.UserName = value;
    if (ReadSetupProfile(dir, "Company", "User", value, kNameSize, "BUILD.INI")) c.Company = value;
  }
  return true;
}

void LogConfiguration() {
  const SetupContext& c = Ctx();
  for (const FeatureFile& f : kFeatureFiles)
    LogLine(Format("config %s=0x%08lX", f.name, static_cast<unsigned long>(c.Words[f.word])));
  LogLine(Format("config LanguageOffset=%u", c.LanguageOffset));
  LogLine("config DestDir=" + c.DestDir.str());
  LogLine("config SourceDir=" + c.SourceDir.str());
  LogLine("config HelpFile=" + c.HelpFile.str());
  LogLine(Format("config PreviousInstall=%d", c.PreviousInstall ? 1 : 0));
  LogLine(Format("config IdeOnPath=%d", c.IdeOnPath ? 1 : 0));
  LogLine(Format("config InstalledVersion=%g", static_cast<double>(c.InstalledVersion)));
  LogLine(Format("config AddOnVersion=%g", static_cast<double>(c.AddOnVersion)));
  LogLine(Format("config PatchMask=0x%08lX", static_cast<unsigned long>(c.PatchMask)));
  LogLine("config PatchBuild=" + c.PatchBuild.str());
  LogLine("config PatchDisk=" + c.PatchDisk.str());
  LogLine("config PatchDesc=" + c.PatchDesc.str());
  LogLine("config PatchDir=" + c.PatchDir.str());
}

}  // namespace setup
