/*
 * Both ways out go through MainMenu: the trigger checks for the player first, while a direct call
 * changes scene unconditionally.
 */
#include "game/scenario/EndTutorial.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/scenario/SceneChange.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void EndTutorial::MainMenu() { SceneChange::Clean(world(), scenario::kMainMenuScene); }

void EndTutorial::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name == scenario::kPlayerObject) MainMenu();
}

}  // namespace gorrim
