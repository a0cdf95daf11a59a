#pragma once
// A ray-cast wheel on a rigid body: a spring-damper suspension along the body's down axis,
// motor and brake torque at the contact, and sideways grip. Each fixed step, before the
// world steps, it casts from its centre down by suspensionDistance + radius and applies the
// suspension, drive and grip forces to the attached rigid body at the contact point.
// Rays and overlaps never report wheels; without an attached rigid body a wheel does nothing.
#include "engine/physics/Collider.h"

namespace gorrim {

class WheelCollider : public Collider {
 public:
  float radius = 0.5f;
  float suspensionDistance = 0.3f;
  float suspensionSpring = 35000.0f;  // newtons per metre of compression
  float suspensionDamper = 4500.0f;   // newtons per metre per second
  float forwardFriction = 1.0f;       // friction coefficient along the rolling direction
  float sidewaysFriction = 1.0f;      // friction coefficient across it
  float steerAngle = 0.0f;            // degrees about the body's up axis
  float motorTorque = 0.0f;           // newton metres
  float brakeTorque = 0.0f;           // newton metres, >= 0

  ColliderKind kind() const override { return ColliderKind::Wheel; }

  // Revolutions per minute of the wheel.
  float rpm() const { return rpm_; }
  bool isGrounded() const { return grounded_; }
  // The contact of the last step; false (and `hit` untouched) when the wheel is in the air.
  bool GetGroundHit(WheelHit& hit) const;
  // Where the wheel model sits: on the ground, or suspensionDistance below the centre, turned
  // by the steering angle and the accumulated spin.
  void GetWorldPose(Vec3& position, Quat& rotation) const;

 private:
  friend struct PhysicsImpl;
  WheelHit hit_;
  bool grounded_ = false;
  float rpm_ = 0;
  float spinDegrees_ = 0;
  float compression_ = 0;  // metres, of the last step
};

}  // namespace gorrim
