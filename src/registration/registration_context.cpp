#include "registration/registration_context.h"

#include <string>

#include "engine/component_installer.h"
#include "engine/session.h"

namespace registration {

// After a failure, later calls return false without running anything, so one failed component
// stops the rest of the run.
bool RegistrationContext::Install(std::string_view component) {
  if (!ContinueFlag) return false;
  ContinueFlag = engine::InstallComponent(session_, std::string(component)) ? 1 : 0;
  return ContinueFlag != 0;
}

}  // namespace registration
