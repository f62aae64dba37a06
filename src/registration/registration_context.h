// The context every registration writer receives: whether the run goes on,
// the run's setup context it decides by, and the way to the component engine
// and the main window.
#pragma once

#include <string_view>

#include "core/setup_context.h"
#include "platform/platform.h"

namespace engine {
class Session;
}

namespace registration {

class RegistrationContext {
 public:
  RegistrationContext(engine::Session& session, const core::SetupContext& setup)
      : session_(session), setup_(setup) {}
  RegistrationContext(const RegistrationContext&) = delete;
  RegistrationContext& operator=(const RegistrationContext&) = delete;

  // Runs one component script through the engine, but only while the run
  // goes on; the result becomes ContinueFlag. True when the script ran to
  // its end.
  bool Install(std::string_view component);

  // The feature words, folders and patch the writers' conditions and cells
  // read: the run's, fixed for the whole registration.
  const core::SetupContext& Setup() const { return setup_; }

  // Owner of the writers' boxes, redrawn after the core's directories.
  plat::WindowId MainWindow() const { return plat::ui().mainWindow(); }

  // 1 until the first component fails, then 0 for the rest of the run.
  int ContinueFlag = 1;

 private:
  engine::Session& session_;
  const core::SetupContext& setup_;
};

}  // namespace registration
