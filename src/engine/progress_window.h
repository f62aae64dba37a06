// The window that shows what the engine is doing: created by the first
// component, kept for the following ones, closed by a cancelled prompt.
// Unattended runs create no window; the object then only keeps the texts.
#pragma once

#include <string>

#include "platform/platform.h"

namespace engine {

class ProgressWindow {
 public:
  explicit ProgressWindow(plat::WindowId window) : window_(window) {}
  void SetTitle(const std::string& title);
  // The gauge moves only when percent is not -1; it never passes 100.
  void SetStatus(const std::string& text, int percent);
  void Repaint();
  void Destroy();

 private:
  plat::WindowId window_;
};

}  // namespace engine
