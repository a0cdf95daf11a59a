/*
 * Matches the touched object's name against the key flags, unlocks the lock that fits, then
 * destroys the key.
 */
#include "game/items/DoorOpen.h"

#include <array>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/items/DoorOpener.h"
#include "game/items/InteractNames.h"

namespace gorrim {

void DoorOpen::OnCollisionEnter(const Collision& collision) {
  if (GameObject* other = collision.gameObject) {
    const std::array<bool, 6> fits{Key1, Key2, Key3, Key4, Key5, Key6};
    for (size_t k = 0; k < fits.size(); ++k) {
      // Index k stands for lock k + 1: Key3 is fits[2] and fits only "DoorKey3".
      if (!fits[k] || other->name != "DoorKey" + std::to_string(k + 1)) continue;
      if (DoorOpener* opener = other->GetComponent<DoorOpener>()) opener->KeyEnter();
      if (k == 0) world().log().Info(kFirstKeyLine);
    }
  }
  world().Destroy(&gameObject());
}

}  // namespace gorrim
