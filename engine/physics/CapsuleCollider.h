#pragma once
// Capsule collider: a cylinder with hemispherical caps, centred on `center`.
#include "engine/physics/Collider.h"

namespace gorrim {

class CapsuleCollider : public Collider {
 public:
  // Radius (> 0) and total height including both caps (>= 0; below 2 * radius the
  // capsule is a sphere), along the local axis `direction`: 0 x, 1 y, 2 z.
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ColliderKind kind() const override { return ColliderKind::Capsule; }
};

}  // namespace gorrim
