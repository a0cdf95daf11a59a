#pragma once
// Box collider centred on `center`, aligned with the object.
#include "engine/physics/Collider.h"

namespace gorrim {

class BoxCollider : public Collider {
 public:
  // Edge lengths in the object's local space (before scale); each must be >= 0.
  Vec3 size() const { return size_; }
  void SetSize(const Vec3& v) {
    size_ = v;
    Changed();
  }

  ColliderKind kind() const override { return ColliderKind::Box; }

 private:
  friend void RegisterPhysicsTypes();
  Vec3 size_{1.0f};
};

}  // namespace gorrim
