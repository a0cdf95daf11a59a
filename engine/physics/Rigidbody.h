#pragma once
// A body moved by the physics world: gravity, forces, contacts.
//
// The colliders on its object and on child objects (down to the next Rigidbody) form its
// shape. A dynamic body writes its pose back to its Transform after every step; moving the
// Transform by hand teleports it (velocity kept). A kinematic body is not moved by the
// world: it follows its Transform (or MovePosition / MoveRotation) and pushes dynamic
// bodies. The centre of mass is the object's origin. A disabled Rigidbody counts as absent.
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "engine/physics/PhysicsTypes.h"

namespace gorrim {

struct PhysicsBody;

class Rigidbody : public Component {
 public:
  float mass = 1.0f;          // kilograms, > 0 (anything else is refused with a log line)
  float drag = 0.0f;          // linear damping per second, >= 0
  float angularDrag = 0.05f;  // angular damping per second, >= 0
  bool useGravity = true;
  bool isKinematic = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;

  Vec3 velocity() const;
  void SetVelocity(const Vec3& v);
  // Radians per second about world axes.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(const Vec3& w);

  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // A push away from `position`, as if the explosion sat `upwardsModifier` below it (which
  // lifts bodies). Falls off linearly to zero at `radius` from `position`; nothing happens
  // beyond it. A radius of 0 reaches everywhere at full strength.
  void AddExplosionForce(float force, const Vec3& position, float radius, float upwardsModifier = 0.0f,
                         ForceMode mode = ForceMode::Force);

  // Kinematic bodies: move there during the next step. Dynamic bodies: teleport there.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // Pose of the body: the object's world position and rotation.
  Vec3 position() const;
  Quat rotation() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Physics;
  friend struct PhysicsImpl;
  PhysicsBody* body_ = nullptr;
  // State kept while the body is not in the world yet, and the inputs of the next step.
  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Vec3 force_{0.0f};  // accumulated until the next step
  Vec3 torque_{0.0f};
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
  int sleepRequest_ = 0;  // 1 sleep, 2 wake up
};

}  // namespace gorrim
