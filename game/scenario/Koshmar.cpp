/*
 * Sends the player to the nightmare scene on entering the trigger, by a clean change that also
 * destroys active objects which would survive a scene load.
 */
#include "game/scenario/Koshmar.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/scenario/SceneChange.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void Koshmar::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name != scenario::kPlayerObject) return;
  SceneChange::Clean(world(), scenario::kNightmareScene);
}

}  // namespace gorrim
