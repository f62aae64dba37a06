// The names that the setup and the uninstaller both use: files each of
// them writes or looks for, and the Windows keys one makes and the other
// removes. Spelled here once; every program takes them from here.
#pragma once

namespace core {

// ---- Files in the installation folder ----
inline constexpr char kUninstallerFileName[] = "PAVORMV.EXE";
inline constexpr char kUninstallLogName[] = "uninst.ins";
// The engine's scratch files: the extraction file in the installation
// folder, the staging name beside the file being installed (the fast path
// alternates between the two), the writability probe.
inline constexpr char kExtractionFileName[] = "tempfile.tmp";
inline constexpr char kStagingFileName[] = "tempdest.des";
inline constexpr char kProbeFileName[] = "test.tmp";

// ---- Windows entries (below HKEY_LOCAL_MACHINE) ----
inline constexpr char kUninstallEntryKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Lumo";
inline constexpr char kAppPathKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Lumo.exe";
inline constexpr char kSharedDllsKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\SharedDlls";
inline constexpr char kSystemEnvironmentKey[] =
    "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// Below HKEY_LOCAL_MACHINE and HKEY_CURRENT_USER.
inline constexpr char kShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

// ---- The program group ----
inline constexpr char kProgramGroupName[] = "Corvane Kit 6.1";
inline constexpr char kIdeLinkName[] = "Lumo IDE";
inline constexpr char kReferenceLinkName[] = "Lumo Reference";
inline constexpr char kUninstallLinkName[] = "Pavo Uninstall";
inline constexpr char kLinkExtension[] = ".lnk";

// ---- What a setup did to the machine outside its uninstall log ----
// A key of its own below HKEY_LOCAL_MACHINE\Software, created with the
// default rights (never a null DACL), so only administrators can change
// it; the uninstaller trusts nothing about the machine that is not here.
inline constexpr char kSetupRecordKey[] = "Software\\Pavo Setup\\6.1";
// REG_SZ: the full path of the uninstall log this record belongs to. The
// uninstaller acts only on that log.
inline constexpr char kRecordUninstallLog[] = "UninstallLog";
// REG_SZ: the entry the setup added to the machine's Path (absent: none
// added, it was there before or the system is not Windows NT).
inline constexpr char kRecordPathEntry[] = "PathEntry";
// Subkey: the Windows and system folder files this installation placed
// (the version library installed them, it did not keep a file already
// there), REG_SZ values "1", "2", ... each a full path.
inline constexpr char kRecordPlacedFilesKey[] = "Placed Files";
// Subkey: the build environment set on Windows NT: one REG_SZ value per
// system variable set, named as the variable and holding the value set,
// and kRecordPathElement when the setup put that element on Path.
inline constexpr char kRecordEnvironmentKey[] = "Environment";
inline constexpr char kRecordPathElement[] = "PathElement";
// Subkey: the lines appended to the boot drive's batch file elsewhere:
// "File" (its path), "Backup" (the backup made first) and REG_SZ values
// "1", "2", ... each a whole line as written.
inline constexpr char kRecordBatchLinesKey[] = "Batch Lines";
inline constexpr char kRecordBatchFile[] = "File";
inline constexpr char kRecordBatchBackup[] = "Backup";

}  // namespace core
