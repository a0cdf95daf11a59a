/*
 * Forwards a button click to a plain scene change in this component's own world.
 */
#include "game/scenario/aaa.h"

#include "engine/core/World.h"
#include "game/scenario/SceneChange.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void aaa::onclick() { SceneChange::Plain(world(), scenario::kTestMapScene); }

}  // namespace gorrim
