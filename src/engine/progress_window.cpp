/*
 * Forwards title, status, repaint and destroy to the platform's progress window. Each call does
 * nothing when the handle is empty, as it is for unattended runs.
 */
#include "engine/progress_window.h"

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

}  // namespace engine
