// Registration, synchronisation with the scene and stepping of the Bullet world.
#include "engine/physics/PhysicsImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace gorrim {

namespace {

PhysicsBody* BodyOfProxy(const btBroadphaseProxy* p) {
  auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
  return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr;
}

// Bullet asks this before it keeps a broadphase pair; we replace its group/mask test with the
// layer matrix and the contact rules of Physics.h.
struct PairFilter final : btOverlapFilterCallback {
  explicit PairFilter(const PhysicsImpl& i) : impl(i) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsBody* a = BodyOfProxy(p0);
    const PhysicsBody* b = BodyOfProxy(p1);
    return a && b && impl.ShouldPair(*a, *b);
  }
  const PhysicsImpl& impl;
};

// Damping per second as Bullet applies it: v *= (1 - d)^dt, so d = 1 - e^-drag gives
// v *= e^(-drag dt), the exact solution of dv/dt = -drag v.
float DampingOf(float drag) { return math::Clamp(1.0f - std::exp(-std::max(0.0f, drag)), 0.0f, 1.0f); }

btTransform Pose(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

// How far a moving body's leaf in the ray trees reaches beyond its bounds.
constexpr btScalar kRayLeafMargin = 0.3f;

}  // namespace

ColliderEntry* EntryOf(const Collider& c) { return c.entry_; }

PhysicsImpl* ImplOf(World& w) {
  Physics* p = w.findSystem<Physics>();
  return p ? &p->impl() : nullptr;
}

PhysicsImpl::PhysicsImpl(World& w) : world(w) {
  world.WatchTransforms();
  config = std::make_unique<btDefaultCollisionConfiguration>();
  dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
  broadphase = std::make_unique<btDbvtBroadphase>();
  // A moving body's broadphase bounds reach ahead of it by its own half size, so a body that
  // walks (an agent moved by navigation every frame) is re-filed in Bullet's tree and tested
  // for new pairs every several steps instead of on every step. Pairs only decide which bodies
  // are tested for contact; the contacts themselves are exact.
  broadphase->setVelocityPrediction(1.0f);
  solver = std::make_unique<btSequentialImpulseConstraintSolver>();
  dynamics = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
  dynamics->setGravity(ToBt(gravity));
  // Bounds are updated where a body moves (SyncEntry, SyncRigid, riding triggers) and by
  // Bullet for its awake bodies; resting scenery keeps the bounds it was given.
  dynamics->setForceUpdateAllAabbs(false);
  filter = std::make_unique<PairFilter>(*this);
  dynamics->getPairCache()->setOverlapFilterCallback(filter.get());
  placeholder = std::make_unique<btSphereShape>(0.01f);
  layerMatrix.fill(0xFFFFFFFFu);
}

PhysicsImpl::~PhysicsImpl() {
  for (auto& e : entries) {
    if (e->own && e->own->inWorld) RemoveFromWorld(*e->own);
    e->collider->entry_ = nullptr;
  }
  for (auto& r : rigids) {
    if (r->inWorld) RemoveFromWorld(*r);
    r->rigidbody->body_ = nullptr;
  }
  dynamics->getPairCache()->setOverlapFilterCallback(nullptr);
}

std::string PhysicsImpl::Describe(const Collider& c) const { return c.type().name() + " on \"" + c.gameObject().Path() + "\""; }

void PhysicsImpl::LogOnce(std::string& last, const std::string& text) {
  if (last == text) return;
  last = text;
  world.log().Error(text);
}

// ---- registration ----------------------------------------------------------------------

void PhysicsImpl::AddCollider(Collider& c) {
  if (c.kind() == ColliderKind::Wheel) {
    auto* w = static_cast<WheelCollider*>(&c);
    if (std::find(wheels.begin(), wheels.end(), w) == wheels.end()) wheels.push_back(w);
    return;
  }
  if (c.entry_) return;
  auto e = std::make_unique<ColliderEntry>();
  e->collider = &c;
  e->slot = entries.size();
  c.entry_ = e.get();
  c.serial_ = nextSerial++;
  {
    const auto& comps = c.gameObject().components();
    auto indexOf = [&](const Collider* x) {
      for (size_t i = 0; i < comps.size(); ++i)
        if (comps[i].get() == x) return i;
      return comps.size();
    };
    std::vector<ColliderEntry*>& mine = entriesOf[&c.gameObject()];
    const size_t at = indexOf(&c);
    auto pos = std::find_if(mine.begin(), mine.end(), [&](const ColliderEntry* o) { return indexOf(o->collider) > at; });
    mine.insert(pos, e.get());
  }
  entries.push_back(std::move(e));
  structureDirty = true;
}

void PhysicsImpl::RemoveCollider(Collider& c) {
  if (c.kind() == ColliderKind::Wheel) {
    wheels.erase(std::remove(wheels.begin(), wheels.end(), static_cast<WheelCollider*>(&c)), wheels.end());
    return;
  }
  ColliderEntry* e = c.entry_;
  if (!e) return;
  Unlist(*e);
  Detach(*e);
  // Its contacts end: exits go out at the next report point.
  for (auto it = previous.begin(); it != previous.end();) {
    if (it->a == &c || it->b == &c) {
      it->points.clear();
      pendingExits.push_back(std::move(*it));
      it = previous.erase(it);
    } else {
      ++it;
    }
  }
  const size_t slot = e->slot;
  if (auto it = entriesOf.find(&c.gameObject()); it != entriesOf.end()) {
    std::erase(it->second, e);
    if (it->second.empty()) entriesOf.erase(it);
  }
  c.entry_ = nullptr;
  if (slot + 1 != entries.size()) {
    entries[slot] = std::move(entries.back());
    entries[slot]->slot = slot;
  }
  entries.pop_back();
}

void PhysicsImpl::ColliderDestroyed(Collider& c) {
  // The collider is about to be freed: its pending exits reach the other side now, while
  // `c` can still be handed to the hooks; its own side is being destroyed and gets none.
  std::vector<Pair> mine;
  for (auto it = pendingExits.begin(); it != pendingExits.end();) {
    if (it->a == &c || it->b == &c) {
      mine.push_back(std::move(*it));
      it = pendingExits.erase(it);
    } else {
      ++it;
    }
  }
  if (c.world().tearingDown()) return;  // the whole world goes: nobody is left to tell
  for (const Pair& p : mine) {
    if (p.a == &c) DeliverSide(*p.b, *p.a, p, false, 2);
    else DeliverSide(*p.a, *p.b, p, true, 2);
  }
}

void PhysicsImpl::AddRigidbody(Rigidbody& rb) {
  if (rb.body_) return;
  auto body = std::make_unique<PhysicsBody>();
  body->kind = PhysicsBody::Kind::Rigid;
  body->owner = body.get();
  body->rigidbody = &rb;
  body->layerObject = &rb.gameObject();
  body->moving = true;
  btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, placeholder.get(), btVector3(1, 1, 1));
  auto r = std::make_unique<btRigidBody>(info);
  r->setUserPointer(body.get());
  r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body->object = std::move(r);
  rb.body_ = body.get();
  rigids.push_back(std::move(body));
  structureDirty = true;
  ++rigidEpoch;
}

void PhysicsImpl::RemoveRigidbody(Rigidbody& rb) {
  PhysicsBody* body = rb.body_;
  if (!body) return;
  if (body->inWorld) {
    rb.velocity_ = FromBt(body->rigid()->getLinearVelocity());
    rb.angularVelocity_ = FromBt(body->rigid()->getAngularVelocity());
    RemoveFromWorld(*body);
  }
  // Its parts and riding triggers are placed again (as static colliders or on another body)
  // at the next sync.
  for (ColliderEntry* e : body->parts) {
    e->body = nullptr;
    e->part = -1;
    e->attached = nullptr;
  }
  body->parts.clear();
  for (auto& e : entries)
    if (e->own && e->own->owner == body) Detach(*e);
  rb.body_ = nullptr;
  rigids.erase(std::remove_if(rigids.begin(), rigids.end(), [&](const auto& r) { return r.get() == body; }), rigids.end());
  structureDirty = true;
  ++rigidEpoch;
}

PhysicsBody* PhysicsImpl::BodyOf(const Rigidbody& rb) const { return rb.body_; }

Rigidbody* PhysicsImpl::FindRigidbody(const Collider& c) const {
  for (Transform* t = &c.gameObject().transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->body_) return rb;
  return nullptr;
}

Rigidbody* PhysicsImpl::RigidbodyOf(ColliderEntry& e) {
  const Transform& t = e.collider->gameObject().transform();
  if (!e.hasRigidbody || e.rigidbodyEpoch != rigidEpoch || t.ReparentedSince(e.rigidbodyAt)) {
    e.rigidbodyAt = Transform::Now();
    e.rigidbodyEpoch = rigidEpoch;
    e.rigidbody = FindRigidbody(*e.collider);
    e.hasRigidbody = true;
  }
  return e.rigidbody;
}

// ---- world membership ----------------------------------------------------------------

bool PhysicsImpl::ShouldPair(const PhysicsBody& a, const PhysicsBody& b) const {
  if (a.owner && a.owner == b.owner) return false;
  if ((a.kind == PhysicsBody::Kind::Rigid && a.parts.empty()) || (b.kind == PhysicsBody::Kind::Rigid && b.parts.empty()))
    return false;
  if (!LayersCollide(a.layer, b.layer)) return false;
  if (a.trigger || b.trigger) return a.moving || b.moving;
  return a.dynamic || b.dynamic;
}

void PhysicsImpl::AddToWorld(PhysicsBody& body) {
  if (body.inWorld) return;
  body.layer = body.layerObject->layer();
  btCollisionObject& o = *body.object;
  if (body.kind == PhysicsBody::Kind::Rigid) {
    dynamics->addRigidBody(body.rigid(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  } else if (body.kind == PhysicsBody::Kind::Static) {
    // Scenery lives in the broadphase alone, not in the world's list of objects: Bullet's
    // per-step walks of that list (bounds, islands, kinematic states) never visit it, while
    // pairs, contacts and queries, which start from the broadphase, meet it as before.
    btVector3 lo, hi;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), lo, hi);
    o.setBroadphaseHandle(broadphase->createProxy(lo, hi, o.getCollisionShape()->getShapeType(), &o,
                                                  btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter,
                                                  dispatcher.get()));
  } else {
    dynamics->addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  body.inWorld = true;
  UpdateRayLeaf(body);
}

int PhysicsImpl::RayTreeOf(const PhysicsBody& body) const {
  if (body.single) return body.single->collider->gameObject().layer() & 31;
  int layer = -1;
  for (const ColliderEntry* e : body.parts) {
    if (!e) continue;
    const int l = e->collider->gameObject().layer() & 31;
    if (layer >= 0 && l != layer) return kMixedLayers;
    layer = l;
  }
  return layer < 0 ? kMixedLayers : layer;
}

void PhysicsImpl::UpdateRayLeaf(PhysicsBody& body) {
  if (!body.inWorld) return;
  const btBroadphaseProxy* proxy = body.object->getBroadphaseHandle();
  if (!proxy) return;
  const btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
  const int tree = RayTreeOf(body);
  if (body.rayLeaf && tree != body.rayTree) {
    rayTrees[static_cast<size_t>(body.rayTree)].remove(body.rayLeaf);
    body.rayLeaf = nullptr;
  }
  if (!body.rayLeaf) {
    body.rayTree = tree;
    btDbvtVolume leaf = volume;
    if (body.moving) leaf.Expand(btVector3(kRayLeafMargin, kRayLeafMargin, kRayLeafMargin));
    body.rayLeaf = rayTrees[static_cast<size_t>(tree)].insert(leaf, body.object.get());
    return;
  }
  const btDbvtVolume& now = body.rayLeaf->volume;
  if (body.moving) {
    // A ray tests the object itself after its leaf, so a moving body's leaf may be larger than
    // its bounds; it is put back into the tree only when it leaves it.
    btDbvtVolume leaf = volume;
    rayTrees[static_cast<size_t>(tree)].update(body.rayLeaf, leaf, kRayLeafMargin);
    return;
  }
  if (now.Mins() == volume.Mins() && now.Maxs() == volume.Maxs()) return;
  rayTrees[static_cast<size_t>(tree)].update(body.rayLeaf, const_cast<btDbvtVolume&>(volume));
}

void PhysicsImpl::RemoveFromWorld(PhysicsBody& body) {
  if (!body.inWorld) return;
  if (body.kind == PhysicsBody::Kind::Rigid) {
    dynamics->removeRigidBody(body.rigid());
  } else if (body.kind == PhysicsBody::Kind::Static) {
    if (btBroadphaseProxy* proxy = body.object->getBroadphaseHandle()) {
      broadphase->getOverlappingPairCache()->cleanProxyFromPairs(proxy, dispatcher.get());
      broadphase->destroyProxy(proxy, dispatcher.get());
      body.object->setBroadphaseHandle(nullptr);
    }
  } else {
    dynamics->removeCollisionObject(body.object.get());
  }
  body.inWorld = false;
  if (body.rayLeaf) {
    rayTrees[static_cast<size_t>(body.rayTree)].remove(body.rayLeaf);
    body.rayLeaf = nullptr;
  }
}

void PhysicsImpl::RefreshPairs(PhysicsBody& body) {
  // Bullet consults the pair filter only when a pair is made; taking the object out and
  // back in makes it ask again with the new layer.
  if (!body.inWorld) {
    body.layer = body.layerObject->layer();
    return;
  }
  RemoveFromWorld(body);
  AddToWorld(body);
}

// ---- placing colliders ---------------------------------------------------------------

void PhysicsImpl::Reject(ColliderEntry& e, const std::string& why) {
  Detach(e);
  LogOnce(e.collider->rejection_, "Physics: " + Describe(*e.collider) + ": " + why + "; the collider is left out");
}

bool PhysicsImpl::BuildShape(ColliderEntry& e, const Vec3& scale, std::string& error) {
  const Collider& c = *e.collider;
  e.measures = colliders::Measure(c, scale);
  e.mesh.reset();
  const colliders::Measures& m = e.measures;
  switch (c.kind()) {
    case ColliderKind::Box: e.shape = std::make_unique<btBoxShape>(ToBt(m.halfExtents)); break;
    case ColliderKind::Sphere: e.shape = std::make_unique<btSphereShape>(m.radius); break;
    case ColliderKind::Capsule:
      if (m.axis == 0) e.shape = std::make_unique<btCapsuleShapeX>(m.radius, 2 * m.halfLength);
      else if (m.axis == 2) e.shape = std::make_unique<btCapsuleShapeZ>(m.radius, 2 * m.halfLength);
      else e.shape = std::make_unique<btCapsuleShape>(m.radius, 2 * m.halfLength);
      break;
    case ColliderKind::Controller: e.shape = std::make_unique<btCapsuleShape>(m.radius, 2 * m.halfLength); break;
    case ColliderKind::Mesh: {
      std::vector<Vec3> v;
      std::vector<int32_t> idx;
      if (!colliders::ScaledMesh(c, scale, v, idx, &error)) return false;
      e.mesh = std::make_unique<btTriangleMesh>(true, false);
      for (size_t t = 0; t + 2 < idx.size(); t += 3)
        e.mesh->addTriangle(ToBt(v[static_cast<size_t>(idx[t])]), ToBt(v[static_cast<size_t>(idx[t + 1])]),
                            ToBt(v[static_cast<size_t>(idx[t + 2])]), false);
      e.shape = std::make_unique<btBvhTriangleMeshShape>(e.mesh.get(), true, true);
      break;
    }
    case ColliderKind::Wheel: error = "wheels have no shape"; return false;
  }
  return true;
}

void PhysicsImpl::Detach(ColliderEntry& e) {
  if (!e.body) return;
  if (e.body->kind == PhysicsBody::Kind::Rigid) {
    PhysicsBody& body = *e.body;
    body.parts.erase(std::remove(body.parts.begin(), body.parts.end(), &e), body.parts.end());
    e.body = nullptr;
    // Rebuilt at once: the compound must not keep a shape this entry may free.
    RebuildCompound(body);
  } else {
    if (e.own->owner) ridingDirty = true;
    RemoveFromWorld(*e.own);
    e.own.reset();
    e.body = nullptr;
  }
  e.part = -1;
  e.attached = nullptr;
}

void PhysicsImpl::Attach(ColliderEntry& e, PhysicsBody::Kind kind, Rigidbody* rb, const colliders::Placement& p) {
  Collider& c = *e.collider;
  e.attached = (kind == PhysicsBody::Kind::Rigid || kind == PhysicsBody::Kind::Trigger) ? rb : nullptr;
  if (kind == PhysicsBody::Kind::Rigid) {
    PhysicsBody& body = *BodyOf(*rb);
    const Quat inv = glm::inverse(rb->transform().rotation());
    e.lastLocalPosition = inv * (p.position - rb->transform().position());
    e.lastLocalRotation = inv * p.rotation;
    e.body = &body;
    body.parts.push_back(&e);
    body.partsChanged = true;
    return;
  }
  auto own = std::make_unique<PhysicsBody>();
  own->kind = kind;
  own->single = &e;
  own->trigger = c.isTrigger();
  own->moving = kind == PhysicsBody::Kind::Controller || (kind == PhysicsBody::Kind::Trigger && rb);
  own->owner = (kind == PhysicsBody::Kind::Trigger && rb) ? BodyOf(*rb) : nullptr;
  if (own->owner) ridingDirty = true;
  own->layerObject = &c.gameObject();
  own->object = std::make_unique<btCollisionObject>();
  btCollisionObject& o = *own->object;
  o.setCollisionShape(e.shape.get());
  o.setUserPointer(own.get());
  o.setWorldTransform(Pose(p.position, p.rotation));
  int flags = 0;
  if (kind == PhysicsBody::Kind::Static) flags = btCollisionObject::CF_STATIC_OBJECT;
  else flags = btCollisionObject::CF_KINEMATIC_OBJECT;
  if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  // Scenery rests (Bullet neither moves it nor recomputes its bounds); the rest stays awake.
  o.setActivationState(kind == PhysicsBody::Kind::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  e.lastPosition = p.position;
  e.lastRotation = p.rotation;
  e.body = own.get();
  e.own = std::move(own);
  AddToWorld(*e.body);
}

bool PhysicsImpl::ShapeUnchanged(const ColliderEntry& e) const {
  const Collider& c = *e.collider;
  const ColliderEntry::Key& k = e.key;
  if ((k.d >= 8) != c.isTrigger()) return false;
  switch (c.kind()) {
    case ColliderKind::Box: return k.a == static_cast<const BoxCollider&>(c).size();
    case ColliderKind::Sphere: return k.b == static_cast<const SphereCollider&>(c).radius();
    case ColliderKind::Capsule: {
      const auto& cap = static_cast<const CapsuleCollider&>(c);
      return k.b == cap.radius() && k.c == cap.height() && k.d - (c.isTrigger() ? 8 : 0) == cap.direction();
    }
    case ColliderKind::Controller: {
      const auto& cc = static_cast<const CharacterController&>(c);
      return k.b == cc.radius && k.c == cc.height;
    }
    case ColliderKind::Mesh: {
      const auto& m = static_cast<const MeshCollider&>(c);
      return k.a == m.center() && k.meshVersion == m.meshVersion() &&
             k.meshSize == m.vertices().size() * 1000003u + m.indices().size() && k.meshName == m.mesh();
    }
    case ColliderKind::Wheel: return true;
  }
  return false;
}

void PhysicsImpl::SyncEntry(ColliderEntry& e) {
  Collider& c = *e.collider;
  // Nothing moved, nothing was edited: a static wall costs these few compares per step.
  // (A mesh that is part of a rigid body is looked at every step: the body may stop being
  // kinematic.)
  if (e.synced && e.valid && e.body && e.rigidbodyEpoch == rigidEpoch && !(e.attached && c.kind() == ColliderKind::Mesh) &&
      !c.gameObject().transform().ChangedSince(e.syncedAt) && ShapeUnchanged(e)) {
    if (e.own && e.own->layerObject->layer() != e.own->layer) RefreshPairs(*e.own);
    return;
  }
  e.synced = false;
  const uint64_t now = Transform::Now();
  if (c.kind() == ColliderKind::Controller) e.rigidbodyEpoch = rigidEpoch;
  colliders::Placement p;
  if (!colliders::Place(c, p)) return Reject(e, "its position, rotation or scale is not finite");
  ColliderEntry::Key k;
  k.scale = p.scale;
  switch (c.kind()) {
    case ColliderKind::Box: k.a = static_cast<BoxCollider&>(c).size(); break;
    case ColliderKind::Sphere: k.b = static_cast<SphereCollider&>(c).radius(); break;
    case ColliderKind::Capsule: {
      auto& cap = static_cast<CapsuleCollider&>(c);
      k.b = cap.radius();
      k.c = cap.height();
      k.d = cap.direction();
      break;
    }
    case ColliderKind::Controller: {
      auto& cc = static_cast<CharacterController&>(c);
      k.b = cc.radius;
      k.c = cc.height;
      break;
    }
    case ColliderKind::Mesh: {
      auto& m = static_cast<MeshCollider&>(c);
      k.a = m.center();
      k.meshVersion = m.meshVersion();
      k.meshSize = m.vertices().size() * 1000003u + m.indices().size();
      k.meshName = m.mesh();
      break;
    }
    case ColliderKind::Wheel: return;
  }
  k.d += c.isTrigger() ? 8 : 0;
  if (!e.hasKey || !(k == e.key)) {
    Detach(e);
    e.key = k;
    e.hasKey = true;
    std::string error = colliders::Validate(c);
    e.valid = error.empty() && BuildShape(e, p.scale, error);
    if (!e.valid) return Reject(e, error);
  }
  if (!e.valid) return;

  Rigidbody* rb = c.kind() == ColliderKind::Controller ? nullptr : RigidbodyOf(e);
  using Kind = PhysicsBody::Kind;
  const Kind kind = c.kind() == ColliderKind::Controller ? Kind::Controller
                    : c.isTrigger()                      ? Kind::Trigger
                    : rb                                 ? Kind::Rigid
                                                         : Kind::Static;
  if (kind == Kind::Rigid && c.kind() == ColliderKind::Mesh && !rb->isKinematic)
    return Reject(e,
                  "a mesh collider cannot be part of a non-kinematic rigid body (make the body kinematic or use box, sphere or "
                  "capsule colliders)");

  const bool placed =
      e.body && e.attached == rb && (kind == Kind::Rigid ? e.body == BodyOf(*rb) : (e.own && e.own->kind == kind));
  if (!placed) {
    Detach(e);
    Attach(e, kind, rb, p);
    c.rejection_.clear();
    e.synced = true;
    e.syncedAt = now;
    return;
  }
  if (kind == Kind::Rigid) {
    const Quat inv = glm::inverse(rb->transform().rotation());
    const Vec3 lp = inv * (p.position - rb->transform().position());
    const Quat lq = inv * p.rotation;
    if (glm::distance(lp, e.lastLocalPosition) > 1e-5f || !math::NearlyEqual(lq, e.lastLocalRotation)) {
      e.lastLocalPosition = lp;
      e.lastLocalRotation = lq;
      if (e.body->compound && e.part >= 0) e.body->compound->updateChildTransform(e.part, Pose(lp, lq), true);
    }
    e.synced = true;
    e.syncedAt = now;
    return;
  }
  PhysicsBody& body = *e.own;
  if (p.position != e.lastPosition || p.rotation != e.lastRotation) {
    e.lastPosition = p.position;
    e.lastRotation = p.rotation;
    body.object->setWorldTransform(Pose(p.position, p.rotation));
    if (body.inWorld) {
      dynamics->updateSingleAabb(body.object.get());
      UpdateRayLeaf(body);
    }
  }
  if (body.layerObject->layer() != body.layer) RefreshPairs(body);
  e.synced = true;
  e.syncedAt = now;
}

void PhysicsImpl::RebuildCompound(PhysicsBody& body) {
  const bool was = body.inWorld;
  if (was) RemoveFromWorld(body);
  auto fresh = std::make_unique<btCompoundShape>(true, static_cast<int>(body.parts.size()));
  for (size_t i = 0; i < body.parts.size(); ++i) {
    ColliderEntry& e = *body.parts[i];
    e.part = static_cast<int>(i);
    fresh->addChildShape(Pose(e.lastLocalPosition, e.lastLocalRotation), e.shape.get());
  }
  btRigidBody* r = body.rigid();
  r->setCollisionShape(body.parts.empty() ? static_cast<btCollisionShape*>(placeholder.get()) : fresh.get());
  body.compound = std::move(fresh);
  body.partsChanged = false;
  body.mass = -1;  // inertia follows the new shape
  if (was || body.rigidbody) SyncRigid(body, false);
  AddToWorld(body);
}

void PhysicsImpl::SyncRigid(PhysicsBody& body, bool stepping) {
  Rigidbody& rb = *body.rigidbody;
  btRigidBody* r = body.rigid();
  float mass = rb.mass;
  if (!(mass > 0) || !std::isfinite(mass)) {
    LogOnce(body.rejection, "Physics: Rigidbody on \"" + rb.gameObject().Path() + "\": mass " + std::to_string(mass) +
                                " must be above 0; using 1");
    mass = 1;
  }
  const bool kinematic = rb.isKinematic;
  if (kinematic != body.kinematic || mass != body.mass) {
    const bool was = body.inWorld;
    if (was) RemoveFromWorld(body);
    body.kinematic = kinematic;
    body.dynamic = !kinematic;
    body.mass = mass;
    int flags = r->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      r->setMassProps(0, btVector3(0, 0, 0));
      r->setActivationState(DISABLE_DEACTIVATION);
    } else {
      btVector3 inertia(0, 0, 0);
      r->getCollisionShape()->calculateLocalInertia(mass, inertia);
      r->setMassProps(mass, inertia);
      r->forceActivationState(ACTIVE_TAG);
      r->setDeactivationTime(0);
    }
    r->setCollisionFlags(flags);
    r->updateInertiaTensor();
    if (was) AddToWorld(body);
  }
  if (!body.inWorld) return;  // placed by RebuildCompound, which calls back here

  const btVector3 g = (rb.useGravity && !kinematic) ? ToBt(gravity) : btVector3(0, 0, 0);
  if (r->getGravity() != g) r->setGravity(g);
  if (rb.drag != body.drag || rb.angularDrag != body.angularDrag) {
    body.drag = rb.drag;
    body.angularDrag = rb.angularDrag;
    r->setDamping(DampingOf(rb.drag), DampingOf(rb.angularDrag));
  }
  const auto c = rb.constraints;
  if (static_cast<int>(c) != body.constraints) {
    body.constraints = static_cast<int>(c);
    r->setLinearFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                                 HasFlag(c, RigidbodyConstraints::FreezePositionZ) ? 0 : 1));
    r->setAngularFactor(btVector3(HasFlag(c, RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                                  HasFlag(c, RigidbodyConstraints::FreezeRotationZ) ? 0 : 1));
  }

  Transform& t = rb.transform();
  if (rb.movePosition_) t.SetPosition(*std::exchange(rb.movePosition_, std::nullopt));
  if (rb.moveRotation_) t.SetRotation(*std::exchange(rb.moveRotation_, std::nullopt));
  const Vec3 pos = t.position();
  const Quat rot = t.rotation();
  if (!body.posed) {
    body.posed = true;
    r->setLinearVelocity(ToBt(rb.velocity_));
    r->setAngularVelocity(ToBt(rb.angularVelocity_));
    body.stepPosition = pos;
    body.stepRotation = rot;
    body.lastPosition = pos + Vec3(1.0f);  // forces the pose below
  }
  if (pos != body.lastPosition || rot != body.lastRotation) {
    if (math::IsFinite(pos)) {
      r->setWorldTransform(Pose(pos, rot));
      r->setInterpolationWorldTransform(r->getWorldTransform());
      dynamics->updateSingleAabb(r);
      UpdateRayLeaf(body);
      if (!kinematic) r->activate(true);
    }
    body.lastPosition = pos;
    body.lastRotation = rot;
  }
  if (kinematic && stepping && lastStep > 0) {
    // A kinematic body's velocity is how far its Transform moved since the last step, so
    // dynamic bodies it pushes pick up its motion through friction.
    r->setLinearVelocity(ToBt((pos - body.stepPosition) / lastStep));
    const Quat dq = rot * glm::inverse(body.stepRotation);
    const float angle = 2.0f * std::acos(math::Clamp(std::fabs(dq.w), 0.0f, 1.0f));
    Vec3 axis(dq.x, dq.y, dq.z);
    axis = math::Normalized(dq.w < 0 ? -axis : axis);
    r->setAngularVelocity(ToBt(axis * (angle / lastStep)));
  }
  // The factors only scale what the solver and forces do; a velocity set by hand along a
  // frozen axis is dropped here.
  if (c != RigidbodyConstraints::None) {
    r->setLinearVelocity(r->getLinearVelocity() * r->getLinearFactor());
    r->setAngularVelocity(r->getAngularVelocity() * r->getAngularFactor());
  }
  if (rb.force_ != Vec3(0.0f) || rb.torque_ != Vec3(0.0f)) {
    if (!kinematic) {
      r->applyCentralForce(ToBt(rb.force_));
      r->applyTorque(ToBt(rb.torque_));
      r->activate(true);
    }
    if (stepping) rb.force_ = rb.torque_ = Vec3(0.0f);
  }
  if (rb.sleepRequest_ == 1 && !kinematic) {
    r->setLinearVelocity(btVector3(0, 0, 0));
    r->setAngularVelocity(btVector3(0, 0, 0));
    r->setActivationState(ISLAND_SLEEPING);
  } else if (rb.sleepRequest_ == 2) {
    r->activate(true);
  }
  rb.sleepRequest_ = 0;
  body.preStepVelocity = FromBt(r->getLinearVelocity());
  if (body.layerObject->layer() != body.layer) RefreshPairs(body);
}

bool PhysicsImpl::NeedsWatch(const ColliderEntry& e) {
  return !e.synced || !e.valid || !e.body || e.attached || (e.own && e.own->owner) ||
         e.collider->kind() == ColliderKind::Controller;
}

void PhysicsImpl::TouchBelow(Transform& t) {
  if (auto it = entriesOf.find(&t.gameObject()); it != entriesOf.end())
    for (ColliderEntry* e : it->second) Touch(*e);
  for (Transform* k : t.children())
    if (!k->listedAsChanged()) TouchBelow(*k);  // a listed child is visited from the list
}

void PhysicsImpl::TouchChangedTransforms() {
  for (Transform* t : world.changedTransforms())
    if (t) TouchBelow(*t);
  world.ClearChangedTransforms();
}

void PhysicsImpl::Unlist(ColliderEntry& e) {
  if (e.touched) touched.erase(std::find(touched.begin(), touched.end(), &e));
  if (e.watched) watched.erase(std::find(watched.begin(), watched.end(), &e));
  e.touched = e.watched = false;
}

void PhysicsImpl::Sync(bool stepping) {
  if (matrixChanged) {
    matrixChanged = false;
    for (auto& e : entries)
      if (e->own) RefreshPairs(*e->own);
    for (auto& r : rigids) RefreshPairs(*r);
  }
  if (structureDirty) {
    // Everything is looked at; the lists start again from what this walk leaves.
    world.ClearChangedTransforms();
    for (ColliderEntry* e : touched) e->touched = false;
    touched.clear();
    watched.clear();
    for (size_t i = 0; i < entries.size(); ++i) {
      ColliderEntry& e = *entries[i];
      SyncEntry(e);
      e.watched = NeedsWatch(e);
      if (e.watched) watched.push_back(&e);
    }
  } else {
    TouchChangedTransforms();
    size_t kept = 0;
    for (ColliderEntry* e : watched) {
      SyncEntry(*e);
      if (NeedsWatch(*e)) watched[kept++] = e;
      else e->watched = false;
    }
    watched.resize(kept);
    // SyncEntry never adds or removes colliders, so the list holds still while it runs.
    for (ColliderEntry* e : touched) {
      e->touched = false;
      if (e->watched) continue;  // looked at above
      SyncEntry(*e);
      if (NeedsWatch(*e)) {
        e->watched = true;
        watched.push_back(e);
      }
    }
    touched.clear();
  }
  for (auto& r : rigids) {
    if (r->partsChanged || !r->inWorld) RebuildCompound(*r);
    SyncRigid(*r, stepping);
    if (stepping) r->nearOther = false;  // RestIdleBodies marks it again from the pairs
  }
  structureDirty = false;
}

void PhysicsImpl::PlaceRidingTriggers() {
  if (ridingDirty) {
    ridingDirty = false;
    riding.clear();
    for (auto& e : entries)
      if (e->own && e->own->owner) riding.push_back(e.get());
  }
  for (ColliderEntry* e : riding) {
    colliders::Placement p;
    if (!colliders::Place(*e->collider, p)) continue;
    e->lastPosition = p.position;
    e->lastRotation = p.rotation;
    e->own->object->setWorldTransform(Pose(p.position, p.rotation));
    dynamics->updateSingleAabb(e->own->object.get());
    UpdateRayLeaf(*e->own);
  }
}

void PhysicsImpl::RestIdleBodies(float dt) {
  // Sync(true) has just cleared every body's nearOther.
  // Broadphase pairs are made as bounds move (and only for bodies that may touch, see
  // PairFilter), so every body that could meet another this step has one.
  btBroadphasePairArray& pairs = dynamics->getPairCache()->getOverlappingPairArray();
  for (int i = 0; i < pairs.size(); ++i) {
    for (const btBroadphaseProxy* p : {pairs[i].m_pProxy0, pairs[i].m_pProxy1}) {
      PhysicsBody* b = BodyOfProxy(p);
      if (b && b->owner) b->owner->nearOther = true;
    }
  }
  const btVector3 zero(0, 0, 0);
  for (auto& body : rigids) {
    body->restsThisStep = false;
    body->sleptThrough = false;
    if (!body->inWorld || !body->dynamic || body->nearOther) continue;
    btRigidBody* r = body->rigid();
    const float after = r->getDeactivationTime() + dt;
    if (r->getActivationState() != ACTIVE_TAG || after > gDeactivationTime || r->getLinearVelocity() != zero ||
        r->getAngularVelocity() != zero || r->getGravity() != zero || r->getTotalForce() != zero || r->getTotalTorque() != zero)
      continue;
    body->restsThisStep = true;
    body->deactivationAfter = after;
    r->setActivationState(ISLAND_SLEEPING);
  }
}

void PhysicsImpl::WakeRested(PhysicsBody& body) {
  if (!body.restsThisStep) return;
  body.restsThisStep = false;
  btRigidBody* r = body.rigid();
  if (r->getActivationState() == ISLAND_SLEEPING) {
    r->setActivationState(ACTIVE_TAG);
    r->setDeactivationTime(body.deactivationAfter);
    body.sleptThrough = true;
  } else if (r->getActivationState() == WANTS_DEACTIVATION) {
    // Something reached it after all and Bullet woke it: it stepped as usual, and with its
    // clock short of the limit it ends the step awake.
    r->setActivationState(ACTIVE_TAG);
  }
}

void PhysicsImpl::Step(float dt) {
  lastStep = dt;
  // Bullet hands its gravity to every awake body when it is set (a pass over all of them);
  // each rigid body's own gravity is set by its sync below, so the world's changes only when
  // the setting does.
  if (dynamics->getGravity() != ToBt(gravity)) dynamics->setGravity(ToBt(gravity));
  Sync(true);
  UpdateWheels(dt);
  RestIdleBodies(dt);
  dynamics->stepSimulation(dt, 0, dt);
  // One pass over the bodies after the step (with thousands of them, each pass over their
  // memory costs more than the work it does): wake what rested, take each moved pose back and
  // move its ray-tree leaf. A body's pass reads and writes only its own state.
  for (auto& body : rigids) {
    WakeRested(*body);
    if (!body->inWorld) continue;
    if (body->sleptThrough) continue;  // its Transform, bounds and ray leaf already hold its pose
    if (body->dynamic) {
      const btTransform& tr = body->rigid()->getWorldTransform();
      Transform& t = body->rigidbody->transform();
      t.SetPosition(FromBt(tr.getOrigin()));
      t.SetRotation(FromBt(tr.getRotation()));
      body->lastPosition = t.position();
      body->lastRotation = t.rotation();
      UpdateRayLeaf(*body);
    } else {
      body->stepPosition = body->lastPosition;
      body->stepRotation = body->lastRotation;
    }
  }
  PlaceRidingTriggers();
  GatherContacts();
  ReportContacts();
}

}  // namespace gorrim
