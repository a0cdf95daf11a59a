/*
 * Tests the tag of the object owning the entering collider, so an untagged child of a tagged
 * parent removes nothing.
 */
#include "game/scenario/attacNe.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void attacNe::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  if (touched.CompareTag(scenario::kEnemyTag)) world().Destroy(&touched);
}

}  // namespace gorrim
