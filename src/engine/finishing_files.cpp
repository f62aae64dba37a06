/*
 * Finishes a setup run: it copies the release documents, writes the installation's BUILD.INI
 * manifest and updates the system's uninstall entry. Each file these steps create is named in the
 * uninstall log before it is written, and a log line that cannot be added means that file is not
 * written. Versions are read from per-family INI files on the medium. A full edition writes the
 * user, build and logo values afresh, while any other package extends the build number already
 * installed. All settings come from the shared setup context.
 */
#include "engine/finishing_files.h"

#include "engine/engine_text.h"
#include "engine/uninstall_log.h"
#include "platform/platform.h"
#include "core/tool_names.h"
#include "core/features.h"
#include "core/profile_io.h"
#include "core/registry_paths.h"
#include "core/registry_values.h"
#include "core/setup_context.h"
#include "core/shared_names.h"
#include "core/text_rules.h"

namespace engine {

namespace {

// Largest value read from a profile or from the uninstall command.
constexpr std::size_t kValueSize = 260;

// Joined with the tool and product names in VersionedNames, each then looked up in its version
// file.
const char* const kUtilityNames[] = {
    "TWBNX500.UTL", "GenTrace.UTL", "MainSMXA.UTL", "MoniSMXA.UTL", "TraceSTC.UTL",
    "MainSTC.UTL",  "MoniSTC.UTL",  "TraceS51.UTL", "MainS51.UTL",  "MoniS51.UTL",
};

const char* const kProductNames[] = {
    "LUMO", "Kernel-51", "Kernel-XA", "80251 ROM-Monitor", "80C51 ROM-Monitor", "XA ROM-Monitor",
    "EMUST6",
};

// Names whose version lives in the XA file whatever they contain.
const char* const kXaFileNames[] = {"AM51 to AMXA", "R2P", "ODB"};

// The first of these (case-sensitive) parts of a name picks its file.
const struct {
  const char* part;
  const char* family;
} kFamilyParts[] = {
    {"51", "51"},   {"XA", "XA"},   {"ST6", "ST6"}, {"ST5", "ST5"}, {"ST7", "ST7"},
    {"STC", "STC"}, {"MC", "MIC"},  {"MX", "MX"},   {"XE", "XE"},   {"UTL", "UTL"},
};

// One tool is recorded under another section name.
std::string_view ManifestSection(std::string_view name) {
  // Any name other than "LXE" is its own section.
  return name == "LXE" ? std::string_view("LKE") : name;
}

// The line goes first: a setup stopped half-way through the copy leaves no
// file the uninstaller cannot find.
void CopyDocument(std::string_view from, const std::string& to) {
  // When the log line cannot be added, the document is not copied at all.
  if (!AppendUninstallLine("copy", to)) return;
  // SourceDir is joined with no separator added, as in FromMedium, while DestDir paths below add
  // one.
  plat::files().copy(core::Ctx().SourceDir.str() + std::string(from), to, true);
}

bool FromMedium(const char* key, const char* section, std::string& value) {
  // True only when ReadSetupProfile reports 1; the value is then the medium's, up to kValueSize.
  return core::ReadSetupProfile(core::Ctx().SourceDir.view(), key, section, value, kValueSize,
                                 "BUILD.INI") == 1;
}

bool FromManifest(const char* key, const char* section, std::string& value) {
  // The same read against the installation's own manifest, so the name carries the separator
  // DestDir lacks.
  return core::ReadSetupProfile(core::Ctx().DestDir.view(), key, section, value, kValueSize,
                                 "\\BUILD.INI") == 1;
}

// The installation's BUILD.INI, named in the log before the first write can
// create it, so it is in the log whenever it exists.
class Manifest {
 public:
  // alreadyNamed is true when the caller has already logged BUILD.INI.
  explicit Manifest(bool alreadyNamed) : named_(alreadyNamed) {}
  void Write(std::string_view key, std::string_view section, const std::string& value) {
    // A failed log line leaves named_ false, so the next Write tries to log it again.
    if (!named_) named_ = static_cast<bool>(AppendUninstallLine("copy", core::Ctx().DestDir.str() + "\\BUILD.INI"));
    if (!named_) return;  // never a file the log does not name
    core::WriteLumoProfile(key, section, value, "BUILD.INI");
  }

 private:
  bool named_;
};

void WriteVersion(Manifest& manifest, std::string_view name) {
  std::string value;
  // Example: "LXE" is read from section LXE of BUILDXE.INI (its "XE" part) and written to section
  // LKE.
  if (core::ReadSetupProfile(core::Ctx().SourceDir.view(), "VERSION", name, value, kValueSize,
                              VersionFileFor(name)) == 1)
    manifest.Write("VERSION", ManifestSection(name), value);
}

void WriteDefaultMicro(const std::string& micro) {
  // The key is created and closed even when micro is empty; only the 80C51 value depends on it.
  plat::RegKey lumo = plat::reg().create(plat::kCurrentUser, core::kLumoKey, false);
  if (!lumo) return;
  if (!micro.empty()) {
    plat::RegKey sub = plat::reg().create(lumo, "80C51", false);
    if (sub) {
      plat::reg().setText(sub, "MicroName", micro, plat::kRegSz);
      plat::reg().close(sub);
    }
  }
  plat::reg().close(lumo);
}

void WriteFullEditionValues(Manifest& manifest) {
  const core::SetupContext& c = core::Ctx();
  // User name and company go under [User] from the setup context.
  manifest.Write("Name", "User", c.UserName.str());
  manifest.Write("Company", "User", c.Company.str());
  std::string v;
  if (FromMedium("BN", "BuildNumber", v)) {
    manifest.Write("BN", "BuildNumber", v);
    // The build number is also kept as a misc value, which UpdateUninstallEntry later reads.
    core::WriteMiscValue(core::kMiscBuildNumber, v.c_str());
  }
  if (FromMedium("DATE", "BuildNumber", v)) manifest.Write("DATE", "BuildNumber", v);
  if (FromMedium("TARGET", "Miscellaneous", v)) {
    manifest.Write("TARGET", "Miscellaneous", v);
    core::WriteMiscValue(core::kMiscTarget, v.c_str());
  }
  const struct {
    const char* key;
    int kind;
  } logos[] = {{"LOGOAVI", core::kMiscLogoAvi}, {"LOGOBMP", core::kMiscLogoBmp}};
  for (const auto& logo : logos) {
    if (!FromMedium(logo.key, "Miscellaneous", v)) continue;
    // A logo's file name from the medium becomes a full path under DestDir\BIN.
    std::string path = c.DestDir.str() + "\\BIN\\" + v;
    manifest.Write(logo.key, "Miscellaneous", path);
    core::WriteMiscValue(logo.kind, path.c_str());
  }
  // The default micro goes to the registry only, not into the manifest.
  if (FromMedium("DEFAULTMICRO", "Miscellaneous", v)) WriteDefaultMicro(v);
}

// Add-ons, tool releases and patches extend the installed build number.
void ExtendBuildNumber(Manifest& manifest) {
  const core::SetupContext& c = core::Ctx();
  std::string installed, medium;
  // Nothing is appended when the installed number already contains the medium's, so running the
  // same medium again leaves it as it is.
  if (FromManifest("BN", "BuildNumber", installed) && FromMedium("BN", "BuildNumber", medium) &&
      installed.find(medium) == std::string::npos) {
    // Example: installed "1234", medium "1240", patch disk "P2" give "1234 + 1240-P2".
    if (c.PatchMask && installed.find(c.PatchDisk.view()) == std::string::npos)
    {
      medium += '-';
      medium += c.PatchDisk.view();
    }
    std::string extended = installed;
    extended += " + ";
    extended += medium;
    manifest.Write("BN", "BuildNumber", extended);
    core::WriteMiscValue(core::kMiscBuildNumber, extended.c_str());
  }
  // Both dates are joined as installed + medium.
  if (FromManifest("DATE", "BuildNumber", installed) && FromMedium("DATE", "BuildNumber", medium))
    manifest.Write("DATE", "BuildNumber", installed + " + " + medium);
}

}  // namespace

std::string VersionFileFor(std::string_view name) {
  // The XA names are compared case-insensitively and win; family parts are then matched
  // case-sensitively in table order.
  for (const char* n : kXaFileNames)
    if (core::EqualsNoCase(name, n)) return "BUILDXA.INI";
  // Example: "MainS51.UTL" contains "51" before "UTL", so it takes BUILD51.INI.
  for (const auto& f : kFamilyParts)
    if (name.find(f.part) != std::string_view::npos) return std::string("BUILD") + f.family + ".INI";
  return "BUILD.INI";
}

void CopyReleaseDocuments() {
  const core::SetupContext& c = core::Ctx();
  std::string dest = c.DestDir.str();
  CopyDocument("license.txt", dest + "\\license.txt");
  CopyDocument("readme.txt", dest + "\\readme.txt");
  CopyDocument("HF.csv", dest + "\\BIN\\HF.csv");
  // The ST5 and ST7 tables are copied only when those feature words are set.
  if (c.Words[core::kToolsST5Mask]) CopyDocument("HFST5.csv", dest + "\\BIN\\HFST5.csv");
  if (c.Words[core::kToolsST7Mask]) CopyDocument("HFST7.csv", dest + "\\BIN\\HFST7.csv");
  if (core::IsFullEdition(c.Words)) {
    // The IDE writes its desktop later; the uninstaller must remove it too.
    std::string desktop = dest + "\\BIN" + "\\Pavo32.dsk";
    // Any existing desktop is removed first; the log line is added whether or not a file was
    // there.
    plat::files().removeFile(desktop, plat::ReadOnlyFile::Leave);
    AppendUninstallLine("copy", desktop);
  }
}

std::vector<std::string> VersionedNames() {
  // Order is tools, utilities, products; duplicates are kept and simply written twice.
  std::vector<std::string> names(std::begin(core::kToolNames), std::end(core::kToolNames));
  names.insert(names.end(), std::begin(kUtilityNames), std::end(kUtilityNames));
  names.insert(names.end(), std::begin(kProductNames), std::end(kProductNames));
  return names;
}

void WriteBuildManifest() {
  // A full edition names the manifest and VERSIONS.TXT first; any other
  // package names the manifest when it first writes to it.
  const core::SetupContext& c = core::Ctx();
  const bool full = core::IsFullEdition(c.Words);
  bool named = false;
  if (full) {
    // Only the BUILD.INI line decides named; the VERSIONS.TXT line's result is not checked.
    named = static_cast<bool>(AppendUninstallLine("copy", c.DestDir.str() + "\\BUILD.INI"));
    AppendUninstallLine("copy", c.DestDir.str() + "\\VERSIONS.TXT");
  }
  Manifest manifest(named);
  // Versions are written before the edition's other values.
  for (const std::string& name : VersionedNames()) WriteVersion(manifest, name.c_str());
  if (full)
    WriteFullEditionValues(manifest);
  else
    ExtendBuildNumber(manifest);
}

void UpdateUninstallEntry(std::uint64_t installedBytes) {
  const core::SetupContext& c = core::Ctx();
  plat::RegKey key = plat::reg().open(plat::kLocalMachine, core::kUninstallEntryKey, plat::RegAccess::All);
  if (!key) return;
  // The command is <folder>\<uninstaller> "<folder>\<log>": only an entry
  // whose quoted log is this installation's is ours to change.
  std::string command;
  std::uint32_t commandType = 0;
  std::size_t needed = 0;
  // Example: DestDir C:\LUMO gives "C:\LUMO\<log>" in quotes, compared against the end of the
  // command.
  std::string ownLog = "\"" + c.DestDir.str() + "\\" + core::kUninstallLogName + "\"";
  // The command is read up to kValueSize and must end, ignoring case, in this installation's
  // quoted log.
  if (plat::reg().readText(key, "UninstallString", kValueSize, command, commandType, needed) == plat::RegRead::Ok &&
      command.size() >= ownLog.size() &&
      core::EqualsNoCase(std::string_view(command).substr(command.size() - ownLog.size()), ownLog)) {
    // Shows this run's number only when WriteBuildManifest has already stored it.
    std::string build = core::ReadMiscValue(core::kMiscBuildNumber);
    if (!build.empty()) plat::reg().setText(key, "DisplayVersion", build, plat::kRegSz);
    // Rounded up to whole KB: 0 bytes gives 0, 1 gives 1, 1025 gives 2.
    std::uint64_t kb = (installedBytes + 1023) / 1024;
    std::uint32_t before = 0, type = 0;
    // A package other than a full edition adds to the size already recorded, and only when that
    // value is a DWORD.
    if (!core::IsFullEdition(c.Words) && plat::reg().readFourBytes(key, "EstimatedSize", before, type) &&
        type == plat::kRegDword)
      kb += before;
    // Sizes beyond a DWORD are clamped to 0xFFFFFFFF.
    plat::reg().setDword(key, "EstimatedSize", static_cast<std::uint32_t>(kb > 0xFFFFFFFFu ? 0xFFFFFFFFu : kb));
  }
  plat::reg().close(key);
}

}  // namespace engine
