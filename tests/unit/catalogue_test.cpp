// The tool-chain catalogue against the names the environment publishes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/tool_names.h"
#include "registration/catalogue.h"

namespace {

// Publication walks the fixed names: a catalogue name spelt otherwise would
// be staged and never reach the registry. Only "LIBMGRMC" is meant so.
TEST(RegistrationProgram, CatalogueToolsAndTargetsAreThoseThatArePublished) {
  std::set<std::string> published(std::begin(core::kToolNames), std::end(core::kToolNames));
  std::vector<std::string> unpublished;
  for (const registration::ToolRow& t : registration::kTools)
    if (!published.count(t.name)) unpublished.push_back(t.name);
  EXPECT_EQ(unpublished, std::vector<std::string>{"LIBMGRMC"});
  std::set<std::string> targets;
  for (const registration::TargetRow& t : registration::kTargets) targets.insert(t.name);
  EXPECT_EQ(targets, std::set<std::string>(std::begin(core::kTargetNames), std::end(core::kTargetNames)));
}

}  // namespace
