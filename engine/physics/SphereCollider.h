#pragma once
// Sphere collider centred on `center`.
#include "engine/physics/Collider.h"

namespace gorrim {

class SphereCollider : public Collider {
 public:
  // Radius before scale (the largest absolute scale axis applies); must be > 0.
  float radius() const { return radius_; }
  void SetRadius(float v) {
    radius_ = v;
    Changed();
  }

  ColliderKind kind() const override { return ColliderKind::Sphere; }

 private:
  friend void RegisterPhysicsTypes();
  float radius_ = 0.5f;
};

}  // namespace gorrim
