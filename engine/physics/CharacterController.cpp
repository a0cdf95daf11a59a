// Collide-and-slide for the character capsule.
//
// One Move runs in phases, each a series of Bullet convex sweeps of the capsule:
//   1. the upward part of the motion (a ceiling stops it: Above);
//   2. when the character stood on walkable ground, a lift by stepOffset;
//   3. the horizontal part, sliding along what it meets; surfaces steeper than slopeLimit
//      act as vertical walls (Sides), so they cannot be walked up;
//   4. the way back down (the lift plus the downward part of the motion): landing on a
//      walkable surface sets Below; a steeper one makes the capsule slide down along it.
// The lift in 2 and the drop in 4 are what carry the capsule onto a ledge no higher than
// stepOffset; a higher ledge stops the horizontal sweep in 3 and the drop returns the capsule
// to where it stood. Whether ground is walkable is judged from the surface under the contact
// (a short ray), not from the sweep's contact normal, so the rounded bottom resting on a
// ledge's edge counts as standing on the ledge.
#include "engine/physics/CharacterController.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"

namespace gorrim {

namespace {

constexpr int kSlideIterations = 4;
constexpr float kMinMove = 1e-5f;

}  // namespace

CollisionFlags CharacterController::Move(const Vec3& motion) {
  if (!isActiveAndEnabled()) return CollisionFlags::None;
  if (!math::IsFinite(motion)) {
    world().log().Error("CharacterController on \"" + gameObject().Path() + "\": Move with a motion that is not finite");
    return CollisionFlags::None;
  }
  const float dt = world().deltaTime();
  if (math::Magnitude(motion) < minMoveDistance) return flags_;
  Physics& physics = world().system<Physics>();
  PhysicsImpl& impl = physics.impl();
  impl.SyncIfDirty();

  Transform& t = transform();
  colliders::Placement place;
  if (!colliders::Place(*this, place) || !colliders::Validate(*this).empty()) return CollisionFlags::None;
  const colliders::Measures m = colliders::Measure(*this, place.scale);
  btCapsuleShape shape(m.radius, 2 * m.halfLength);

  const Vec3 up = math::kUp;
  const float gap = math::Clamp(skinWidth * 0.1f, 0.001f, 0.01f);
  const float cosLimit = std::cos(math::Clamp(slopeLimit, 0.0f, 90.0f) * math::kDeg2Rad);
  const Vec3 start = place.position;
  Vec3 pos = start;
  CollisionFlags flags = CollisionFlags::None;
  const bool wasGrounded = isGrounded();

  auto sweep = [&](const Vec3& to) { return impl.SweepCapsule(*this, shape, pos, to); };
  auto advance = [&](const Vec3& delta, PhysicsImpl::SweepHit& hit) {
    hit = sweep(pos + delta);
    if (!hit.hit) {
      pos += delta;
      return false;
    }
    const float len = math::Magnitude(delta);
    pos += delta * (std::max(0.0f, hit.fraction * len - gap) / len);
    return true;
  };
  auto walkable = [&](const Vec3& n) { return glm::dot(n, up) >= cosLimit - 1e-4f; };
  // The surface under a contact point: short rays straight down just beside the contact.
  // On a ledge's edge one of them lands on the ledge's top (beyond the edge when stepping up,
  // toward the capsule's axis when standing on the edge), which is what the feet stand on.
  auto groundNormal = [&](const PhysicsImpl::SweepHit& hit) {
    Vec3 side = pos - hit.point;
    side.y = 0;
    side = math::Normalized(side) * 0.02f;
    for (const Vec3& offset : {-side, side}) {
      const Vec3 probe = hit.point + offset + up * 0.05f;
      if (auto g = impl.RaycastCollider(*hit.entry, probe, -up, 0.1f, kAllLayers, false, this); g && walkable(g->normal))
        return g->normal;
    }
    return hit.normal;
  };

  PhysicsImpl::SweepHit hit;
  // 1. Up.
  if (motion.y > 0 && advance(up * motion.y, hit)) flags = flags | CollisionFlags::Above;

  // 2. Lift for stepping.
  Vec3 horizontal(motion.x, 0, motion.z);
  float lifted = 0;
  if (wasGrounded && stepOffset > 0 && math::Magnitude(horizontal) > kMinMove) {
    const Vec3 before = pos;
    advance(up * stepOffset, hit);
    lifted = pos.y - before.y;
  }

  // 3. Across, sliding.
  const float stepTop = start.y - m.halfLength - m.radius + std::max(0.0f, stepOffset) + 0.01f;
  Vec3 remaining = horizontal;
  for (int i = 0; i < kSlideIterations && math::Magnitude(remaining) > kMinMove; ++i) {
    const Vec3 before = pos;
    if (!advance(remaining, hit)) break;
    remaining -= pos - before;
    Vec3 n = hit.normal;
    // A contact higher than a step above the feet is a wall even where the capsule's round
    // bottom meets an edge at a walkable angle: otherwise it would ride up any ledge.
    if (!walkable(n) || hit.point.y > stepTop) {
      flags = flags | CollisionFlags::Sides;
      n.y = 0;  // steep ground and overhangs are walls: no climbing, no pushing down
      n = math::Normalized(n);
    }
    remaining -= n * glm::dot(remaining, n);
  }

  // 4. Down: undo the lift and apply the downward part of the motion. Moving down, it also
  // reaches across the gap it keeps above the ground, so resting contact is found every move.
  const float reach = motion.y < 0 || lifted > 0 ? 2 * gap : 0.0f;
  Vec3 down = -up * (lifted + std::max(0.0f, -motion.y) + reach);
  for (int i = 0; i < kSlideIterations && math::Magnitude(down) > kMinMove; ++i) {
    const Vec3 before = pos;
    if (!advance(down, hit)) break;
    down -= pos - before;
    const Vec3 ground = groundNormal(hit);
    if (walkable(ground) && hit.point.y <= stepTop) {
      flags = flags | CollisionFlags::Below;
      break;
    }
    // Too steep to stand on: slide down along it.
    flags = flags | CollisionFlags::Sides;
    down -= hit.normal * glm::dot(down, hit.normal);
  }

  const Vec3 moved = pos - start;
  t.SetPosition(t.position() + moved);
  velocity_ = dt > 0 ? moved / dt : Vec3(0.0f);
  flags_ = flags;
  // Keep the capsule in the world where the character now is, for queries and contacts.
  if (ColliderEntry* e = EntryOf(*this); e && e->own && e->own->inWorld) {
    colliders::Placement now;
    if (colliders::Place(*this, now)) {
      e->lastPosition = now.position;
      e->lastRotation = now.rotation;
      e->own->object->setWorldTransform(btTransform(ToBt(now.rotation), ToBt(now.position)));
      impl.dynamics->updateSingleAabb(e->own->object.get());
      impl.UpdateRayLeaf(*e->own);
    }
  }
  return flags;
}

bool CharacterController::SimpleMove(const Vec3& speed) {
  if (!isActiveAndEnabled()) return false;
  const float dt = world().deltaTime();
  const float g = world().system<Physics>().gravity().y;
  if (isGrounded()) fallSpeed_ = 0;
  fallSpeed_ += g * dt;
  Move(Vec3(speed.x * dt, fallSpeed_ * dt, speed.z * dt));
  if (isGrounded()) fallSpeed_ = 0;
  return isGrounded();
}

}  // namespace gorrim
