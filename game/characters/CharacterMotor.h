#pragma once
// The body mover of a walking character, over the capsule CharacterController on the same
// object. It takes a wanted velocity (inputMoveDirection, in world space, set through the
// character) and a jump request, and owns gravity, grounding, jumping, sliding down steep
// slopes, climbing and the current velocity.
//
// Speed rule: the ground speed is limited per local direction by an ellipse through the
// forward, sideways and backward limits, stretched by the sprint multiplier boostMults (see
// MaxSpeedInDirection); the wanted velocity is inputMoveDirection scaled by that limit and by
// slopeSpeedMultiplier at the ground's slope angle. The velocity approaches the wanted one
// by at most maxGroundAcceleration (maxAirAcceleration airborne) per second.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

namespace gorrim {

class CharacterController;

class CharacterMotor : public Component {
 public:
  bool canControl = true;   // input accepted; without it the wanted velocity is zero
  float boostMults = 1.0f;  // sprint multiplier
  float maxForwardSpeed = 5.0f;
  float maxSidewaysSpeed = 5.0f;
  float maxBackwardsSpeed = 5.0f;
  bool useFixedUpdate = true;  // move in the fixed physics step (else once per frame)
  // Speed factor by slope angle in degrees (negative downhill): keys (angle, factor),
  // sorted by angle, linear between keys and held beyond the ends.
  std::vector<Vec2> slopeSpeedMultiplier{{-90.0f, 1.0f}, {0.0f, 1.0f}, {90.0f, 0.0f}};
  float maxGroundAcceleration = 30.0f;
  float maxAirAcceleration = 20.0f;
  float gravity = 10.0f;
  float maxFallSpeed = 20.0f;
  Vec3 inputMoveDirection{0.0f};
  bool inputJump = false;
  // Jumping.
  bool jumpEnabled = true;
  float jumpBaseHeight = 1.0f;  // height of a jump from standing
  // Moving platforms (kept for content; the motor carries no platform motion yet).
  bool movingPlatformEnabled = true;
  int32_t movingPlatformTransfer = 2;
  // Sliding down slopes steeper than the controller's slopeLimit.
  bool slidingEnabled = true;
  float slidingSpeed = 15.0f;
  float sidewaysControl = 1.0f;  // share of the input speed kept across the slide
  float speedControl = 0.4f;     // share of the input speed kept along the slide
  bool grounded = true;
  bool climb = false;  // climbing this step: no gravity, the climber moves the capsule
  Ref<CharacterController> controller;
  std::string characterID;  // the character's ID, copied every frame
  Vec3 velocity{0.0f};      // current velocity
  // Set by the character while another peer is the source of this body's transform (its
  // reports place it): the motor then moves nothing, neither walking nor falling nor pressing
  // onto the ground, and keeps the velocity it is given, so the copy stays where its owner has it.
  bool followsOwner = false;

  // Maximum ground speed along a local direction (x sideways, z forward); 0 for zero.
  float MaxSpeedInDirection(Vec3 localDirection) const;
  // slopeSpeedMultiplier at `angle` degrees; 1 when it has no keys.
  float SlopeFactor(float angle) const;
  // The velocity the input asks for, before acceleration limits.
  Vec3 DesiredVelocity() const;
  bool IsGrounded() const { return grounded; }
  bool IsSliding() const { return sliding_; }
  bool IsJumping() const { return jumping_; }
  // Velocity along the ground (the vertical part removed): what footsteps measure.
  Vec3 movementVelocity() const { return Vec3(velocity.x, 0.0f, velocity.z); }
  // Makes the character airborne at `v` (knock-backs).
  void SetVelocity(Vec3 v);
  // One movement step of `dt` seconds.
  void Step(float dt);
  // How many movement steps have run: a one-frame jump press waits for the next one.
  uint64_t steps() const { return steps_; }

  void OnCreate() override;
  void OnFixedUpdate() override;
  void OnUpdate() override;

 private:
  Ref<CharacterController> Controller();
  // Normal of the walkable surface under the capsule, when there is one within `reach`.
  bool GroundNormal(float reach, Vec3& normal) const;
  bool sliding_ = false;
  bool jumping_ = false;
  uint64_t steps_ = 0;
  Vec3 groundNormal_{0, 1, 0};
};

}  // namespace gorrim
