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
  if (auto* woodFoot = player->GetComponent<WoodFoot>()) woodFoot->SetEnabled(wood);
  if (auto* normal = player->GetComponent<CharacterFootStep>()) normal->SetEnabled(!wood);
}

void WoodFootSteps::OnTriggerEnter(Collider& other) { UseWood(other, true); }

void WoodFootSteps::OnTriggerExit(Collider& other) { UseWood(other, false); }

}  // namespace gorrim
