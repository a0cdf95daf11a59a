#pragma once
// The aiming mark of a first-person item. Hit() is called when the local player's shot
// lands so that the hit mark shows for a moment; drawing is done by the HUD.
#include "engine/core/Component.h"
#include "engine/core/World.h"

namespace gorrim {

class Crosshair : public Component {
 public:
  // Records the current game time as the time of the last hit.
  void Hit() { timeTemp = world().time(); }
  // Game time of the last hit; 0 before any.
  float lastHitTime() const { return timeTemp; }

 private:
  float timeTemp = 0.0f;
};

}  // namespace gorrim
