#pragma once
// Capsule collider: a cylinder with hemispherical caps, centred on `center`.
#include "engine/physics/Collider.h"

namespace gorrim {

class CapsuleCollider : public Collider {
 public:
  // Radius (> 0) and total height including both caps (>= 0; below 2 * radius the
  // capsule is a sphere), along the local axis `direction`: 0 x, 1 y, 2 z.
  float radius() const { return radius_; }
  void SetRadius(float v) {
    radius_ = v;
    Changed();
  }
  float height() const { return height_; }
  void SetHeight(float v) {
    height_ = v;
    Changed();
  }
  int direction() const { return direction_; }
  void SetDirection(int v) {
    direction_ = v;
    Changed();
  }

  ColliderKind kind() const override { return ColliderKind::Capsule; }

 private:
  friend void RegisterPhysicsTypes();
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace gorrim
