/*
 * One process-wide engine state; ResetEngineState restores its defaults.
 */
#include "engine/engine_state.h"

namespace engine {

namespace {
EngineState g_state;
}

EngineState& State() { return g_state; }
void ResetEngineState() { g_state = EngineState{}; }

}  // namespace engine
