#include "registration/registration.h"

#include "core/features.h"
#include "core/profile_io.h"
#include "core/setup_context.h"
#include "environment/ide_settings.h"
#include "platform/platform.h"
#include "registration/registration_context.h"
#include "registration/writers.h"

namespace registration {

bool RegisterToolChains(engine::Session& session) {
  const core::SetupContext& setup = core::Ctx();
  core::FeatureWords words = setup.Words;
  // A full edition starts from an empty staging profile; an add-on or a
  // release adds to the one already there.
  if (core::IsFullEdition(words))
    plat::files().removeFile(setup.WindowsDir.str() + "\\" + core::kLumoProfileName,
                             plat::ReadOnlyFile::Leave);
  bool installed;
  {
    RegistrationContext ctx(session, setup);
    if (!core::HasFeature(words, "RELEASE"))
      RunWriter(ctx, core::HasFeature(words, "LUMOST6") ? "LUMOST6" : "core");
    // The add-on writer runs even after a failed core: with nothing left to
    // install it does nothing.
    if (core::HasFeature(words, "AddOn-Tools")) RunWriter(ctx, "AddOn-Tools");
    for (const char* writer : RunOrder()) {
      if (!ctx.ContinueFlag) break;
      RunWriter(ctx, writer);
    }
    installed = ctx.ContinueFlag != 0;
  }
  environment::ConfigureEnvironment();
  return installed;
}

bool InstallPatch(engine::Session& session) {
  RegistrationContext ctx(session, core::Ctx());
  RunWriter(ctx, "patch");
  return ctx.ContinueFlag != 0;
}

}  // namespace registration
