/*
 * Schedules its own removal at the start, then advances along its local forward axis: at 100 units
 * per second, a 0.02 s step moves it 2 units.
 */
#include "game/characters/ProjectileMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace gorrim {

void ProjectileMove::OnStart() { world().Destroy(&gameObject(), kLifeTime); }

void ProjectileMove::OnFixedUpdate() {
  transform().Translate(math::kForward * (Speed * world().clock().fixedDeltaTime), Space::Self);
}

}  // namespace gorrim
