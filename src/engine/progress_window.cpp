#include "engine/progress_window.h"

#include "setup/run_options.h"
#include "setup/setup_app.h"
#include "setup/setup_context.h"

namespace engine {

void ProgressWindow::SetTitle(const std::string& title) {
  if (window_) plat::progress().setTitle(window_, title);
}

void ProgressWindow::SetStatus(const std::string& text, int percent) {
  if (!window_) return;
  plat::progress().setText(window_, text);
  if (percent != -1) plat::progress().setPercent(window_, percent > 100 ? 100 : percent);
}

void ProgressWindow::Repaint() {
  if (window_) plat::progress().repaint(window_);
}

void ProgressWindow::Destroy() {
  if (window_) plat::progress().destroy(window_);
  window_ = plat::kNoWindow;
}

ProgressWindow& EnsureProgressWindow(setup::SetupApp& app) {
  if (!app.Progress) {
    plat::WindowId w = plat::kNoWindow;
    if (!setup::Options().silent)
      w = plat::progress().create(plat::ui().mainWindow(),
                                  setup::Ctx().SourceDir.str() + "INSTALL.AVI");
    app.Progress = new ProgressWindow(w);
  }
  return *app.Progress;
}

void CloseProgressWindow(setup::SetupApp& app) {
  if (!app.Progress) return;
  app.Progress->Destroy();
  delete app.Progress;
  app.Progress = nullptr;
}

}  // namespace engine
