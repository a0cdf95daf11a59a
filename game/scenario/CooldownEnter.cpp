/*
 * Holds the collider disabled while fixed-step time adds up to the delay.
 */
#include "game/scenario/CooldownEnter.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace gorrim {

void CooldownEnter::OnCreate() {
  col = gameObject().GetComponent<Collider>();
  if (col) col->SetEnabled(false);
}

void CooldownEnter::OnFixedUpdate() {
  sec += world().deltaTime();
  // The sum is not reset, so every later step enables the collider again, even if something else
  // disabled it.
  if (sec > maxsec && col) col->SetEnabled(true);
}

}  // namespace gorrim
