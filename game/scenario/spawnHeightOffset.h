#pragma once
// Moves its object by `offset` on the vertical axis when created.
#include "engine/core/Component.h"

namespace gorrim {

class spawnHeightOffset : public Component {
 public:
  float offset = -1.0f;

  void OnCreate() override;
};

}  // namespace gorrim
