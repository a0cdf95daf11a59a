#pragma once
// The basement entrance: the player walking in unlocks the second chapter ("chapter2" = 1,
// written to disk at once) and goes back to the menu with a clean scene change.
#include "engine/core/Component.h"

namespace gorrim {

class Basement : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
