#include "game/characters/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

namespace gorrim {

float CharacterMotor::MaxSpeedInDirection(Vec3 d) const {
  if (d.x == 0.0f && d.z == 0.0f) return 0.0f;
  const float b = boostMults;
  const float f = d.z > 0.0f ? maxForwardSpeed : maxBackwardsSpeed;
  const float s = maxSidewaysSpeed;
  if (s <= 0.0f || b <= 0.0f) return 0.0f;
  // The ellipse's forward semi-axis, relative to the sideways one. The boost stretches the
  // forward limit once more than the sideways one: sprinting is mostly running ahead.
  const float k = (f * b / s) * b;
  if (k <= 0.0f) return 0.0f;
  const Vec3 u = math::Normalized(Vec3(d.x, 0.0f, d.z / k));
  return glm::length(Vec3(u.x, 0.0f, u.z * k)) * s * b;
}

float CharacterMotor::SlopeFactor(float angle) const {
  const auto& keys = slopeSpeedMultiplier;
  if (keys.empty()) return 1.0f;
  if (angle <= keys.front().x) return keys.front().y;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (angle > keys[i].x) continue;
    const Vec2 a = keys[i - 1], b = keys[i];
    const float span = b.x - a.x;
    return span <= 0.0f ? b.y : a.y + (b.y - a.y) * (angle - a.x) / span;
  }
  return keys.back().y;
}

Vec3 CharacterMotor::DesiredVelocity() const {
  if (!canControl) return Vec3(0.0f);
  const Vec3 local = transform().InverseTransformDirection(inputMoveDirection);
  Vec3 wanted = inputMoveDirection * MaxSpeedInDirection(local);
  wanted.y = 0.0f;
  if (grounded && glm::length(wanted) > 0.0f) {
    // Positive angles climb: the slope between the ground plane and the walking direction.
    const Vec3 along = math::Normalized(math::ProjectOnPlane(wanted, groundNormal_));
    const float angle = std::asin(math::Clamp(along.y, -1.0f, 1.0f)) * math::kRad2Deg;
    wanted *= SlopeFactor(angle);
  }
  return wanted;
}

void CharacterMotor::SetVelocity(Vec3 v) {
  velocity = v;
  grounded = false;
}

void CharacterMotor::OnCreate() { controller = gameObject().GetComponent<CharacterController>(); }

void CharacterMotor::OnFixedUpdate() {
  if (useFixedUpdate) Step(world().deltaTime());
}

void CharacterMotor::OnUpdate() {
  if (!useFixedUpdate) Step(world().deltaTime());
}

Ref<CharacterController> CharacterMotor::Controller() {
  if (!controller) controller = gameObject().GetComponent<CharacterController>();
  return controller;
}

bool CharacterMotor::GroundNormal(float reach, Vec3& normal) const {
  const CharacterController* c = controller.get();
  if (!c) return false;
  const Vec3 scale = transform().lossyScale();
  const Vec3 centre = transform().position() + c->center();
  const float half = c->height * std::fabs(scale.y) * 0.5f;
  float best = half + reach;
  bool found = false;
  // The ray leaves from inside the character's own capsule, which the query passes over.
  const QueryFilter filter{kDefaultRaycastLayers, QueryTriggers::UseGlobal, c};
  for (const RaycastHit& hit : world().system<Physics>().RaycastAll(centre, -math::kUp, half + reach, filter)) {
    if (hit.distance > best) continue;
    best = hit.distance;
    normal = hit.normal;
    found = true;
  }
  return found;
}

void CharacterMotor::Step(float dt) {
  ++steps_;
  CharacterController* c = Controller().get();
  if (!c || !c->enabled() || !gameObject().activeInHierarchy() || dt <= 0.0f || followsOwner) return;

  Vec3 n{0, 1, 0};
  groundNormal_ = grounded && GroundNormal(c->stepOffset + c->skinWidth, n) ? n : Vec3(0, 1, 0);
  const float slope = math::Angle(groundNormal_, math::kUp);
  sliding_ = grounded && slidingEnabled && slope > c->slopeLimit;

  Vec3 wanted = DesiredVelocity();
  if (sliding_) {
    // Down the slope at slidingSpeed; the input keeps part of its say across and along it.
    const Vec3 down = math::Normalized(math::ProjectOnPlane(-math::kUp, groundNormal_));
    const Vec3 across = math::Normalized(glm::cross(down, math::kUp));
    Vec3 slide = down * slidingSpeed;
    slide += across * glm::dot(wanted, across) * sidewaysControl;
    slide += down * glm::dot(wanted, down) * speedControl;
    wanted = Vec3(slide.x, 0.0f, slide.z);
  }

  // Horizontal velocity toward the wanted one within the acceleration limit.
  const float accel = grounded ? maxGroundAcceleration : maxAirAcceleration;
  Vec3 horizontal(velocity.x, 0.0f, velocity.z);
  horizontal = math::MoveTowards(horizontal, wanted, accel * dt);

  float vy = velocity.y;
  if (climb) {
    vy = 0.0f;
  } else if (grounded) {
    vy = std::min(0.0f, vy);
    if (inputJump && canControl && jumpEnabled && !sliding_) {
      vy = std::sqrt(2.0f * std::max(0.0f, jumpBaseHeight) * gravity);
      grounded = false;
      jumping_ = true;
    }
  } else {
    vy = std::max(vy - gravity * dt, -maxFallSpeed);
  }

  const bool wasGrounded = grounded;
  Vec3 motion = (horizontal + Vec3(0.0f, vy, 0.0f)) * dt;
  // Standing: press onto the ground by a step's height so that walking down ledges and
  // slopes keeps contact; taken back when there is no ground within it.
  const float push = wasGrounded && vy <= 0.0f && !climb ? std::max(c->stepOffset, glm::length(horizontal) * dt) : 0.0f;
  motion.y -= push;
  const Vec3 before = transform().position();
  c->Move(motion);
  grounded = c->isGrounded();
  if (!grounded && push > 0.0f) {
    transform().SetPosition(transform().position() + Vec3(0.0f, push, 0.0f));
  }
  const Vec3 moved = (transform().position() - before) / dt;
  // Airborne, the body falls no faster than it really moved: one held up by what it cannot
  // stand on (wedged against a box, sliding down a steep face) gains no fall speed, so its
  // velocity never reports a plunge that its position does not make.
  const float vertical = grounded ? 0.0f : (vy < 0.0f ? std::max(vy, moved.y) : vy);
  velocity = Vec3(moved.x, vertical, moved.z);
  // Bumping a ceiling stops the rise.
  if (Any(c->collisionFlags() & CollisionFlags::Above) && velocity.y > 0.0f) velocity.y = 0.0f;
  if (grounded) jumping_ = false;
  climb = false;
}

}  // namespace gorrim
