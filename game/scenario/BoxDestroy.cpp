/*
 * Destroys the struck object when its name is the window's; a collision that carries no object is
 * ignored.
 */
#include "game/scenario/BoxDestroy.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/scenario/ScenarioNames.h"

namespace gorrim {

void BoxDestroy::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->name == scenario::kWindowObject) world().Destroy(collision.gameObject);
}

}  // namespace gorrim
