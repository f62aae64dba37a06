// Building a component's script and data file from a manifest, and reading
// them back through the setup's own rules before they count as made.
#pragma once

#include <string>
#include <vector>

namespace mkcomponent {

// What one line of the written script is meant to be.
struct PlannedLine {
  enum class Kind {
    Generated,  // made by the tool: the setup must read exactly `words`
    Raw,        // given as it stands: the setup must accept it
    Unchecked,  // given as it stands for a medium that is broken on purpose
  };
  int manifestLine = 0;
  Kind kind = Kind::Generated;
  std::string text;                // as written, without the line end
  std::vector<std::string> words;  // Generated: the fields in order
  // A generated copy line: the entry it names, as the tool laid it out.
  bool copy = false;
  std::string storedName;
  std::string targetName;  // empty: none
  std::vector<std::string> flags;
  long offset = -1;
  std::string content;
  int percent = -1;
};

struct Component {
  std::string script;  // lines ended by CR LF
  std::string data;
  std::vector<PlannedLine> lines;  // one per script line
};

// Thrown with the manifest line (0 for none) of a refusal.
struct Refusal {
  int line;
  std::string message;
};

// Reads the manifest; throws Refusal for anything the setup could not read
// as written.
Component BuildComponent(const std::string& manifestPath);

// Reads the script back with the setup's line reader and checks every line
// against the plan, and every copy entry against the data file with the
// setup's extraction; throws Refusal naming the manifest line.
void VerifyComponent(const std::string& scriptPath, const std::string& dataPath,
                     const std::vector<PlannedLine>& plan);

// The whole tool: builds, writes <outDir>/<name>.INS and .DAT, verifies
// them. On a refusal nothing of the pair is left and `error` says why.
bool MakeComponent(const std::string& manifestPath, const std::string& outDir,
                   const std::string& name, std::string& error);

}  // namespace mkcomponent
