// One table of cases for the platform layer, compiled twice: into a native
// test that runs each case against the in-memory platform, and into a
// Windows probe that runs it against the product's Win32 backends. Each
// case calls the platform interfaces and describes what it saw in one line;
// both sides must give the line the case expects, so the in-memory model
// cannot drift from what Windows does.
#pragma once

#include <string>
#include <vector>

namespace conformance {

// What a case needs of the machine that the platform interfaces do not
// offer; each side does it in its own way.
class World {
 public:
  virtual ~World() = default;
  // An empty folder of the case's own on drive C: (no trailing backslash).
  virtual std::string root() = 0;
  virtual void setReadOnly(const std::string& path) = 0;
  // Keeps the file open, sharing nothing, until the case ends.
  virtual void holdOpen(const std::string& path) = 0;
};

struct Case {
  const char* area;  // files, version, registry, profile, shell, system
  const char* name;
  // The outcome, with the case's folder written <root>, the Windows and
  // system directories <win> and <sys>, and the version library's
  // temporary names VER?.TMP.
  const char* expected;
  // Where Wine is known to differ from Windows: what it gives, and why.
  const char* wine;
  const char* why;
  std::string (*run)(World&);
};

const std::vector<Case>& Cases();

// Runs one case and writes its outcome as `expected` is written.
std::string Outcome(const Case& c, World& w, const std::string& windowsDir,
                    const std::string& systemDir);

// The bytes of a small DLL image whose version resource gives the fixed
// file version major.minor.0.0 (the FileVersion text "major.minor").
std::string VersionedImage(unsigned major, unsigned minor);

}  // namespace conformance
