/*
 * Turns the player's entry into a stored unlock followed by a return to the menu.
 */
#include "game/scenario/Basement.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "game/scenario/SceneChange.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void Basement::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name != scenario::kPlayerObject) return;
  prefs::SetInt(scenario::kChapter2Key, 1);
  // Saved before the scene change starts, so the unlock does not wait for a later save.
  prefs::Save();
  SceneChange::Clean(world(), scenario::kMainMenuScene);
}

}  // namespace gorrim
