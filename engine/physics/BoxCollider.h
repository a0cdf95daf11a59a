#pragma once
// Box collider centred on `center`, aligned with the object.
#include "engine/physics/Collider.h"

namespace gorrim {

class BoxCollider : public Collider {
 public:
  // Edge lengths in the object's local space (before scale); each must be >= 0.
  Vec3 size{1.0f};

  ColliderKind kind() const override { return ColliderKind::Box; }
};

}  // namespace gorrim
