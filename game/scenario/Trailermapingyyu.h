#pragma once
// The way to the ending: the player walking in switches off the session controller's
// object (kept, not destroyed) and goes to "end" with a plain scene change.
#include "engine/core/Component.h"

namespace gorrim {

class Trailermapingyyu : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
