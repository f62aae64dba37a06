// The in-memory machine the driver installer's tests run the program on:
// the medium in place, the run log read back, the boxes it logged.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "fake_driver_system.h"
#include "pardrvinst/program.h"

namespace pardrv {
namespace testmachine {

using testing::FakeDriverSystem;
using testing::FakeService;
using Boxes = std::vector<std::pair<std::string, std::string>>;

inline constexpr char kCaption[] = "CRV Parallel Driver Install";
inline constexpr char kAdmin[] = "You must have administrator privilege to perform this driver installation";
inline constexpr char kLog[] = "C:\\logs\\pardrv.log";

// A machine with the medium in place: the program and the driver image.
struct Machine : FakeDriverSystem {
  Machine() { files[mediumFile("parstm.sys")].content = "driver image"; }
  int run(std::vector<std::string> args) {
    args.push_back(std::string("-LOG=") + kLog);
    return RunProgram(*this, args);
  }
  const std::vector<std::string>& log() { return logs.at(kLog); }
  Boxes loggedBoxes() {
    Boxes out;
    for (const std::string& line : log())
      if (line.rfind("box ", 0) == 0) {
        std::size_t bar = line.find(" | ");
        out.emplace_back(line.substr(4, bar - 4), line.substr(bar + 3));
      }
    return out;
  }
  bool leaksNoHandle() const { return openHandles.empty(); }
  bool called(const std::string& call) const {
    for (const auto& c : calls)
      if (c == call) return true;
    return false;
  }
};

}  // namespace testmachine
}  // namespace pardrv
