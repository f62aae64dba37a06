// The registration writers: one per tool, tool chain, simulator or emulator
// product. Each is a row of a program of small steps (install a component,
// stage a catalogue row, run a member writer, remove a stale entry) that one
// interpreter runs; the few steps that are not data have handlers of their own.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/features.h"
#include "registration/registration_context.h"

namespace registration {

// Runs the writer of that name: its test, then either its steps or, when
// the test fails, its removals. False when there is no such writer.
bool RunWriter(RegistrationContext& ctx, std::string_view name);

// The writers that follow the core and add-on writers, in their run order.
std::span<const char* const> RunOrder();

// Every step whose writer, catalogue row, handler or condition word does not
// exist, one description each; empty for a sound program (tests check it).
std::vector<std::string> UnresolvedSteps();

// The words of a condition (below) that are no keyword: HasFeature would
// answer 0 for them whatever the medium says.
std::vector<std::string> UnknownConditionWords(std::string_view condition);

// A writer test or a step condition over the feature words: alternatives
// separated by "|", each a "&"-joined list of keywords, "!" before one that
// must be absent, "@full" for a LUMO edition; null or empty always holds.
bool ConditionHolds(core::FeatureWords words, const char* condition);

}  // namespace registration
