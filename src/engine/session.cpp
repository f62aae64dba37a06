/*
 * Creates the progress window on first demand and owns it until it is closed or the session ends.
 */
#include "engine/session.h"

#include "core/setup_context.h"
#include "engine/progress_window.h"

namespace engine {

Session::Session() = default;

Session::~Session() { CloseProgressWindow(); }

const core::RunOptions& Session::Options() const { return core::Options(); }

ProgressWindow& Session::EnsureProgressWindow() {
  if (!progress_) {
    plat::WindowId w = plat::kNoWindow;
    // A silent run still gets a ProgressWindow object holding kNoWindow, so callers of
    // EnsureProgressWindow always have an object to use.
    if (!Options().silent)
      w = plat::progress().create(plat::ui().mainWindow(),
                                  core::Ctx().SourceDir.str() + "INSTALL.AVI");
    progress_ = std::make_unique<ProgressWindow>(w);
  }
  return *progress_;
}

void Session::CloseProgressWindow() {
  if (!progress_) return;
  progress_->Destroy();
  progress_.reset();
}

}  // namespace engine
