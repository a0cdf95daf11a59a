#pragma once
// Spins its object about its local axes by `Axis` degrees per second.
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace gorrim {

class Rotation : public Component {
 public:
  Vec3 Axis{0.0f, 1.0f, 0.0f};

  void OnUpdate() override;
};

}  // namespace gorrim
