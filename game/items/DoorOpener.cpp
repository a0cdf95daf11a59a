#include "game/items/DoorOpener.h"

#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "game/items/DoorFrame.h"
#include "game/items/InteractNames.h"

namespace gorrim {

void DoorOpener::OnStart() {
  if (locked) {
    IceDoor = Door;
    Door = nullptr;
  }
  if (GameObject* board = wood.get()) woodpos = board->transform().localPosition();
  if (GameObject* board = wood2.get()) woodpos2 = board->transform().localPosition();
}

void DoorOpener::OnUpdate() {
  UpdateFunction();
  GameObject* first = wood.get();
  GameObject* second = wood2.get();
  if (!boarded || (!first && !second)) return;
  // Exact comparison on purpose: a board that has been knocked at all counts as off. A board
  // that no longer exists (broken apart) is off too; otherwise the other board's reference
  // would never be cleared and the door would stay nailed shut.
  auto off = [](const GameObject* board, const Vec3& start) { return !board || board->transform().localPosition() != start; };
  if (off(first, woodpos) && off(second, woodpos2)) {
    wood = nullptr;
    wood2 = nullptr;
  }
}

void DoorOpener::Pickup(CharacterSystem* character) {
  if (boarded && !locked) {
    if (wood || wood2) {
      world().log().Info(kBoardedLine);
      return;
    }
    Door = IceDoor;
    boarded = false;
  }
  if (DoorFrame* door = Door.get()) door->Access(character);
  ObjectTrigger::Pickup(character);
}

void DoorOpener::KeyEnter() {
  locked = false;
  ActiveText = UnlockedText;
  if (GameObject* lock = zamok.get()) {
    if (!lock->GetComponent<Rigidbody>()) lock->AddComponent<Rigidbody>();
    world().Destroy(lock, kLockLifeTime);
  }
  if (!boarded) {
    // A door that was never locked has no held-back door: keep the one it opens.
    if (IceDoor) Door = IceDoor;
    world().log().Info(kUnlockedLine);
  }
}

}  // namespace gorrim
