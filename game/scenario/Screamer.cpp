/*
 * Requests the jump-scare scene as a clean change, so objects active at the call are destroyed at
 * the end of the frame.
 */
#include "game/scenario/Screamer.h"

#include "engine/core/World.h"
#include "game/scenario/SceneChange.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void Screamer::Skibidi() { SceneChange::Clean(world(), scenario::kScreamerScene); }

}  // namespace gorrim
