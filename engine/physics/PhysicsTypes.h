#pragma once
// Value types of the physics service: force modes, query filters, hits, contacts and the
// flags the character controller and rigid bodies use.
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"

namespace gorrim {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// How AddForce interprets its vector.
enum class ForceMode : uint8_t {
  Force,           // continuous force in newtons, over the next step (scaled by mass)
  Acceleration,    // continuous acceleration, over the next step (mass ignored)
  Impulse,         // instant change of momentum (scaled by mass)
  VelocityChange,  // instant change of velocity (mass ignored)
};
inline std::span<const std::string_view> GorrimEnumNames(ForceMode) {
  static constexpr std::array<std::string_view, 4> n{"Force", "Acceleration", "Impulse", "VelocityChange"};
  return n;
}

// Whether a query reports trigger colliders.
enum class QueryTriggers : uint8_t {
  UseGlobal,  // Physics::queriesHitTriggers decides (true unless changed)
  Ignore,
  Collide,
};
inline std::span<const std::string_view> GorrimEnumNames(QueryTriggers) {
  static constexpr std::array<std::string_view, 3> n{"UseGlobal", "Ignore", "Collide"};
  return n;
}

// Which colliders a query sees: those whose object is on a layer of `layerMask`, triggers
// among them as `triggers` says, character controllers' capsules only with `controllers`,
// but `ignore`. Rays take every layer but "Ignore Raycast" unless told otherwise; overlaps
// take every layer. A query from inside a character's own capsule names it in `ignore`, so
// it is never shape-tested at all; one that looks for the level's geometry only (a wall
// ahead, not the walking bodies around it) clears `controllers`, whatever layers the
// characters are on.
struct QueryFilter {
  uint32_t layerMask = kDefaultRaycastLayers;
  QueryTriggers triggers = QueryTriggers::UseGlobal;
  const Collider* ignore = nullptr;
  bool controllers = true;
};

// Sides of the character controller's capsule that touched something during a move.
enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool Any(CollisionFlags f) { return f != CollisionFlags::None; }

// Degrees of freedom of a rigid body that the solver keeps still, per world axis.
enum class RigidbodyConstraints : uint32_t {
  None = 0,
  FreezePositionX = 1u << 1,
  FreezePositionY = 1u << 2,
  FreezePositionZ = 1u << 3,
  FreezeRotationX = 1u << 4,
  FreezeRotationY = 1u << 5,
  FreezeRotationZ = 1u << 6,
  FreezePosition = (1u << 1) | (1u << 2) | (1u << 3),
  FreezeRotation = (1u << 4) | (1u << 5) | (1u << 6),
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
  return (static_cast<uint32_t>(set) & static_cast<uint32_t>(f)) == static_cast<uint32_t>(f);
}

// World-space axis-aligned box.
struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  Vec3 size() const { return extents * 2.0f; }
  bool Contains(const Vec3& p) const { return glm::all(glm::lessThanEqual(min(), p)) && glm::all(glm::lessThanEqual(p, max())); }
};

// One ray hit. Pointers are valid for the current frame; keep a Ref to hold on longer.
struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0;
  Transform* transform = nullptr;    // of the collider's object
  GameObject* gameObject = nullptr;  // the collider's object
  Rigidbody* rigidbody = nullptr;    // the body the collider belongs to, or null
};

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};     // points from the other collider toward this one
  float separation = 0;  // negative while penetrating
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

// What a collision hook receives: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  // the other side's body, or null
  Vec3 relativeVelocity{0.0f};     // the other side's velocity minus this side's, before the step
  std::vector<ContactPoint> contacts;
};

// Ground contact of a wheel.
struct WheelHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  Vec3 forwardDir{0.0f};
  Vec3 sidewaysDir{0.0f};
  float force = 0;         // suspension force, newtons
  float forwardSlip = 0;   // wheel surface speed minus ground speed along forwardDir, m/s
  float sidewaysSlip = 0;  // ground speed across the wheel, m/s
  Collider* collider = nullptr;
};

}  // namespace gorrim
