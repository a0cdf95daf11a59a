#pragma once
// Removes every object named "Respawn" that enters this trigger volume.
#include "engine/core/Component.h"

namespace gorrim {

class RespawnUpdate : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
