#pragma once
// Removes its own object `destroyTime` seconds after creation.
#include "engine/core/Component.h"

namespace gorrim {

class selfDestruct : public Component {
 public:
  float destroyTime = 5.0f;

  void OnCreate() override;
};

}  // namespace gorrim
