#pragma once
// Internals of the physics world: the Bullet objects behind our components. Only this
// library's sources and its benchmarks include this header; game code never sees it.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/PhysicsTypes.h"

namespace gorrim {

class World;
class Physics;
class Collider;
class Rigidbody;
class GameObject;
class Transform;
class WheelCollider;
class CharacterController;
struct ColliderEntry;

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

// One Bullet collision object: a static or trigger collider, a controller's capsule, or a
// rigid body with its compound of parts. Its user pointer points back here.
struct PhysicsBody {
  enum class Kind : uint8_t { Static, Trigger, Rigid, Controller };
  Kind kind = Kind::Static;
  std::unique_ptr<btCollisionObject> object;  // a btRigidBody when kind is Rigid
  std::unique_ptr<btCompoundShape> compound;  // Rigid
  ColliderEntry* single = nullptr;            // the collider of a Static, Trigger or Controller body
  std::vector<ColliderEntry*> parts;          // Rigid: compound child index -> collider
  Rigidbody* rigidbody = nullptr;             // Rigid: its component
  PhysicsBody* owner = nullptr;               // the rigid body this one belongs to or rides on (itself for Rigid)
  GameObject* layerObject = nullptr;          // whose layer the contact filter uses
  int layer = 0;
  bool inWorld = false;
  bool trigger = false;
  bool moving = false;   // a rigid body (kinematic too) or controller, or a trigger riding on one
  bool dynamic = false;  // a non-kinematic rigid body
  bool partsChanged = true;
  bool kinematic = false;
  bool posed = false;             // the first pose and velocity were given
  btDbvtNode* rayLeaf = nullptr;  // its leaf in the ray trees (PhysicsImpl::rayTrees)
  int rayTree = -1;
  Vec3 lastPosition{0.0f};  // the pose we last gave the object or wrote back
  Quat lastRotation{1, 0, 0, 0};
  Vec3 preStepVelocity{0.0f};
  Vec3 stepPosition{0.0f};  // kinematic bodies: the pose at the last step, for their velocity
  Quat stepRotation{1, 0, 0, 0};
  float mass = -1;  // the settings in use, to notice changed fields
  float drag = -1, angularDrag = -1;
  int constraints = -1;
  // Rigid: its bounds overlap those of a body it may touch (as of the last sync).
  bool nearOther = false;
  // Rigid: left out of the current step (nothing would have moved it) and the deactivation
  // clock it goes on with.
  bool restsThisStep = false;
  float deactivationAfter = 0;
  bool sleptThrough = false;  // ... and nothing woke it: the step left it where it was
  std::string rejection;      // a refused rigid body setting, logged once

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  // The collider a contact or hit on child `index` belongs to, or null.
  ColliderEntry* Resolve(int index) const {
    if (single) return single;
    if (parts.size() == 1) return parts[0];
    return index >= 0 && static_cast<size_t>(index) < parts.size() ? parts[static_cast<size_t>(index)] : nullptr;
  }
};

// What the physics world keeps for each enabled collider.
struct ColliderEntry {
  Collider* collider = nullptr;
  size_t slot = 0;              // index in PhysicsImpl::entries
  PhysicsBody* body = nullptr;  // where the shape is placed, or null
  int part = -1;
  std::unique_ptr<PhysicsBody> own;  // Static, Trigger and Controller bodies belong to their collider
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> mesh;
  colliders::Measures measures;
  Rigidbody* attached = nullptr;  // the rigid body it is part of or rides on
  // Inputs of the current shape; a change rebuilds it.
  struct Key {
    Vec3 a{0.0f};
    Vec3 scale{0.0f};
    float b = 0, c = 0;
    int d = 0;
    uint32_t meshVersion = 0;
    size_t meshSize = 0;
    std::string meshName;
    bool operator==(const Key&) const = default;
  } key;
  bool hasKey = false;
  bool valid = false;  // the shape was built
  Vec3 lastPosition{0.0f};
  Quat lastRotation{1, 0, 0, 0};
  Vec3 lastLocalPosition{0.0f};  // pose inside the compound of a rigid body
  Quat lastLocalRotation{1, 0, 0, 0};
  // Transform stamp (Transform::Now) when the entry was last brought up to date: while its
  // object and ancestors have not changed since, only the shape fields and the layer are
  // looked at.
  uint64_t syncedAt = 0;
  bool synced = false;
  // The rigid body found for the collider, kept until the hierarchy or the set of rigid
  // bodies changes.
  Rigidbody* rigidbody = nullptr;
  uint64_t rigidbodyAt = 0;
  uint64_t rigidbodyEpoch = 0;
  bool hasRigidbody = false;
  // On PhysicsImpl::touched (a setter or a Transform reported a change) / on
  // PhysicsImpl::watched (looked at every step).
  bool touched = false;
  bool watched = false;
};

struct PhysicsImpl {
  explicit PhysicsImpl(World& w);
  ~PhysicsImpl();

  World& world;
  std::unique_ptr<btDefaultCollisionConfiguration> config;
  std::unique_ptr<btCollisionDispatcher> dispatcher;
  std::unique_ptr<btDbvtBroadphase> broadphase;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
  std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
  std::unique_ptr<btOverlapFilterCallback> filter;
  std::unique_ptr<btSphereShape> placeholder;  // shape of rigid bodies without colliders

  Vec3 gravity{0, -9.81f, 0};
  std::array<uint32_t, 32> layerMatrix;  // bit b of [a]: layers a and b collide
  bool structureDirty = true;            // colliders or bodies came or went since the last sync
  bool matrixChanged = false;
  uint64_t rigidEpoch = 1;  // rises whenever a rigid body joins or leaves
  float lastStep = 0.02f;
  uint64_t nextSerial = 1;

  std::vector<std::unique_ptr<ColliderEntry>> entries;  // every registered collider but wheels
  std::vector<WheelCollider*> wheels;
  std::vector<std::unique_ptr<PhysicsBody>> rigids;
  // Between full syncs (colliders or bodies came or went) a step looks only at these:
  // colliders that reported a change or sit below a changed Transform, and those that move
  // or depend on something else (parts of rigid bodies, controllers, refused colliders). A
  // resting static collider is on neither list and costs nothing.
  std::vector<ColliderEntry*> touched;
  std::vector<ColliderEntry*> watched;
  // The registered colliders of each object, in the order of its components: a changed
  // Transform finds its colliders here instead of testing every component of its object.
  std::unordered_map<const GameObject*, std::vector<ColliderEntry*>> entriesOf;
  void Touch(ColliderEntry& e) {
    if (e.touched) return;
    e.touched = true;
    touched.push_back(&e);
  }
  static bool NeedsWatch(const ColliderEntry& e);
  // Touches the colliders of the world's changed Transforms and of everything below them.
  void TouchChangedTransforms();
  void TouchBelow(Transform& t);
  void Unlist(ColliderEntry& e);
  std::vector<ColliderEntry*> riding;  // triggers riding on a rigid body, placed after each step
  bool ridingDirty = false;

  // --- ray trees ---
  // Closest-hit rays walk these instead of Bullet's broadphase: one bounding-volume tree per
  // layer (and one for bodies whose parts lie on several layers), so a ray skips every body
  // on a layer it does not take, without visiting it (a sight ray through a crowd of agents).
  static constexpr int kMixedLayers = 32;
  std::array<btDbvt, 33> rayTrees;
  int RayTreeOf(const PhysicsBody& body) const;
  // Puts the body's leaf where Bullet's bounds of it are now (and into the right tree).
  void UpdateRayLeaf(PhysicsBody& body);
  // Bullet's rayTest over the trees of the layers in `mask` (and the mixed one) only.
  void RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb, uint32_t mask) const;

  // --- contacts ---
  struct Pair {
    uint64_t key = 0;  // lower serial << 32 | higher serial
    Collider* a = nullptr;
    Collider* b = nullptr;
    bool trigger = false;
    std::vector<ContactPoint> points;  // on a's side (normals toward a)
    Vec3 velocityA{0.0f}, velocityB{0.0f};
  };
  std::vector<Pair> previous;  // pairs touching after the last step, by key
  std::vector<Pair> current;
  std::vector<Pair> pendingExits;  // pairs ended by a collider leaving the world
  std::unordered_map<uint64_t, size_t> pairIndex;

  // --- registration (from the components' hooks) ---
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void ColliderDestroyed(Collider& c);
  void AddRigidbody(Rigidbody& rb);
  void RemoveRigidbody(Rigidbody& rb);

  // --- sync and step ---
  // Picks up changed components and moved Transforms. `stepping` when a step follows.
  void Sync(bool stepping = false);
  void SyncIfDirty() {
    if (structureDirty) Sync();
  }
  void Step(float dt);
  bool ShouldPair(const PhysicsBody& a, const PhysicsBody& b) const;
  bool LayersCollide(int a, int b) const { return (layerMatrix[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }
  Rigidbody* FindRigidbody(const Collider& c) const;
  void Reject(ColliderEntry& e, const std::string& why);
  void Detach(ColliderEntry& e);
  void Attach(ColliderEntry& e, PhysicsBody::Kind kind, Rigidbody* rb, const colliders::Placement& p);
  bool BuildShape(ColliderEntry& e, const Vec3& scale, std::string& error);
  void RebuildCompound(PhysicsBody& body);
  void SyncRigid(PhysicsBody& body, bool stepping);
  void SyncEntry(ColliderEntry& e);
  bool ShapeUnchanged(const ColliderEntry& e) const;
  Rigidbody* RigidbodyOf(ColliderEntry& e);
  void RefreshPairs(PhysicsBody& body);
  void AddToWorld(PhysicsBody& body);
  void RemoveFromWorld(PhysicsBody& body);
  PhysicsBody* BodyOf(const Rigidbody& rb) const;
  void PlaceRidingTriggers();
  // Dynamic bodies that nothing moves during the coming step (no velocity, force or gravity,
  // nothing near) sleep through it, so Bullet neither integrates, bounds nor solves them; the
  // step would leave them as they are. Woken again, clocks as the step would have left them.
  void RestIdleBodies(float dt);
  void WakeRested(PhysicsBody& body);

  // --- contacts ---
  void GatherContacts();
  void ReportContacts();
  void DeliverPair(const Pair& p, int phase);  // 0 enter, 1 stay, 2 exit
  void DeliverSide(Collider& self, Collider& other, const Pair& p, bool selfIsA, int phase);

  // --- wheels ---
  void UpdateWheels(float dt);

  // --- queries ---
  // Distance past which a ray cannot meet anything in the world.
  float RayLimit(const btVector3& origin) const;
  Vec3 VelocityOf(const ColliderEntry& e) const;
  bool EntryOverlapsSphere(const ColliderEntry& e, const btTransform& shapeWorld, const btVector3& center, float radius) const;

  // Convex sweep of a controller's capsule from `from` to `to` (capsule centres).
  struct SweepHit {
    bool hit = false;
    float fraction = 1;
    Vec3 normal{0.0f};
    Vec3 point{0.0f};
    ColliderEntry* entry = nullptr;
  };
  SweepHit SweepCapsule(const CharacterController& self, const btConvexShape& shape, const Vec3& from, const Vec3& to) const;
  // The hit of a ray on one collider, as RaycastAll would report it for that collider (the
  // same filter; a box hit by the exact slab test of the nearest-hit rays), without walking
  // the broadphase: the controller's probes of the surface a sweep has just met.
  std::optional<RaycastHit> RaycastCollider(const ColliderEntry& target, const Vec3& origin, const Vec3& direction,
                                            float maxDistance, uint32_t mask, bool triggers, const Collider* ignore);
  std::vector<RaycastHit> colliderRayHits;  // scratch of RaycastCollider

  // Logs an error line unless it repeats the last one kept in `last`.
  void LogOnce(std::string& last, const std::string& text);
  std::string Describe(const Collider& c) const;
};

// The entry of a collider, or null while it is not registered.
ColliderEntry* EntryOf(const Collider& c);
PhysicsImpl* ImplOf(World& w);  // null when the world has no physics yet

}  // namespace gorrim
