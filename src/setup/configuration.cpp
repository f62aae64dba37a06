#include "setup/configuration.h"

#include <string>

#include "platform/platform.h"
#include "core/features.h"
#include "core/log_events.h"
#include "core/messages.h"
#include "core/profile_io.h"
#include "core/registry_paths.h"
#include "core/registry_values.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "core/text_rules.h"

namespace setup {

using namespace core;

namespace {

constexpr std::size_t kMediumValueSize = 20;  // values longer than 19 characters are cut
constexpr std::uint16_t kFrenchFrance = 1036;

// A medium value, taken only when the reader reports it present.
bool ReadMediumValue(const SetupContext& c, const char* file, const char* key, std::string& out) {
  return ReadSetupProfile(c.SourceDir, key, "INSTALL", out, kMediumValueSize, file) == 1 &&
         out != "x";
}

void ReadFeatureWord(SetupContext& c, FeatureWord word) {
  std::string text;
  std::uint32_t value = 0;
  if (ReadMediumValue(c, kFeatureFiles[word].iniFile, "CODE", text) && ScanHex32(text, value))
    c.Words[word] = value;
}

bool Fail(Box box) {
  Ask(box);
  return false;
}

// "FileVersion" of the installed IDE, scanned as a number.
void ReadInstalledVersion(SetupContext& c, const std::string& idePath) {
  std::string text;
  float v = 0.0f;
  if (plat::ver().fileVersionText(idePath, text) && ScanFloat(text, v)) c.InstalledVersion = v;
}

// What the medium says about itself: its feature words, its add-on version
// and, for a service pack, the patch's values. A value a file does not give
// leaves the field as it was (the patch mask and build start empty).
void ReadMediumDescription(SetupContext& c) {
  for (FeatureWord w : {kEditionMask, kTools51Mask, kToolsXAMask, kToolsST6Mask, kToolsST5Mask,
                        kToolsST7Mask, kAddOnMask})
    ReadFeatureWord(c, w);
  std::string text;
  float addOn = 0.0f;
  if (ReadMediumValue(c, "INSTADON.INI", "ADDON", text) && ScanFloat(text, addOn))
    c.AddOnVersion = addOn;
  c.PatchMask = 0;
  c.PatchBuild.clear();
  std::uint32_t patch = 0;
  if (ReadMediumValue(c, "PATCH.INI", "PATCH", text) && ScanHex32(text, patch)) c.PatchMask = patch;
  if (ReadMediumValue(c, "PATCH.INI", "BN", text)) c.PatchBuild = text;
  if (ReadMediumValue(c, "PATCH.INI", "DISK", text)) c.PatchDisk = text;
  if (ReadMediumValue(c, "PATCH.INI", "Desc", text)) c.PatchDesc = text;
  if (ReadMediumValue(c, "PATCH.INI", "Dir", text)) c.PatchDir = text;
  ReadFeatureWord(c, kToolsMXMask);
  ReadFeatureWord(c, kToolsXEMask);
}

// What the registry's default directories say of an earlier installation.
enum class EarlierInstallation {
  NoRecord,             // no default directories at all
  RecordWithoutFolder,  // the key, but no installation folder in it
  Installed,            // an installation folder: the destination from now on
};

// Reads the earlier installation into the context: its folder becomes the
// destination, and its IDE's version is read; without a folder, whether an
// IDE lies on the search path.
EarlierInstallation ReadEarlierInstallation(SetupContext& c) {
  c.DestDir = "c:\\LUMO";
  plat::RegKey dirs = plat::reg().open(plat::kLocalMachine, kDefaultDirectoriesKey,
                                       plat::RegAccess::Query);
  if (!dirs) return EarlierInstallation::NoRecord;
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
  if (idePath.empty()) return EarlierInstallation::RecordWithoutFolder;
  ReadInstalledVersion(c, idePath);
  return EarlierInstallation::Installed;
}

// True when the medium adds to an installation that is not there: a service
// pack always, an add-on or release unless it brings the MX or XE tools,
// which install on their own where no default directories exist.
bool NeedsMissingInstallation(const SetupContext& c, EarlierInstallation found) {
  FeatureWords words = c.Words;
  switch (found) {
    case EarlierInstallation::Installed: return false;
    case EarlierInstallation::RecordWithoutFolder: return c.PatchMask != 0 || !IsFullEdition(words);
    case EarlierInstallation::NoRecord:
      return c.PatchMask != 0 || (!IsFullEdition(words) && !HasFeature(words, "MX-Tools") &&
                                  !HasFeature(words, "XE-Tools"));
  }
  return true;
}

// A service pack fits only the build it was made for: its build text must be
// part of the installed build number (both compared in upper case, and the
// pack's kept so).
bool PatchFitsInstalledBuild(SetupContext& c) {
  std::string installed = UpperAnsi(ReadMiscValue(kMiscBuildNumber));
  c.PatchBuild = UpperAnsi(c.PatchBuild);
  return installed.find(c.PatchBuild.view()) != std::string::npos;
}

// The user's name and company: those of the earlier installation, or those
// the destination's build file records.
void ReadUserDetails(SetupContext& c) {
  if (c.PreviousInstall) {
    c.UserName = ReadUserInfo(kUserName);
    c.Company = ReadUserInfo(kUserCompany);
    return;
  }
  std::string dir = c.DestDir.str() + "\\";
  std::string value;
  if (ReadSetupProfile(dir, "Name", "User", value, kNameSize, "BUILD.INI")) c.UserName = value;
  if (ReadSetupProfile(dir, "Company", "User", value, kNameSize, "BUILD.INI")) c.Company = value;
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
  ReadMediumDescription(c);
  c.LanguageOffset = plat::sys().systemDefaultLangId() == kFrenchFrance ? 1000 : 0;
  if (NeedsMissingInstallation(c, ReadEarlierInstallation(c))) return Fail(Box::IdeMissing);
  // A service pack shows no page that asks for the user's details.
  if (c.PatchMask != 0 && !c.PatchBuild.empty())
    return PatchFitsInstalledBuild(c) || Fail(Box::VersionConflict);
  if (!IsFullEdition(c.Words) && c.AddOnVersion > c.InstalledVersion) return Fail(Box::VersionConflict);
  ReadUserDetails(c);
  return true;
}

void LogConfiguration() {
  const SetupContext& c = Ctx();
  for (const FeatureFile& f : kFeatureFiles)
    Log<Event::Config>(f.name, Format("0x%08lX", static_cast<unsigned long>(c.Words[f.word])));
  Log<Event::Config>("LanguageOffset", c.LanguageOffset);
  Log<Event::Config>("DestDir", c.DestDir.str());
  Log<Event::Config>("SourceDir", c.SourceDir.str());
  Log<Event::Config>("HelpFile", c.HelpFile.str());
  Log<Event::Config>("PreviousInstall", c.PreviousInstall ? 1 : 0);
  Log<Event::Config>("IdeOnPath", c.IdeOnPath ? 1 : 0);
  Log<Event::Config>("InstalledVersion", Format("%g", static_cast<double>(c.InstalledVersion)));
  Log<Event::Config>("AddOnVersion", Format("%g", static_cast<double>(c.AddOnVersion)));
  Log<Event::Config>("PatchMask", Format("0x%08lX", static_cast<unsigned long>(c.PatchMask)));
  Log<Event::Config>("PatchBuild", c.PatchBuild.str());
  Log<Event::Config>("PatchDisk", c.PatchDisk.str());
  Log<Event::Config>("PatchDesc", c.PatchDesc.str());
  Log<Event::Config>("PatchDir", c.PatchDir.str());
}

}  // namespace setup
