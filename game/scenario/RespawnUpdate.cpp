/*
 * Filters trigger entries by exact object name and destroys the whole matching object, not just
 * its collider.
 */
#include "game/scenario/RespawnUpdate.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void RespawnUpdate::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  if (touched.name == scenario::kRespawn) world().Destroy(&touched);
}

}  // namespace gorrim
