#pragma once
// Whether look and fire input go to the character. Shared by the input mappers and the HUD;
// state of the current world.
//
// Pointer capture follows it: at the end of every frame the cursor is captured (hidden and
// held, the window then feeds relative motion) exactly when MouseLocked holds and a keyboard
// and mouse controller fed the mouse to a view this frame (TakeMouseLook). So a menu or the
// inventory clearing MouseLocked, the player's death, a scene without a player or the touch
// controls taking over all release the pointer by the next frame.
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace gorrim {

class MouseLock {
 public:
  MouseLock() = delete;
  static bool& MouseLocked() { return World::Current()->system<State>().locked; }
  // A keyboard and mouse controller turned a view with the mouse this frame.
  static void TakeMouseLook() { World::Current()->system<State>().lookTaken = true; }

  struct State : WorldSystem {
    explicit State(World& world) : world_(world) {}
    void OnFrameEnd() override {
      world_.system<Input>().SetCursorLocked(locked && lookTaken);
      lookTaken = false;
    }
    bool locked = false;
    bool lookTaken = false;

   private:
    World& world_;
  };
};

}  // namespace gorrim
