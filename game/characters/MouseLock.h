#pragma once
// Whether look and fire input go to the character. Shared by the input mappers and the HUD;
// state of the current world.
#include "engine/core/World.h"

namespace gorrim {

class MouseLock {
 public:
  MouseLock() = delete;
  static bool& MouseLocked() { return World::Current()->system<State>().locked; }

  struct State : WorldSystem {
    explicit State(World&) {}
    bool locked = false;
  };
};

}  // namespace gorrim
