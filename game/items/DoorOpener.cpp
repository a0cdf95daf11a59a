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
  if (!boarded || !first || !second) return;
  // Exact comparison on purpose: a board that has been knocked at all counts as off.
  if (first->transform().localPosition() != woodpos && second->transform().localPosition() != woodpos2) {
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
  if (GameObject* lock = zamok.get()) {
    if (!lock->GetComponent<Rigidbody>()) lock->AddComponent<Rigidbody>();
    world().Destroy(lock, kLockLifeTime);
  }
  if (!boarded) {
    Door = IceDoor;
    world().log().Info(kUnlockedLine);
  }
}

}  // namespace gorrim
