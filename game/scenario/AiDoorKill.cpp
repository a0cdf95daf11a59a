/*
 * Filters trigger entries by tag and destroys the object that entered, not the one carrying this
 * component.
 */
#include "game/scenario/AiDoorKill.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void AiDoorKill::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  if (touched.CompareTag(scenario::kDoorTag)) world().Destroy(&touched);
}

}  // namespace gorrim
