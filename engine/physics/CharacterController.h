#pragma once
// A capsule moved by Move() with collide-and-slide against the physics world, for walking
// characters. It is not a dynamic body: it is never pushed, it blocks dynamic bodies and
// other controllers, it takes part in trigger contacts as a kinematic body and rays hit it.
//
// The capsule stands upright (world y) at the object's position plus `center`; its radius
// scales with the larger of the x/z scales, its height with the y scale. A disabled
// controller neither collides nor blocks, and Move() on it does nothing.
#include "engine/physics/Collider.h"

namespace gorrim {

class CharacterController : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;           // total, including both caps
  float slopeLimit = 45.0f;      // steepest walkable slope in degrees
  float stepOffset = 0.3f;       // highest ledge it walks onto
  float skinWidth = 0.08f;       // tolerated overlap with surfaces; a small part of it is kept as a gap
  float minMoveDistance = 0.0f;  // shorter moves are skipped

  ColliderKind kind() const override { return ColliderKind::Controller; }

  // Moves by `motion` (world units), sliding along what it meets, stepping onto ledges up to
  // `stepOffset` while grounded and refusing slopes steeper than `slopeLimit`. Returns the
  // sides that touched something; Below means it stands on walkable ground.
  CollisionFlags Move(const Vec3& motion);
  // Moves horizontally at `speed` (units per second, y ignored) for the current delta time,
  // with gravity accumulated while airborne. Returns isGrounded().
  bool SimpleMove(const Vec3& speed);

  bool isGrounded() const { return Any(flags_ & CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  // Displacement of the last Move divided by the delta time it ran in.
  Vec3 velocity() const { return velocity_; }

 private:
  CollisionFlags flags_ = CollisionFlags::None;
  Vec3 velocity_{0.0f};
  float fallSpeed_ = 0;  // SimpleMove's accumulated vertical speed
};

}  // namespace gorrim
