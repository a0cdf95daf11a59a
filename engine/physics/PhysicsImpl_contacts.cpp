// Contact reports after each step: which collider pairs touch, and the enter / stay / exit
// hooks on both sides.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Rigidbody.h"

namespace gorrim {

namespace {

// Bullet keeps manifold points a little beyond touching (its breaking threshold); solids
// count as touching within this gap so resting bodies do not flicker between enter and exit.
constexpr float kTouchSlop = 0.01f;
constexpr size_t kMaxPointsPerPair = 8;

// Whether contacts of this collider reach anybody: a component with a trigger hook (for a
// trigger contact) or a collision hook on its object, or on the object of the rigid body it
// belongs to.
bool Listens(const ColliderEntry& e, bool trigger) {
  auto any = [trigger](const GameObject& go) {
    for (const auto& c : go.components())
      if (trigger ? c->type().HasTriggerHooks() : c->type().HasCollisionHooks()) return true;
    return false;
  };
  const GameObject& own = e.collider->gameObject();
  if (any(own)) return true;
  return e.attached && &e.attached->gameObject() != &own && any(e.attached->gameObject());
}

}  // namespace

Vec3 PhysicsImpl::VelocityOf(const ColliderEntry& e) const {
  if (!e.body) return Vec3(0.0f);
  if (e.body->kind == PhysicsBody::Kind::Rigid) return e.body->preStepVelocity;
  if (e.body->owner) return e.body->owner->preStepVelocity;
  return Vec3(0.0f);
}

void PhysicsImpl::GatherContacts() {
  current.clear();
  pairIndex.clear();
  const int n = dispatcher->getNumManifolds();
  for (int m = 0; m < n; ++m) {
    btPersistentManifold* man = dispatcher->getManifoldByIndexInternal(m);
    const int points = man->getNumContacts();
    if (points == 0) continue;
    auto* bodyA = static_cast<PhysicsBody*>(man->getBody0()->getUserPointer());
    auto* bodyB = static_cast<PhysicsBody*>(man->getBody1()->getUserPointer());
    if (!bodyA || !bodyB) continue;
    // Pairs nobody listens to are not tracked (a crowd of bare bodies pressing together).
    ColliderEntry* lastA = nullptr;
    ColliderEntry* lastB = nullptr;
    bool heard = false;
    for (int i = 0; i < points; ++i) {
      const btManifoldPoint& pt = man->getContactPoint(i);
      ColliderEntry* ea = bodyA->Resolve(pt.m_index0);
      ColliderEntry* eb = bodyB->Resolve(pt.m_index1);
      if (!ea || !eb || ea == eb) continue;
      const bool trigger = ea->collider->isTrigger() || eb->collider->isTrigger();
      if (ea != lastA || eb != lastB) {
        lastA = ea;
        lastB = eb;
        heard = Listens(*ea, trigger) || Listens(*eb, trigger);
      }
      if (!heard) continue;
      if (pt.getDistance() > (trigger ? 0.0f : kTouchSlop)) continue;
      // Pairs are keyed by registration order so reports come out in the same order every run.
      const bool swap = ea->collider->serial_ > eb->collider->serial_;
      ColliderEntry* lo = swap ? eb : ea;
      ColliderEntry* hi = swap ? ea : eb;
      const uint64_t key = (lo->collider->serial_ << 32) | (hi->collider->serial_ & 0xFFFFFFFFu);
      auto [it, fresh] = pairIndex.try_emplace(key, current.size());
      if (fresh) {
        Pair p;
        p.key = key;
        p.a = lo->collider;
        p.b = hi->collider;
        p.trigger = trigger;
        p.velocityA = VelocityOf(*lo);
        p.velocityB = VelocityOf(*hi);
        current.push_back(std::move(p));
      }
      Pair& p = current[it->second];
      if (trigger || p.points.size() >= kMaxPointsPerPair) continue;
      // Bullet's normal on B points from B toward A.
      Vec3 normal = FromBt(pt.m_normalWorldOnB);
      Vec3 point = FromBt(pt.getPositionWorldOnB());
      if (swap) normal = -normal;
      p.points.push_back(ContactPoint{point, normal, pt.getDistance(), p.a, p.b});
    }
  }
  std::sort(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsImpl::ReportContacts() {
  struct Event {
    Pair pair;
    int phase;
  };
  std::vector<Event> events;
  for (Pair& p : pendingExits) events.push_back({std::move(p), 2});
  pendingExits.clear();
  std::vector<Pair> old = std::move(previous);
  previous = current;
  size_t i = 0, j = 0;
  while (i < old.size() || j < current.size()) {
    if (j == current.size() || (i < old.size() && old[i].key < current[j].key)) {
      old[i].points.clear();
      events.push_back({std::move(old[i++]), 2});
    } else if (i == old.size() || current[j].key < old[i].key) {
      events.push_back({current[j++], 0});
    } else {
      ++i;
      events.push_back({current[j++], 1});
    }
  }
  for (const Event& ev : events) {
    // A collider that left the world during these reports gets its exit at the next report
    // point and nothing more now.
    if (ev.phase != 2 && (!EntryOf(*ev.pair.a) || !EntryOf(*ev.pair.b))) continue;
    DeliverPair(ev.pair, ev.phase);
  }
}

void PhysicsImpl::DeliverPair(const Pair& p, int phase) {
  DeliverSide(*p.a, *p.b, p, true, phase);
  DeliverSide(*p.b, *p.a, p, false, phase);
}

void PhysicsImpl::DeliverSide(Collider& self, Collider& other, const Pair& p, bool selfIsA, int phase) {
  GameObject* receivers[2] = {&self.gameObject(), nullptr};
  const ColliderEntry* se = EntryOf(self);
  Rigidbody* rb = se ? se->attached : self.attachedRigidbody();
  if (rb && &rb->gameObject() != receivers[0]) receivers[1] = &rb->gameObject();

  Collision col;
  if (!p.trigger) {
    const ColliderEntry* oe = EntryOf(other);
    col.collider = &other;
    col.gameObject = &other.gameObject();
    col.transform = &other.gameObject().transform();
    col.rigidbody = oe ? oe->attached : other.attachedRigidbody();
    col.relativeVelocity = selfIsA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    col.contacts = p.points;
    if (!selfIsA)
      for (ContactPoint& c : col.contacts) {
        c.normal = -c.normal;
        std::swap(c.thisCollider, c.otherCollider);
      }
  }
  std::vector<Component*> targets;
  for (GameObject* go : receivers) {
    if (!go) continue;
    targets.clear();
    for (const auto& c : go->components()) targets.push_back(c.get());
    for (Component* c : targets) {
      if (!c->isActiveAndEnabled()) continue;
      if (p.trigger) {
        if (phase == 0) c->OnTriggerEnter(other);
        else if (phase == 1) c->OnTriggerStay(other);
        else c->OnTriggerExit(other);
      } else {
        if (phase == 0) c->OnCollisionEnter(col);
        else if (phase == 1) c->OnCollisionStay(col);
        else c->OnCollisionExit(col);
      }
    }
  }
}

}  // namespace gorrim
