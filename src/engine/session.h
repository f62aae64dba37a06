// The engine's view of the running setup. The application implements it and
// hands it to every engine call, so the engine never reaches up into the
// wizard: the language of the component files, the progress window kept
// from one component to the next, how the user is asked for another disk,
// the command line, and what the engine carries between components.
#pragma once

#include <memory>
#include <string>

#include "core/run_options.h"
#include "engine/engine_state.h"

namespace engine {

class ProgressWindow;

class Session {
 public:
  Session();
  virtual ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // True: component files come from the medium's "English\" directory,
  // false: from "French\".
  virtual bool ComponentsInEnglish() const = 0;
  // The setup-path prompt: true with the edited location on OK, false when
  // the user gives up the component.
  virtual bool PromptForSetupPath(const std::string& message, std::string& location) = 0;

  const core::RunOptions& Options() const;
  EngineState& State() { return state_; }

  // The progress window, created by the first component; null before.
  ProgressWindow* Progress() { return progress_.get(); }
  ProgressWindow& EnsureProgressWindow();
  // Destroys the window; the next component makes a new one.
  void CloseProgressWindow();

 private:
  EngineState state_;
  std::unique_ptr<ProgressWindow> progress_;
};

}  // namespace engine
