#pragma once
// Base of every collider: a shape on a scene object that rays, overlaps and contacts see.
//
// A collider takes part while it is enabled on an active object. Its object's layer is its
// layer. Without a Rigidbody on its object or an ancestor it is static scenery that follows
// its Transform (moving it or changing its values is allowed, it is picked up before the next
// step); with one it is a part of that body. Object scale applies (the absolute scale per axis; a rotation of the
// scale is ignored). Bad values (negative sizes, zero radii, positions that are not finite)
// leave the collider out of the world with one error line naming the object.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace gorrim {

class Rigidbody;
struct ColliderEntry;

enum class ColliderKind : uint8_t { Box, Sphere, Capsule, Mesh, Controller, Wheel };

class Collider : public Component {
 public:
  // A trigger reports overlaps (OnTrigger*) and never blocks.
  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool on) {
    isTrigger_ = on;
    Changed();
  }
  // Offset of the shape in the object's local space (scaled with the object).
  Vec3 center() const { return center_; }
  void SetCenter(const Vec3& c) {
    center_ = c;
    Changed();
  }

  virtual ColliderKind kind() const = 0;

  // The enabled Rigidbody on this object or the nearest ancestor that has one, or null.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the shape as the physics world last placed it; a zero box at the
  // object's position while the collider is not in the world.
  Bounds bounds() const;
  // True once the collider is placed in the physics world (after the next step or query).
  bool inPhysicsWorld() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Every setter of a shape value calls this: the physics world looks at the collider again
  // before its next step (it never looks at an unchanged, unmoved collider).
  void Changed();

 private:
  friend void RegisterPhysicsTypes();
  friend class Physics;
  friend struct PhysicsImpl;
  friend ColliderEntry* EntryOf(const Collider&);
  ColliderEntry* entry_ = nullptr;  // set while registered with the physics world
  uint64_t serial_ = 0;             // registration order, for deterministic contact order
  std::string rejection_;           // last error reported for this collider (logged once)
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
};

}  // namespace gorrim
