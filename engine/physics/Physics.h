#pragma once
// The physics world of a World: Bullet underneath, our components on top.
//
// Obtained with world.system<Physics>() (created when the first collider or rigid body is
// enabled). Each fixed step it picks up moved and changed objects, steps once by the fixed
// step, writes dynamic bodies back to their Transforms, and then reports contacts to the
// components of both objects (and to the rigid body's object when the collider sits on a
// child): OnTriggerEnter / Stay / Exit and OnCollisionEnter / Stay / Exit, once per step per
// touching pair, so every report of a step reaches components before the next fixed step.
//
// Contact rules. A pair of colliders is considered only when the layer collision matrix lets
// their layers collide and they do not belong to the same rigid body. A trigger pair (either
// side a trigger) reports when at least one side is a rigid body (kinematic counts) or a
// character controller. A solid pair collides and reports when at least one side is a
// non-kinematic rigid body. A collider that is disabled, deactivated or destroyed ends its
// contacts: exits are reported at the next report point (for a destroyed one, at once,
// while it still exists), and nothing is reported for it afterwards.
//
// Queries see the world as of the last step, plus colliders enabled or disabled since then
// (those are applied before the query). Call SyncTransforms() to make hand-moved objects
// visible to queries before the next step. Queries read object layers as they are now.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RayHitVisitor.h"

namespace gorrim {

struct PhysicsImpl;
class Collider;
class Rigidbody;
class CharacterController;

class Physics : public WorldSystem {
 public:
  explicit Physics(World& world);
  ~Physics() override;

  World& world() const { return world_; }

  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // Whether queries with QueryTriggers::UseGlobal report triggers.
  bool queriesHitTriggers = true;

  // Layer collision matrix (symmetric; every pair collides until told otherwise). Takes
  // effect for contacts from the next step.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Layers that collide with `layer`, as a mask.
  uint32_t CollisionMask(int layer) const;

  // --- queries ---
  // Every query takes a QueryFilter (the layers it sees, whether triggers count). A ray with
  // a zero or non-finite direction, a non-finite origin or no positive length hits nothing.
  //
  // The ray cast all ray queries are made of: hands every hit the filter lets through to
  // `visitor` (see RayHitVisitor) and reaches no further than the visitor's answers allow.
  void CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter, RayHitVisitor& visitor);
  // Nearest hit along the ray within maxDistance.
  std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                    const QueryFilter& filter = {});
  // A hit along the ray within maxDistance, not necessarily the nearest: the cast stops at
  // the first one it meets. For questions of whether anything is in the way.
  std::optional<RaycastHit> RaycastAny(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                       const QueryFilter& filter = {});
  // Every collider the ray crosses within maxDistance, one hit each (its nearest), in the
  // order the cast meets them: not sorted by distance.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                     const QueryFilter& filter = {});
  // The same into `out` (cleared first); reuses its storage.
  void RaycastAllInto(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                      const QueryFilter& filter = {});
  // Nearest hit on the segment from `from` to `to`, and any hit on it.
  std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, const QueryFilter& filter = {});
  std::optional<RaycastHit> LinecastAny(const Vec3& from, const Vec3& to, const QueryFilter& filter = {});
  // Colliders touching or inside the sphere (exact shape tests), each once.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter = {kAllLayers});
  void OverlapSphereInto(std::vector<Collider*>& out, const Vec3& center, float radius, const QueryFilter& filter = {kAllLayers});

  // Picks up moved Transforms and changed fields now (done before every step anyway).
  void SyncTransforms();

  // The "physics" settings block: {"layers": {"8": "Dead"}, "ignore": [["Dead", "Player"]],
  // "gravity": [0, -9.81, 0], "queriesHitTriggers": true}. All keys optional; validated
  // whole before anything changes. A scene block applies over the project block until the
  // next scene load.
  bool ApplySettings(const nlohmann::json& block, SettingsScope scope, std::string& error);

  // --- world hooks ---
  void OnFixedStep(float dt) override;
  void OnObjectDestroyed(GameObject& go) override;
  void OnSceneUnloading() override;

  // Internals, for the library's own components and for benchmarks.
  PhysicsImpl& impl() { return *impl_; }

 private:
  struct Settings {
    Vec3 gravity{0, -9.81f, 0};
    std::array<uint32_t, 32> matrix;
    bool queriesHitTriggers = true;
  };
  bool HitsTriggers(const QueryFilter& filter) const;
  Settings Current() const;
  void Use(const Settings& s);
  World& world_;
  Settings project_;
  bool sceneSettings_ = false;  // a scene block is in force until the next scene load
  std::unique_ptr<PhysicsImpl> impl_;
};

// Facade over the current world's physics (World::Current()); queries on a world without
// physics find nothing.
namespace physics {
std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                  const QueryFilter& filter = {});
std::optional<RaycastHit> RaycastAny(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                     const QueryFilter& filter = {});
std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                   const QueryFilter& filter = {});
std::optional<RaycastHit> Linecast(const Vec3& from, const Vec3& to, const QueryFilter& filter = {});
std::optional<RaycastHit> LinecastAny(const Vec3& from, const Vec3& to, const QueryFilter& filter = {});
std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter = {kAllLayers});
void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
}  // namespace physics

}  // namespace gorrim
