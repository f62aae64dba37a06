// The folders the engine makes: each level probed for writing without
// touching what is there, and a network path walked from below its share.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/directory_chain.h"
#include "engine/uninstall_log.h"
#include "engine_fixture.h"

using namespace enginetest;

namespace {

using DirectoryChainTest = EngineTest;

// The writability probe of every level, and the destination's own, never
// opens a file that is there: a user's "test.tmp" keeps its content, and
// nothing but what the probe made is removed.
TEST_F(DirectoryChainTest, TheProbeNeverTouchesAFileThatIsThere) {
  const struct {
    const char* what;
    void (*act)();
  } cases[] = {
      {"the levels of a new directory", [] { engine::CreateDirectoryChain("C:\\WORK\\LUMO\\BIN"); }},
      {"the destination", [] { engine::PrepareDestination(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    core::Ctx().DestDir = "C:\\WORK\\LUMO";
    for (const char* dir : {"C:\\WORK\\", "C:\\WORK\\LUMO\\"}) {
      p.files.put(std::string(dir) + "test.tmp", "a user's notes");
      p.files.put(std::string(dir) + "test1.tmp", "more notes");
    }
    std::vector<std::string> probes;
    p.files.onCreate = [&](const std::string& folded) { probes.push_back(folded); };
    c.act();
    p.files.onCreate = nullptr;
    for (const char* dir : {"C:\\WORK\\", "C:\\WORK\\LUMO\\"}) {
      EXPECT_EQ(p.files.get(std::string(dir) + "test.tmp"), "a user's notes") << dir;
      EXPECT_EQ(p.files.get(std::string(dir) + "test1.tmp"), "more notes") << dir;
      EXPECT_FALSE(p.files.has(std::string(dir) + "test2.tmp")) << dir;
    }
    // Each existing level was probed with a name of its own, inside it.
    EXPECT_NE(std::find(probes.begin(), probes.end(), fake::Fold("C:\\WORK\\LUMO\\test2.tmp")), probes.end());
    EXPECT_TRUE(BoxTexts().empty());
  }
}

// A network destination is walked from below its share: neither the server
// nor the share is a level to make.
TEST_F(DirectoryChainTest, ANetworkPathIsMadeBelowItsShare) {
  p.files.dirs.insert(fake::Fold("\\\\server\\share"));
  std::vector<std::string> announced;
  EXPECT_TRUE(engine::CreateDirectoryChain("\\\\server\\share\\LUMO\\BIN\\", [&](const std::string& level) {
    announced.push_back(level);
    return true;
  }));
  EXPECT_EQ(announced, (std::vector<std::string>{"\\\\server\\share\\LUMO", "\\\\server\\share\\LUMO\\BIN"}));
  EXPECT_TRUE(p.files.dirs.count(fake::Fold("\\\\server\\share\\LUMO\\BIN")));
}

}  // namespace
