// Ray-cast wheels: suspension, drive, brake and grip forces on the wheel's rigid body,
// applied before each step.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace gorrim {

namespace {

// Finds the ground under a wheel, skipping the vehicle's own colliders and triggers.
struct WheelRay final : btCollisionWorld::RayResultCallback {
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* b =
        static_cast<const PhysicsBody*>(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserPointer());
    return b != self && !b->trigger && !(b->kind == PhysicsBody::Kind::Rigid && b->parts.empty()) &&
           impl->LayersCollide(layer, b->layerObject->layer());
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const auto* b = static_cast<const PhysicsBody*>(r.m_collisionObject->getUserPointer());
    ColliderEntry* e = b->Resolve(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!e) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    entry = e;
    normal = normalInWorldSpace ? r.m_hitNormalLocal : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    return r.m_hitFraction;
  }
  const PhysicsImpl* impl = nullptr;
  const PhysicsBody* self = nullptr;
  int layer = 0;
  ColliderEntry* entry = nullptr;
  btVector3 normal{0, 1, 0};
};

}  // namespace

void PhysicsImpl::UpdateWheels(float dt) {
  if (dt <= 0) return;
  for (WheelCollider* w : wheels) {
    w->grounded_ = false;
    Rigidbody* rb = FindRigidbody(*w);
    PhysicsBody* body = rb ? rb->body_ : nullptr;
    if (!body || !body->inWorld || !body->dynamic) continue;
    if (!colliders::Validate(*w).empty()) {
      LogOnce(w->rejection_, "Physics: " + Describe(*w) + ": " + colliders::Validate(*w) + "; the wheel is left out");
      continue;
    }
    btRigidBody* r = body->rigid();
    const Transform& t = w->transform();
    const Vec3 c = t.TransformPoint(w->center());
    const Vec3 up = t.up();
    if (!math::IsFinite(c)) continue;
    const float radius = colliders::Measure(*w, t.lossyScale()).radius;
    const float travel = w->suspensionDistance;
    const float reach = travel + radius;

    WheelRay ray;
    ray.impl = this;
    ray.self = body;
    ray.layer = w->gameObject().layer();
    dynamics->rayTest(ToBt(c), ToBt(c - up * reach), ray);
    const float spin = w->rpm_ / 60.0f * 360.0f * dt;
    if (!ray.entry) {
      // In the air the motor spins the wheel freely and the brake stops it.
      w->compression_ = 0;
      w->rpm_ += w->motorTorque * dt * 10.0f;
      if (w->brakeTorque > 0) w->rpm_ = 0;
      w->spinDegrees_ = math::Repeat(w->spinDegrees_ + spin, 360.0f);
      continue;
    }
    const float distance = ray.m_closestHitFraction * reach;
    const Vec3 point = c - up * distance;
    const Vec3 normal = math::Normalized(FromBt(ray.normal));
    const float compression = math::Clamp(reach - distance, 0.0f, travel);
    const float compressionSpeed = (compression - w->compression_) / dt;
    w->compression_ = compression;

    const btVector3 rel = ToBt(point) - r->getCenterOfMassPosition();
    const Vec3 groundVelocity = FromBt(r->getVelocityInLocalPoint(rel));
    const float suspension = std::max(0.0f, w->suspensionSpring * compression + w->suspensionDamper * compressionSpeed);

    // Rolling and side directions on the ground plane, turned by the steering angle.
    const Vec3 steeredForward = t.rotation() * (math::AngleAxis(w->steerAngle, math::kUp) * math::kForward);
    const Vec3 forward = math::Normalized(math::ProjectOnPlane(steeredForward, normal));
    const Vec3 side = math::Normalized(glm::cross(normal, forward));
    const float vForward = glm::dot(groundVelocity, forward);
    const float vSide = glm::dot(groundVelocity, side);

    // Grip: the contact point brought to no side speed in one step, this wheel's share of it,
    // limited by friction. Drive and brake act along the rolling direction. The share is of the
    // body's effective mass at the contact along that direction (its mass and its turning
    // inertia about the contact), not of its mass alone: with the mass alone, every wheel of a
    // vehicle over-corrects its turning, and a vehicle at rest on its brakes spun in place.
    size_t onBody = 0;
    for (WheelCollider* o : wheels) onBody += FindRigidbody(*o) == rb ? 1 : 0;
    const float wheelsOnBody = static_cast<float>(std::max<size_t>(1, onBody));
    auto share = [&](const Vec3& along) {
      const float inverse = r->computeImpulseDenominator(ToBt(point), ToBt(along));
      return inverse > 0 && std::isfinite(inverse) ? 1.0f / (inverse * wheelsOnBody) : body->mass / wheelsOnBody;
    };
    const float gripLimit = suspension * w->sidewaysFriction;
    const float sideForce = math::Clamp(-vSide * share(side) / dt, -gripLimit, gripLimit);
    float driveForce = w->motorTorque / radius;
    if (w->brakeTorque > 0) {
      const float stop = -vForward * share(forward) / dt;
      const float brake = w->brakeTorque / radius;
      driveForce += math::Clamp(stop, -brake, brake);
    }
    const float driveLimit = suspension * w->forwardFriction;
    driveForce = math::Clamp(driveForce, -driveLimit, driveLimit);

    const Vec3 force = normal * suspension + side * sideForce + forward * driveForce;
    r->applyForce(ToBt(force), rel);
    r->activate(true);

    w->grounded_ = true;
    w->rpm_ = vForward / (2 * math::kPi * radius) * 60.0f;
    w->spinDegrees_ = math::Repeat(w->spinDegrees_ + spin, 360.0f);
    w->hit_.point = point;
    w->hit_.normal = normal;
    w->hit_.forwardDir = forward;
    w->hit_.sidewaysDir = side;
    w->hit_.force = suspension;
    w->hit_.sidewaysSlip = vSide;
    w->hit_.forwardSlip = driveLimit > 0 ? (driveForce / driveLimit) * std::max(1.0f, std::fabs(vForward)) : 0.0f;
    w->hit_.collider = ray.entry->collider;
  }
}

}  // namespace gorrim
