/*
 * Sets the material again on every matching entry; without a target object or a renderer on it,
 * nothing changes.
 */
#include "game/scenario/checkInside.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void checkInside::OnTriggerEnter(Collider& other) {
  if (other.gameObject().name != scenario::kPlayerObject || !list) return;
  if (Renderer* r = list->GetComponent<Renderer>()) r->SetMaterial(check);
}

}  // namespace gorrim
