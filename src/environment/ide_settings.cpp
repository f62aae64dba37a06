/*
 * Copies what the installation staged in LUMO.ini into the environment's registry keys and
 * finishes the installation. ConfigureEnvironment is the entry point: it may first clear an
 * earlier configuration, then runs ApplyIdeSettings, the debugger and toolbar defaults and the DOS
 * tools transfer. ApplyIdeSettings carries one ApplyRun through its steps, and each step that
 * creates a key passes its result to Check, so only the first failure shows the registry message
 * and later ones stay silent. The run also holds whether the default-directories key existed
 * before this run, and the staged IDE program path used by the full-edition steps.
 */
#include "environment/ide_settings.h"

#include <string>

#include "core/features.h"
#include "core/messages.h"
#include "core/registry_paths.h"
#include "core/setup_context.h"
#include "core/tool_names.h"
#include "environment/defaults.h"
#include "environment/derivatives.h"
#include "environment/fixed_paths.h"
#include "environment/lumo_profile.h"
#include "environment/path_variable.h"
#include "environment/publication.h"
#include "environment/registry_writer.h"
#include "environment/shortcuts.h"
#include "environment/windows_entries.h"

namespace environment {

namespace {

// What one ApplyIdeSettings keeps while it runs.
class ApplyRun {
 public:
  // The registry message, for the first key of the run that fails only.
  void RegistryError() {
    if (registryErrorShown_) return;
    registryErrorShown_ = true;
    core::Ask(core::Box::RegistryFailed);
  }
  void Check(bool created) {
    if (!created) RegistryError();
  }

  bool defaultDirectoriesExisted = false;
  std::string ideProgram;  // the staged "PavoBin" + "\Lumo.exe", or empty

 private:
  bool registryErrorShown_ = false;
};

const char* const kStagedDirectories[] = {"PavoBin", "PavoInc", "PavoLib", "PavoCCLib", "PavoHelp"};

void WriteDefaultDirectories(ApplyRun& run, const core::SetupContext& setup) {
  // Read before the Create on the next line, which makes the key exist; UpdateSharedLibraryCounts
  // later receives this earlier state.
  run.defaultDirectoriesExisted = KeyExists(plat::kLocalMachine, core::kDefaultDirectoriesKey);
  WriteKey key = WriteKey::Create(plat::kLocalMachine, core::kDefaultDirectoriesKey);
  if (!key) return run.RegistryError();
  if (core::IsFullEdition(setup.Words)) key.Text("PavoInst", setup.DestDir.view());
  std::string dir;
  // Names that are not staged in LUMO.ini write nothing.
  for (const char* name : kStagedDirectories)
    if (ReadLumoProfile(name, "Default Directories", dir)) key.Text(name, dir);
}

void WriteProject(ApplyRun& run) {
  WriteKey key = WriteKey::Create(plat::kLocalMachine, LumoSubkey("Project"));
  if (!key) return run.RegistryError();
  std::string last;
  if (ReadLumoProfile("Last Project", "Project", last)) key.Text("Last Project", last);
}

void DeleteSubkeys(const char* parentPath, const char* const* names, std::size_t count) {
  WriteKey parent = WriteKey::Open(plat::kLocalMachine, parentPath);
  if (!parent) return;
  // KeyOnly removes a name only when it has no subkeys left, and a missing parent skips the whole
  // list.
  for (std::size_t i = 0; i < count; ++i) plat::reg().deleteKey(parent.handle(), names[i], plat::KeyTree::KeyOnly);
}

}  // namespace

void ResetPreviousConfiguration() {
  const char* const settings[] = {"Default Directories", "Project"};
  DeleteSubkeys(core::kLumoKey, settings, 2);
  // The fixed target and tool subkeys go first, because the Targets and Tools keys deleted next
  // would otherwise still hold subkeys and stay.
  DeleteSubkeys(LumoSubkey("Targets").c_str(), core::kTargetNames, core::kTargetNameCount);
  DeleteSubkeys(LumoSubkey("Tools").c_str(), core::kToolNames, core::kToolNameCount);
  const char* const lists[] = {"Targets", "Tools"};
  DeleteSubkeys(core::kLumoKey, lists, 2);
  const char* const version[] = {"6.1"};
  DeleteSubkeys("Software\\CORVANE\\Lumo", version, 1);
}

int ApplyIdeSettings() {
  // Every key below HKEY_LOCAL_MACHINE and HKEY_CLASSES_ROOT needs that
  // descriptor: without it nothing is written, not even what needs no key
  // of its own (the shared-library records, the machine's Path).
  if (!plat::reg().canMakeNullDacl()) return 0;
  const core::SetupContext& setup = core::Ctx();
  core::FeatureWords words = setup.Words;
  ApplyRun run;
  std::string bin;
  // ideProgram stays empty when PavoBin is not staged, and the uninstall entry, application path
  // and project association then receive that empty text.
  if (ReadLumoProfile("PavoBin", "Default Directories", bin))
    run.ideProgram = PathText(bin, "\\", "Lumo.exe");

  WriteDefaultDirectories(run, setup);
  WriteProject(run);

  // These three imports report nothing; only the directory keys, simulators and checked
  // publications feed the once-per-run message.
  if (core::HasFeature(words, "ST5-Tools")) ImportSt5Derivatives();
  if (core::HasFeature(words, "MRKITools")) RegisterStcDerivatives();
  if (core::HasFeature(words, "ST7-Tools")) ImportSt7Derivatives();
  run.Check(RegisterSimulators(words));

  for (Publication kind : {Publication::Emulators, Publication::Help, Publication::Pdf})
    run.Check(Publish(kind));
  if (core::HasFeature(words, "ST6-Tools")) run.Check(Publish(Publication::ST6Derivatives));
  run.Check(Publish(Publication::Targets));
  run.Check(Publish(Publication::Tools));
  // UserTools is published without Check, so its failure shows no message.
  Publish(Publication::UserTools);

  if (core::IsFullEdition(words)) {
    WriteUninstallEntry(run.ideProgram);
    WriteApplicationPath(run.ideProgram);
    CreateProgramGroup();
    UpdateSharedLibraryCounts(run.defaultDirectoriesExisted);
    if (setup.IsNT) AddIdeToSystemPath();
    WriteProjectAssociation(run.ideProgram);
  }
  return 1;
}

void TransferDosTools() { Publish(Publication::DosTools); }

int ConfigureEnvironment() {
  const core::SetupContext& setup = core::Ctx();
  const bool full = core::IsFullEdition(setup.Words);
  // The reset runs before ApplyIdeSettings, so it cannot remove what this run writes.
  if (full && !setup.PreviousInstall) ResetPreviousConfiguration();
  ApplyIdeSettings();
  if (full) WriteDebugDefaults(setup.Words);
  WriteToolbarDefaults(setup.Words);
  TransferDosTools();
  return 0;
}

}  // namespace environment
