#pragma once
// A fast projectile that flies straight ahead at `Speed` units per second, moved every fixed
// step, and removes itself 2 s after it starts.
#include "engine/core/Component.h"

namespace gorrim {

class ProjectileMove : public Component {
 public:
  static constexpr float kLifeTime = 2.0f;
  float Speed = 100.0f;

  void OnStart() override;
  void OnFixedUpdate() override;
};

}  // namespace gorrim
