/*
 * Counts uses in one method and compares in the per-frame update; with maxnum 2, the third use
 * enables the zone.
 */
#include "game/scenario/krat.h"

#include "engine/physics/Collider.h"

namespace gorrim {

void krat::OnCreate() {
  if (zone) zone->SetEnabled(false);
}

void krat::Pickup(CharacterSystem* /*character*/) { ++num; }

void krat::OnUpdate() {
  if (num > maxnum && zone) zone->SetEnabled(true);
}

}  // namespace gorrim
