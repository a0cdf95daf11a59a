#pragma once
// A nightmare door: the player walking in goes to "nightmare_Loading" with a clean scene change.
#include "engine/core/Component.h"

namespace gorrim {

class Nightmare1 : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
