/*
 * Ties a collider's life cycle to the physics world, which keeps an entry for it while it is
 * registered. Enabling adds the collider, disabling and destroying take it out, and a setter in
 * between only marks the entry as out of date. Placement and bounds are answered from that entry,
 * so they show the last placement, not the newest field values.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Rigidbody.h"

namespace gorrim {

Rigidbody* Collider::attachedRigidbody() const {
  // The search starts at the collider's own object, and a disabled or inactive body does not end
  // it: the next ancestor is tried.
  for (Transform* t = &gameObject().transform(); t; t = t->parent())
    for (const auto& c : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->enabled() && rb->gameObject().activeInHierarchy()) return rb;
  return nullptr;
}

bool Collider::inPhysicsWorld() const { return entry_ && entry_->body && entry_->body->inWorld; }

Bounds Collider::bounds() const {
  if (!inPhysicsWorld()) return Bounds{gameObject().transform().position(), Vec3(0.0f)};
  btVector3 lo, hi;
  const PhysicsBody& b = *entry_->body;
  btTransform t = b.object->getWorldTransform();
  // A compound's child transform is relative to the body, so the two are multiplied to get the
  // part's world pose.
  if (b.kind == PhysicsBody::Kind::Rigid && b.compound && entry_->part >= 0) t = t * b.compound->getChildTransform(entry_->part);
  entry_->shape->getAabb(t, lo, hi);
  return Bounds{FromBt((lo + hi) * 0.5f), FromBt((hi - lo) * 0.5f)};
}

void Collider::Changed() {
  if (!entry_) return;     // read in full when it enters the world
  entry_->synced = false;  // placed again in full (the centre, say, is no part of the shape key)
  if (PhysicsImpl* p = ImplOf(world())) p->Touch(*entry_);
}

void Collider::OnEnable() { world().system<Physics>().impl().AddCollider(*this); }

void Collider::OnDisable() {
  if (PhysicsImpl* p = ImplOf(world())) p->RemoveCollider(*this);
}

void Collider::OnDestroy() {
  if (PhysicsImpl* p = ImplOf(world())) p->ColliderDestroyed(*this);
}

}  // namespace gorrim
