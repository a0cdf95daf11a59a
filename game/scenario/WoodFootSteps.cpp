#include "game/scenario/WoodFootSteps.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/characters/CharacterFootStep.h"
#include "game/scenario/ScenarioNames.h"
#include "game/scenario/WoodFoot.h"

namespace gorrim {

void WoodFootSteps::UseWood(Collider& other, bool wood) {
  if (other.gameObject().name != scenario::kPlayerObject) return;
  GameObject* player = world().Find(scenario::kPlayerObject);
  if (!player) return;
  // The wooden footsteps are footsteps too: of all the player's, they alone sound on wood.
  for (CharacterFootStep* steps : player->GetComponents<CharacterFootStep>())
    steps->SetEnabled(dynamic_cast<WoodFoot*>(steps) ? wood : !wood);
}

void WoodFootSteps::OnTriggerEnter(Collider& other) { UseWood(other, true); }

void WoodFootSteps::OnTriggerExit(Collider& other) { UseWood(other, false); }

}  // namespace gorrim
