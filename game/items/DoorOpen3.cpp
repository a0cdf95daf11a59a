/*
 * Destroys the touched object when its name equals kTarget exactly; the prop itself stays.
 */
#include "game/items/DoorOpen3.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"

namespace gorrim {

void DoorOpen3::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject && collision.gameObject->name == kTarget) world().Destroy(collision.gameObject);
}

}  // namespace gorrim
