/*
 * Takes a fixed amount off the inherited hit points for each matching trigger entry and leaves the
 * consequences to the base class.
 */
#include "game/scenario/GorrimHp.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void GorrimHp::OnTriggerEnter(Collider& other) {
  // Starting from 100, three entries leave 60, 20 and then -20.
  if (other.gameObject().CompareTag(scenario::kEnemyTag)) HP -= kDamagePerEntry;
}

}  // namespace gorrim
