/*
 * Subtracts damage, then either destroys the agent or sets it on the player. Death returns early,
 * so a dying agent starts no chase.
 */
#include "game/ai/node_AIHealth.h"

#include "engine/core/World.h"
#include "game/ai/node_AIMovement.h"

namespace gorrim {

void node_AIHealth::OnStart() { aim = gameObject().GetComponent<node_AIMovement>(); }

void node_AIHealth::Damage(float damage) {
  HP -= damage;
  if (HP <= 0) {
    if (spawnOnDeath) world().Instantiate(*spawnOnDeath, transform().position(), transform().rotation());
    world().Destroy(&gameObject());
    return;
  }
  // Damage may arrive before OnStart has filled the pointer.
  if (!aim) aim = gameObject().GetComponent<node_AIMovement>();
  if (aim && !aim->chase && aim->target) aim->pursuePlayer(aim->playerVisible());
}

}  // namespace gorrim
