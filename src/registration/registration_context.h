// The context every registration writer receives: whether the run goes on,
// and the way to the component engine and the main window.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace engine {
class Session;
}

namespace registration {

class RegistrationContext {
 public:
  explicit RegistrationContext(engine::Session& session) : session_(session) {}
  RegistrationContext(const RegistrationContext&) = delete;
  RegistrationContext& operator=(const RegistrationContext&) = delete;

  // Runs one component script through the engine, but only while the run
  // goes on; the result becomes ContinueFlag. True when the script ran to
  // its end.
  bool Install(std::string_view component);

  // Owner of the writers' boxes, redrawn after the core's directories.
  plat::WindowId MainWindow() const { return plat::ui().mainWindow(); }

  // 1 until the first component fails, then 0 for the rest of the run.
  int ContinueFlag = 1;

 private:
  engine::Session& session_;
};

}  // namespace registration
