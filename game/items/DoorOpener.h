#pragma once
// The use point of a door that may be locked, nailed shut with two boards, or both.
//
// Locked: when the use point starts, the door moves from `Door` to `IceDoor`, so using it
// does nothing until a key reaches the lock (KeyEnter): the lock model drops and is removed
// after 3.5 s, and an unboarded door becomes usable at once (log line "key"); from then on
// the caption reads `UnlockedText`.
// Boarded (and not locked): every use writes "border" and does nothing while either board
// is still referenced; the references are cleared once each board has left its start
// position or no longer exists, and the next use takes `IceDoor` as the door, clears
// `boarded` and opens it.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"
#include "game/items/ObjectTrigger.h"

namespace gorrim {

class DoorFrame;

class DoorOpener : public ObjectTrigger {
 public:
  static constexpr float kLockLifeTime = 3.5f;  // seconds the dropped lock stays

  Ref<DoorFrame> Door;     // the door a use opens; empty while locked
  Ref<DoorFrame> IceDoor;  // the door held back until unlocked or unboarded
  bool locked = false;
  Ref<GameObject> zamok;  // the lock model
  bool boarded = false;
  Ref<GameObject> wood;  // the two boards
  Ref<GameObject> wood2;
  bool woodnull = false;  // kept for content; no behaviour
  Vec3 woodpos{0.0f};     // the boards' local positions when the use point started
  Vec3 woodpos2{0.0f};
  std::string UnlockedText = "Door";  // the caption once a key has opened the lock

  // The key reached the lock. A door without a held-back door (never locked) keeps `Door`.
  void KeyEnter();

  void Pickup(CharacterSystem* character) override;
  void OnStart() override;
  void OnUpdate() override;
};

}  // namespace gorrim
