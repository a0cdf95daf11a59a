#pragma once
// The physical model of a key. Whatever it touches, it is removed; when it touches a lock
// object whose name it fits ("DoorKey1" .. "DoorKey6" for Key1 .. Key6), that lock's
// DoorOpener is unlocked first (a fit of Key1 also writes the log line "dd").
#include "engine/core/Component.h"

namespace gorrim {

class DoorOpen : public Component {
 public:
  bool Key1 = false;
  bool Key2 = false;
  bool Key3 = false;
  bool Key4 = false;
  bool Key5 = false;
  bool Key6 = false;

  void OnCollisionEnter(const Collision& collision) override;
};

}  // namespace gorrim
