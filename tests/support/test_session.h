// The engine's view of a setup for tests: English components, and a
// setup-path prompt that records what it was asked and gives `answer`
// (Cancel when it is empty).
#pragma once

#include <string>
#include <vector>

#include "engine/session.h"

namespace testsupport {

class TestSession final : public engine::Session {
 public:
  bool ComponentsInEnglish() const override { return english; }
  bool PromptForSetupPath(const std::string& message, std::string& location) override {
    prompts.push_back(message + " [" + location + "]");
    if (answer.empty()) return false;
    location = answer;
    return true;
  }
  bool english = true;
  std::string answer;
  std::vector<std::string> prompts;
};

}  // namespace testsupport
