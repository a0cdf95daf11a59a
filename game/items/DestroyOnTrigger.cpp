/*
 * Destroys its own object, not the entering one, once the entering collider's object has the tag.
 */
#include "game/items/DestroyOnTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"

namespace gorrim {

void DestroyOnTrigger::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag(m_Tag)) world().Destroy(&gameObject());
}

}  // namespace gorrim
