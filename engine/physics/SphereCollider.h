#pragma once
// Sphere collider centred on `center`.
#include "engine/physics/Collider.h"

namespace gorrim {

class SphereCollider : public Collider {
 public:
  // Radius before scale (the largest absolute scale axis applies); must be > 0.
  float radius = 0.5f;

  ColliderKind kind() const override { return ColliderKind::Sphere; }
};

}  // namespace gorrim
