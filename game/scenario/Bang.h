#pragma once
// A noise: an object named "bang" with a trigger volume. Agents that it touches become
// all-knowing until the next fixed step. It removes its own object 1 s after creation.
#include "engine/core/Component.h"

namespace gorrim {

class Bang : public Component {
 public:
  static constexpr float kLifetime = 1.0f;
  void OnCreate() override;
};

}  // namespace gorrim
