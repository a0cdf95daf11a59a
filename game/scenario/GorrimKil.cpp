/*
 * Polls the scene by name and queues the spawner for destruction once both objects are found in
 * the same frame.
 */
#include "game/scenario/GorrimKil.h"

#include "engine/core/World.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void GorrimKil::OnUpdate() {
  gorrimSpawn = world().Find(scenario::kGorrimSpawn);
  gorrimdie = world().Find(scenario::kGorrimDeadBody);
  // The destroyPending() test keeps a spawner already queued for removal from being queued again.
  if (gorrimdie && gorrimSpawn && !gorrimSpawn->destroyPending()) world().Destroy(gorrimSpawn.get());
}

}  // namespace gorrim
