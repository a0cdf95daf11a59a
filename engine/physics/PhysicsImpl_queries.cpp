// Ray casts, sphere overlaps and the controller's capsule sweeps.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/RayHitVisitor.h"

namespace gorrim {

namespace {

PhysicsBody* BodyOfObject(const btCollisionObject* o) { return static_cast<PhysicsBody*>(o->getUserPointer()); }

// A QueryFilter with its trigger choice settled against the world's setting.
struct Admits {
  uint32_t mask = kAllLayers;
  bool triggers = false;
  bool controllers = true;
  const Collider* ignore = nullptr;
};

Admits AdmitsOf(const QueryFilter& filter, bool triggers) {
  return {filter.layerMask, triggers, filter.controllers, filter.ignore};
}

bool Accepts(const ColliderEntry& e, const Admits& a) {
  const Collider& c = *e.collider;
  return &c != a.ignore && ((a.mask >> (c.gameObject().layer() & 31)) & 1u) && (a.triggers || !c.isTrigger()) &&
         (a.controllers || c.kind() != ColliderKind::Controller);
}

// Cheap test before Bullet's narrow phase: a body none of whose colliders the query takes
// is never shape-tested (a sight ray through a crowd of agents on a masked-out layer meets
// each agent's capsule). Parts of a rigid body that passes are checked again per hit.
bool BodyMayAccept(const btBroadphaseProxy* proxy, const Admits& a) {
  const PhysicsBody* b = BodyOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
  if (b->single) return Accepts(*b->single, a);
  for (const ColliderEntry* e : b->parts)
    if (e && Accepts(*e, a)) return true;
  return false;
}

// Length of the first leg a long ray is cast in (later legs double).
constexpr float kRayLeg = 8.0f;
// How far a leg reaches back over the end of the previous one.
constexpr float kLegOverlap = 0.25f;
// How far the first leg starts behind the origin: beyond Bullet's centimetre of tolerance.
constexpr float kOriginBackOff = 0.05f;
// Bullet places hits to about a centimetre; a surface found this little behind the origin is
// one the ray starts on.
constexpr float kBehindOrigin = 0.02f;

// The one Bullet callback of every ray: the filter, the collider a hit belongs to, the hit as
// the visitor sees it, and the visitor's reach turned into the fraction Bullet clips by.
struct VisitRay final : btCollisionWorld::RayResultCallback {
  VisitRay(const Vec3& o, const Vec3& d, float r, const Admits& a, RayHitVisitor& v)
      : origin(o), dir(d), reach(r), admits(a), visitor(v) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return BodyMayAccept(proxy, admits); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const PhysicsBody* b = BodyOfObject(r.m_collisionObject);
    ColliderEntry* e = b->single;  // a single collider passed the filter in needsCollision
    if (!e) {
      e = b->Resolve(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!e || !Accepts(*e, admits)) return m_closestHitFraction;
    }
    const float at = begin + r.m_hitFraction * (end - begin);
    if (at < -kBehindOrigin) return m_closestHitFraction;  // behind the origin: not on the ray
    const btVector3 n =
        normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit h;
    h.collider = e->collider;
    h.distance = std::max(at, 0.0f);
    h.point = origin + dir * h.distance;
    h.normal = math::Normalized(FromBt(n));
    h.rigidbody = e->attached;
    h.gameObject = &h.collider->gameObject();
    h.transform = &h.gameObject->transform();
    reach = std::min(reach, visitor.OnHit(h));
    m_closestHitFraction = LegFraction();
    return m_closestHitFraction;
  }
  void StartLeg(float from, float to) {
    begin = from;
    end = to;
    m_closestHitFraction = LegFraction();
  }
  btScalar LegFraction() const { return std::clamp((reach - begin) / (end - begin), 0.0f, 1.0f); }

  Vec3 origin, dir;
  float reach;  // distance from the origin past which the visitor wants nothing
  Admits admits;
  RayHitVisitor& visitor;
  float begin = 0, end = 0;  // the leg being cast, as distances from the origin
};

struct NearestHit final : RayHitVisitor {
  float OnHit(const RaycastHit& h) override {
    if (!hit || h.distance < hit->distance) hit = h;
    return hit->distance;
  }
  std::optional<RaycastHit> hit;
};

struct FirstHit final : RayHitVisitor {
  float OnHit(const RaycastHit& h) override {
    hit = h;
    return 0;
  }
  std::optional<RaycastHit> hit;
};

struct EveryHit final : RayHitVisitor {
  explicit EveryHit(std::vector<RaycastHit>& o) : out(o) {}
  float OnHit(const RaycastHit& h) override {
    // One hit per collider (a mesh reports every triangle the ray crosses): keep the nearest.
    for (RaycastHit& kept : out)
      if (kept.collider == h.collider) {
        if (h.distance < kept.distance) kept = h;
        return kInfinity;
      }
    out.push_back(h);
    return kInfinity;
  }
  std::vector<RaycastHit>& out;
};

// Visits the leaves a ray crosses and tests their objects the way Bullet's own ray test does.
struct RayLeafTest final : btDbvt::ICollide {
  RayLeafTest(const btVector3& f, const btVector3& t, btCollisionWorld::RayResultCallback& c) : from(f), to(t), cb(c) {
    fromTrans.setIdentity();
    fromTrans.setOrigin(from);
    toTrans.setIdentity();
    toTrans.setOrigin(to);
  }
  void Process(const btDbvtNode* leaf) override {
    if (cb.m_closestHitFraction == btScalar(0)) return;
    auto* o = static_cast<btCollisionObject*>(leaf->data);
    if (!cb.needsCollision(o->getBroadphaseHandle())) return;
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) return Box(*o, *static_cast<const btBoxShape*>(shape));
    btCollisionWorld::rayTestSingle(fromTrans, toTrans, o, shape, o->getWorldTransform(), cb);
  }
  // The exact slab test of a box, in its own frame; a ray that starts inside finds nothing
  // (as Bullet's convex cast).
  void Box(const btCollisionObject& o, const btBoxShape& box) {
    const btTransform& t = o.getWorldTransform();
    const btTransform inv = t.inverse();
    const btVector3 a = inv * from, b = inv * to;
    const btVector3 h = box.getHalfExtentsWithMargin();
    const btVector3 d = b - a;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      if (btFabs(d[i]) < btScalar(1e-12)) {
        if (a[i] < -h[i] || a[i] > h[i]) return;
        continue;
      }
      btScalar t0 = (-h[i] - a[i]) / d[i], t1 = (h[i] - a[i]) / d[i];
      if (t0 > t1) std::swap(t0, t1);
      if (t0 > enter) {
        enter = t0;
        axis = i;
      }
      leave = std::min(leave, t1);
      if (enter > leave) return;
    }
    if (axis < 0 || enter >= cb.m_closestHitFraction) return;  // inside, or not nearer
    btVector3 n(0, 0, 0);
    n[axis] = d[axis] > 0 ? -1 : 1;
    btCollisionWorld::LocalRayResult r(&o, nullptr, t.getBasis() * n, enter);
    cb.addSingleResult(r, true);
  }
  btVector3 from, to;
  btTransform fromTrans, toTrans;
  btCollisionWorld::RayResultCallback& cb;
};

// Walks the leaves of a tree whose bounds the segment crosses before the callback's current
// fraction: unlike btDbvt::rayTest, the walk shortens with every nearer hit and ends at once
// when the callback wants nothing more.
void WalkRayTree(const btDbvtNode* root, const btVector3& from, const btVector3& to, RayLeafTest& visit) {
  const btVector3 d = to - from;
  btVector3 inv;
  unsigned sign[3];
  for (int i = 0; i < 3; ++i) {
    inv[i] = d[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / d[i];
    sign[i] = inv[i] < 0;
  }
  // Depth first; deeper trees than the fixed stack holds spill into a vector.
  constexpr size_t kFixed = 64;
  std::array<const btDbvtNode*, kFixed> fixed;
  std::vector<const btDbvtNode*> spill;
  size_t depth = 0;
  auto push = [&](const btDbvtNode* n) {
    if (depth < kFixed) fixed[depth] = n;
    else if (depth - kFixed < spill.size()) spill[depth - kFixed] = n;
    else spill.push_back(n);
    ++depth;
  };
  auto pop = [&] {
    --depth;
    return depth < kFixed ? fixed[depth] : spill[depth - kFixed];
  };
  push(root);
  while (depth > 0) {
    const btScalar reach = visit.cb.m_closestHitFraction;
    if (reach <= btScalar(0)) return;
    const btDbvtNode* node = pop();
    const btVector3 bounds[2] = {node->volume.Mins(), node->volume.Maxs()};
    btScalar enter = 0;
    if (!btRayAabb2(from, inv, sign, bounds, enter, 0, reach)) continue;
    if (node->isleaf()) {
      visit.Process(node);
    } else {
      push(node->childs[1]);
      push(node->childs[0]);
    }
  }
}

// Shared set-up of every ray: false when the ray cannot hit anything.
bool PrepareRay(const PhysicsImpl& impl, const Vec3& origin, const Vec3& direction, float maxDistance, Vec3& dir, float& length) {
  if (!math::IsFinite(origin) || !math::IsFinite(direction) || !(maxDistance > 0)) return false;
  const float len2 = glm::dot(direction, direction);
  if (len2 < 1e-12f) return false;
  dir = direction / std::sqrt(len2);
  // Bullet needs an end point; past the world's bounds there is nothing to meet.
  length = std::min(maxDistance, impl.RayLimit(ToBt(origin)));
  return length > 0;
}

}  // namespace

void PhysicsImpl::RayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& cb,
                          uint32_t mask) const {
  RayLeafTest visit(from, to, cb);
  for (int t = 0; t < kMixedLayers + 1; ++t) {
    if (cb.m_closestHitFraction <= btScalar(0)) return;
    if (t < kMixedLayers && !((mask >> t) & 1u)) continue;
    const btDbvt& tree = rayTrees[static_cast<size_t>(t)];
    if (tree.m_root) WalkRayTree(tree.m_root, from, to, visit);
  }
}

float PhysicsImpl::RayLimit(const btVector3& origin) const {
  btVector3 lo, hi;
  broadphase->getBroadphaseAabb(lo, hi);
  if (lo.x() > hi.x()) return 0;  // empty world
  const btVector3 c = (lo + hi) * 0.5f;
  return (origin - c).length() + (hi - lo).length() * 0.5f + 1.0f;
}

bool Physics::HitsTriggers(const QueryFilter& filter) const {
  return filter.triggers == QueryTriggers::Collide || (filter.triggers == QueryTriggers::UseGlobal && queriesHitTriggers);
}

void Physics::CastRay(const Vec3& origin, const Vec3& direction, float maxDistance, const QueryFilter& filter,
                      RayHitVisitor& visitor) {
  PhysicsImpl& impl = *impl_;
  impl.SyncIfDirty();
  Vec3 dir;
  float length;
  if (!PrepareRay(impl, origin, direction, maxDistance, dir, length)) return;
  // Bullet's mesh tree walks do not shorten the ray after a near hit, so long rays go out in
  // legs and stop at the first leg past which the visitor wants nothing. Each leg is twice
  // as long as the one before: near hits are found by a short first leg, far ones without
  // dozens of tree walks (every walk also meets the floor under the ray).
  //
  // Bullet's ray test against a convex shape gives up (no hit) when the ray starts less
  // than about a centimetre from the surface, or within its collision margin. So each leg
  // starts a little before the point the previous one ended at, and the first one a little
  // before the origin; a hit found further behind the origin than Bullet's tolerance is not
  // on the ray and is passed over, so a thin object behind the ray's start is not reported.
  VisitRay cb(origin, dir, length, AdmitsOf(filter, HitsTriggers(filter)), visitor);
  float start = 0;
  float leg = kRayLeg;
  for (;;) {
    const float begin = start > 0 ? start - kLegOverlap : -kOriginBackOff;
    const float end = std::min(length, start + leg);
    cb.StartLeg(begin, end);
    impl.RayTest(ToBt(origin + dir * begin), ToBt(origin + dir * end), cb, filter.layerMask);
    if (end >= length || cb.reach <= end) return;
    start = end;
    leg *= 2;
  }
}

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           const QueryFilter& filter) {
  NearestHit v;
  CastRay(origin, direction, maxDistance, filter, v);
  return v.hit;
}

std::optional<RaycastHit> Physics::RaycastAny(const Vec3& origin, const Vec3& direction, float maxDistance,
                                              const QueryFilter& filter) {
  FirstHit v;
  CastRay(origin, direction, maxDistance, filter, v);
  return v.hit;
}

void Physics::RaycastAllInto(std::vector<RaycastHit>& out, const Vec3& origin, const Vec3& direction, float maxDistance,
                             const QueryFilter& filter) {
  out.clear();
  PhysicsImpl& impl = *impl_;
  impl.SyncIfDirty();
  Vec3 dir;
  float length;
  if (!PrepareRay(impl, origin, direction, maxDistance, dir, length)) return;
  // Every hit is wanted, so legs would only walk the trees more often: one pass from the
  // origin over Bullet's broadphase, with Bullet's own shape tests (the character
  // controller's ground probes and the game's characters were tuned on them).
  EveryHit v(out);
  VisitRay cb(origin, dir, length, AdmitsOf(filter, HitsTriggers(filter)), v);
  cb.StartLeg(0, length);
  impl.dynamics->rayTest(ToBt(origin), ToBt(origin + dir * length), cb);
}

std::optional<RaycastHit> PhysicsImpl::RaycastCollider(const ColliderEntry& target, const Vec3& origin, const Vec3& direction,
                                                       float maxDistance, uint32_t mask, bool triggers, const Collider* ignore) {
  SyncIfDirty();
  Vec3 dir;
  float length;
  if (!PrepareRay(*this, origin, direction, maxDistance, dir, length)) return std::nullopt;
  const PhysicsBody* body = target.body;
  if (!body || !body->inWorld) return std::nullopt;
  btCollisionObject* o = body->object.get();
  btBroadphaseProxy* proxy = o->getBroadphaseHandle();
  if (!proxy) return std::nullopt;
  // The test a ray makes of each object whose bounds it crosses (a ray that meets the shape
  // crosses its bounds), on this one object: a box by the exact slab test, as nearest-hit
  // rays do, anything else by Bullet's own.
  colliderRayHits.clear();
  EveryHit v(colliderRayHits);
  VisitRay cb(origin, dir, length, Admits{mask, triggers, true, ignore}, v);
  cb.StartLeg(0, length);
  if (!cb.needsCollision(proxy)) return std::nullopt;
  RayLeafTest visit(ToBt(origin), ToBt(origin + dir * length), cb);
  const btCollisionShape* shape = o->getCollisionShape();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) visit.Box(*o, *static_cast<const btBoxShape*>(shape));
  else btCollisionWorld::rayTestSingle(visit.fromTrans, visit.toTrans, o, shape, o->getWorldTransform(), cb);
  for (const RaycastHit& h : colliderRayHits)
    if (h.collider == target.collider) return h;
  return std::nullopt;
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            const QueryFilter& filter) {
  std::vector<RaycastHit> out;
  RaycastAllInto(out, origin, direction, maxDistance, filter);
  return out;
}

std::optional<RaycastHit> Physics::Linecast(const Vec3& from, const Vec3& to, const QueryFilter& filter) {
  return Raycast(from, to - from, glm::distance(from, to), filter);
}

std::optional<RaycastHit> Physics::LinecastAny(const Vec3& from, const Vec3& to, const QueryFilter& filter) {
  return RaycastAny(from, to - from, glm::distance(from, to), filter);
}

// ---- overlaps ------------------------------------------------------------------------

namespace {

float SegmentDistance2(const btVector3& p, const btVector3& a, const btVector3& b) {
  const btVector3 ab = b - a;
  const btScalar len2 = ab.length2();
  btScalar t = len2 > 0 ? (p - a).dot(ab) / len2 : 0;
  t = std::clamp(t, btScalar(0), btScalar(1));
  return (p - (a + ab * t)).length2();
}

btVector3 ClosestOnTriangle(const btVector3& p, const btVector3& a, const btVector3& b, const btVector3& c) {
  // Region tests from Ericson, Real-Time Collision Detection, 5.1.5.
  const btVector3 ab = b - a, ac = c - a, ap = p - a;
  const btScalar d1 = ab.dot(ap), d2 = ac.dot(ap);
  if (d1 <= 0 && d2 <= 0) return a;
  const btVector3 bp = p - b;
  const btScalar d3 = ab.dot(bp), d4 = ac.dot(bp);
  if (d3 >= 0 && d4 <= d3) return b;
  const btScalar vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
  const btVector3 cp = p - c;
  const btScalar d5 = ab.dot(cp), d6 = ac.dot(cp);
  if (d6 >= 0 && d5 <= d6) return c;
  const btScalar vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
  const btScalar va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
  const btScalar denom = 1 / (va + vb + vc);
  return a + ab * (vb * denom) + ac * (vc * denom);
}

struct SphereTriangles final : btTriangleCallback {
  SphereTriangles(const btVector3& c, float r) : center(c), radius2(r * r) {}
  void processTriangle(btVector3* t, int, int) override {
    if (!touching && (ClosestOnTriangle(center, t[0], t[1], t[2]) - center).length2() <= radius2) touching = true;
  }
  btVector3 center;
  float radius2;
  bool touching = false;
};

btVector3 AxisVector(int axis, float len) {
  btVector3 v(0, 0, 0);
  v[axis] = len;
  return v;
}

}  // namespace

bool PhysicsImpl::EntryOverlapsSphere(const ColliderEntry& e, const btTransform& shapeWorld, const btVector3& center,
                                      float radius) const {
  const btVector3 local = shapeWorld.invXform(center);
  const colliders::Measures& m = e.measures;
  switch (e.collider->kind()) {
    case ColliderKind::Box: {
      const btVector3 h = ToBt(m.halfExtents);
      const btVector3 q(std::clamp(local.x(), -h.x(), h.x()), std::clamp(local.y(), -h.y(), h.y()),
                        std::clamp(local.z(), -h.z(), h.z()));
      return (q - local).length2() <= radius * radius;
    }
    case ColliderKind::Sphere: return local.length2() <= (radius + m.radius) * (radius + m.radius);
    case ColliderKind::Capsule:
    case ColliderKind::Controller: {
      const btVector3 a = AxisVector(m.axis, -m.halfLength), b = AxisVector(m.axis, m.halfLength);
      return SegmentDistance2(local, a, b) <= (radius + m.radius) * (radius + m.radius);
    }
    case ColliderKind::Mesh: {
      auto* mesh = static_cast<btBvhTriangleMeshShape*>(e.shape.get());
      SphereTriangles cb(local, radius);
      const btVector3 ext(radius, radius, radius);
      mesh->processAllTriangles(&cb, local - ext, local + ext);
      return cb.touching;
    }
    case ColliderKind::Wheel: return false;
  }
  return false;
}

void Physics::OverlapSphereInto(std::vector<Collider*>& out, const Vec3& center, float radius, const QueryFilter& filter) {
  out.clear();
  PhysicsImpl& impl = *impl_;
  impl.SyncIfDirty();
  if (!math::IsFinite(center) || !(radius >= 0) || !std::isfinite(radius)) return;
  struct Gather final : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
      const PhysicsBody* b = BodyOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      if (b->single) {
        Test(*b->single, b->object->getWorldTransform());
      } else {
        for (const ColliderEntry* e : b->parts)
          Test(*e, b->object->getWorldTransform() * b->compound->getChildTransform(e->part));
      }
      return true;
    }
    void Test(const ColliderEntry& e, const btTransform& t) {
      if (Accepts(e, admits) && impl->EntryOverlapsSphere(e, t, c, r)) out->push_back(e.collider);
    }
    const PhysicsImpl* impl;
    std::vector<Collider*>* out;
    btVector3 c;
    float r;
    Admits admits;
  } cb;
  cb.impl = &impl;
  cb.out = &out;
  cb.c = ToBt(center);
  cb.r = radius;
  cb.admits = AdmitsOf(filter, HitsTriggers(filter));
  const btVector3 ext(radius, radius, radius);
  impl.broadphase->aabbTest(cb.c - ext, cb.c + ext, cb);
}

std::vector<Collider*> Physics::OverlapSphere(const Vec3& center, float radius, const QueryFilter& filter) {
  std::vector<Collider*> out;
  OverlapSphereInto(out, center, radius, filter);
  return out;
}

// ---- controller sweeps ---------------------------------------------------------------

PhysicsImpl::SweepHit PhysicsImpl::SweepCapsule(const CharacterController& self, const btConvexShape& shape, const Vec3& from,
                                                const Vec3& to) const {
  struct Sweep final : btCollisionWorld::ConvexResultCallback {
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      const PhysicsBody* b = BodyOfObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
      if (b == selfBody || b->trigger) return false;
      if (b->kind == PhysicsBody::Kind::Rigid && b->parts.empty()) return false;
      return impl->LayersCollide(layer, b->layerObject->layer());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      const PhysicsBody* b = BodyOfObject(r.m_hitCollisionObject);
      ColliderEntry* e = b->Resolve(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!e) return m_closestHitFraction;
      // The character's own hit boxes and limbs never block it.
      const Transform& t = e->collider->gameObject().transform();
      if (&t == selfTransform || t.IsChildOf(*selfTransform)) return m_closestHitFraction;
      btVector3 n =
          normalInWorldSpace ? r.m_hitNormalLocal : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // Surfaces we are moving away from (or along) do not stop us; this also lets a capsule
      // that starts slightly inside something leave it.
      if (n.dot(motion) >= -1e-6f * motion.length()) return m_closestHitFraction;
      m_closestHitFraction = r.m_hitFraction;
      hit.hit = true;
      hit.fraction = r.m_hitFraction;
      hit.normal = FromBt(n.normalized());
      hit.point = FromBt(r.m_hitPointLocal);
      hit.entry = e;
      return r.m_hitFraction;
    }
    const PhysicsImpl* impl;
    const PhysicsBody* selfBody;
    const Transform* selfTransform;
    int layer;
    btVector3 motion;
    SweepHit hit;
  } cb;
  cb.impl = this;
  const ColliderEntry* se = EntryOf(self);
  cb.selfBody = se ? se->body : nullptr;
  cb.selfTransform = &self.gameObject().transform();
  cb.layer = self.gameObject().layer();
  cb.motion = ToBt(to - from);
  if (cb.motion.length2() < 1e-12f) return {};
  btTransform a, b;
  a.setIdentity();
  b.setIdentity();
  a.setOrigin(ToBt(from));
  b.setOrigin(ToBt(to));
  dynamics->convexSweepTest(&shape, a, b, cb, 0.0f);
  return cb.hit;
}

}  // namespace gorrim
