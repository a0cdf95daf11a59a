/*
 * Lets callers drive a simulated body: velocity changes and impulses reach the Bullet body at once
 * when it is live and not kinematic, and wake it. Continuous forces, pose moves and sleep requests
 * are only recorded here, in fields that PhysicsImpl and Physics reach as friends. While no live
 * body exists, reads and writes of velocity use the cached fields instead.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"

namespace gorrim {

namespace {
// Null until the body is both in the world and posed, which sends callers to the cached fields.
btRigidBody* Live(PhysicsBody* b) { return b && b->inWorld && b->posed ? b->rigid() : nullptr; }
// Keeps the division in AddForce defined: a mass of 0 or less counts as 1.
float MassOf(const Rigidbody& rb) { return rb.mass > 0 ? rb.mass : 1.0f; }
}  // namespace

void Rigidbody::OnEnable() { world().system<Physics>().impl().AddRigidbody(*this); }

void Rigidbody::OnDisable() {
  if (PhysicsImpl* p = ImplOf(world())) p->RemoveRigidbody(*this);
}

Vec3 Rigidbody::velocity() const {
  if (btRigidBody* r = Live(body_)) return FromBt(r->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vec3& v) {
  if (!math::IsFinite(v)) return world().log().Error("Rigidbody on \"" + gameObject().Path() + "\": velocity is not finite");
  velocity_ = v;
  // The cache above is updated even for a kinematic body, whose live velocity is left alone.
  if (btRigidBody* r = Live(body_); r && !isKinematic) {
    r->setLinearVelocity(ToBt(v));
    r->activate(true);
  }
}

Vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* r = Live(body_)) return FromBt(r->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  if (!math::IsFinite(w)) return;
  angularVelocity_ = w;
  if (btRigidBody* r = Live(body_); r && !isKinematic) {
    r->setAngularVelocity(ToBt(w));
    r->activate(true);
  }
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  if (!math::IsFinite(force) || isKinematic) return;
  const float m = MassOf(*this);
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // Multiplying by mass lets one accumulator serve both modes: at mass 2, an acceleration of 3
    // is stored as a force of 6.
    case ForceMode::Acceleration: force_ += force * m; break;
    case ForceMode::Impulse: SetVelocity(velocity() + force / m); break;
    case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  if (!math::IsFinite(torque) || isKinematic) return;
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: torque_ += torque; break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange:
      if (btRigidBody* r = Live(body_)) {
        r->applyTorqueImpulse(ToBt(torque));
        r->activate(true);
      } else {
        angularVelocity_ += torque;
      }
      break;
  }
}

void Rigidbody::AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier, ForceMode mode) {
  if (!std::isfinite(force) || !math::IsFinite(position) || !std::isfinite(radius) || !std::isfinite(upwardsModifier)) return;
  const Vec3 at = this->position();
  const float distance = glm::distance(at, position);
  if (radius > 0 && distance > radius) return;
  // The push comes from a point below the explosion, which lifts what it throws.
  const Vec3 from = position - math::kUp * upwardsModifier;
  Vec3 dir = math::Normalized(at - from);
  // A body exactly at the push origin has no direction to go, so it is sent up.
  if (dir == Vec3(0.0f)) dir = math::kUp;
  // Distance is taken from the real centre, not the lowered one: with radius 10 and force 100, a
  // body 4 away gets 60.
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  AddForce(dir * (force * falloff), mode);
}

void Rigidbody::MovePosition(const Vec3& p) {
  if (math::IsFinite(p)) movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quat& q) { moveRotation_ = glm::normalize(q); }

void Rigidbody::Sleep() { sleepRequest_ = 1; }
void Rigidbody::WakeUp() { sleepRequest_ = 2; }

bool Rigidbody::IsSleeping() const {
  // A pending sleep request already counts as asleep; a pending wake-up does not override the live
  // state.
  if (sleepRequest_ == 1) return true;
  btRigidBody* r = Live(body_);
  return r && r->getActivationState() == ISLAND_SLEEPING;
}

// A pending move is reported as the current position, so AddExplosionForce right after
// MovePosition measures from the new place.
Vec3 Rigidbody::position() const { return movePosition_ ? *movePosition_ : transform().position(); }
Quat Rigidbody::rotation() const { return moveRotation_ ? *moveRotation_ : transform().rotation(); }

}  // namespace gorrim
