#pragma once
// Removes every "Enemy"-tagged object that enters this trigger volume.
#include "engine/core/Component.h"

namespace gorrim {

class attacNe : public Component {
 public:
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace gorrim
