#pragma once
// Door breaker: removes every "Door"-tagged object that enters this trigger volume (the
// Gorrim carries it through the house).
#include "engine/core/Component.h"

namespace gorrim {

class AiDoorKill : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
