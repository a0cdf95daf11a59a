#include "game/scenario/attacpl.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void attacpl::OnTriggerEnter(Collider& other) {
  GameObject& touched = other.gameObject();
  if (touched.name == scenario::kPlayerObject) world().Destroy(&touched);
}

}  // namespace gorrim
