/*
 * Turns requests from an input component into movement and view. Move, Jump, Boost and Climb act
 * on the character or its motor at once, while Aim, Zoom, Kick and Stun only store values for
 * OnUpdate to apply. OnUpdate settles zoom, boost and recoil, then smooths the look angles and
 * writes them as rotations. OnStart must come first, since it finds the character and motor and
 * records the rotation that the look angles build on.
 */
#include "game/characters/FPSController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSCamera.h"
#include "game/characters/MouseLock.h"
#include "game/characters/PlayerView.h"

namespace gorrim {

void FPSController::OnStart() {
  GameObject& go = gameObject();
  character = go.GetComponent<CharacterSystem>();
  if (PlayerView* view = go.GetComponent<PlayerView>(); view && !FPSCamera) {
    // The member FPSCamera hides the type of the same name here, hence the class keyword.
    if (class FPSCamera* cam = view->FPScamera.get()) {
      FPSCamera = cam->MainCamera;
      FPSViewPart = &cam->gameObject();
    }
  }
  motor = go.GetComponent<CharacterMotor>();
  // Or-ing keeps the constraints already set; physics must not turn a body whose rotation OnUpdate
  // writes.
  if (Rigidbody* body = go.GetComponent<Rigidbody>())
    body->constraints = body->constraints | RigidbodyConstraints::FreezeRotation;
  originalRotation = transform().localRotation();
  // Without a camera both values keep their defaults.
  if (Camera* cam = FPSCamera.get()) fovTemp = fovTarget = cam->fieldOfView;
}

void FPSController::Move(Vec3 d) {
  CharacterSystem* c = character.get();
  if (!c) return;
  inputDirection = d;
  const float m = glm::length(d);
  // Zero input skips the division by its length. A length of 0.5 becomes 0.25, and a diagonal (1,
  // 0, 1) of length 1.41 is capped to 1, so diagonals are no faster.
  if (m > 0.0f) {
    const float r = std::min(1.0f, m);
    d = d / m * (r * r);
  }
  const Quat facing = FPSViewPart ? FPSViewPart->transform().rotation() : transform().rotation();
  // Only the heading is kept, so looking up or down does not tilt the walking direction.
  const Quat yaw = math::AngleAxis(math::ToEuler(facing).y, math::kUp);
  c->MoveTo(yaw * d);
}

void FPSController::Jump(bool jump) {
  CharacterMotor* m = motor.get();
  if (!m) return;
  // Asked at step 7, the request survives calls with false while steps() still reads 7; the first
  // such call after the count moves on clears it.
  if (jump) {
    m->inputJump = true;
    jumpAskedAtStep_ = m->steps();
  } else if (m->steps() != jumpAskedAtStep_) {
    m->inputJump = false;
  }
}

void FPSController::Aim(Vec2 direction) { mouseDirection = direction; }

void FPSController::Zoom(float fov) {
  fovTarget = fov;
  zooming = !zooming;
}

void FPSController::Kick(Vec2 power) { kickPower = power; }

// Overwrites the pitch kick only; a yaw kick in progress goes on fading.
void FPSController::Stun(float value) { kickPower.y = value; }

void FPSController::Boost(float mult) {
  if (CharacterMotor* m = motor.get()) m->boostMults = mult;
}

void FPSController::Climb(float speed) {
  CharacterMotor* m = motor.get();
  if (!m) return;
  m->climb = true;
  climbDirection = speed;
  // Speed is per second and scaled by the frame time, so climbing needs a call every frame.
  const Vec3 up = math::kUp * speed * world().deltaTime();
  if (CharacterController* c = m->controller.get(); c && c->enabled()) {
    c->Move(up);
  } else {
    transform().SetPosition(transform().position() + up);
  }
}

// True turns the camera on, false turns it off.
void FPSController::HideGun(bool visible) {
  if (Camera* cam = FPSCamera.get()) cam->SetEnabled(visible);
}

float FPSController::ClampAngle(float angle, float min, float max) {
  // One turn at most is taken off: 370 becomes 10, but 800 becomes 440 and is then cut to max.
  if (angle < -360.0f) angle += 360.0f;
  if (angle > 360.0f) angle -= 360.0f;
  return math::Clamp(angle, min, max);
}

void FPSController::OnUpdate() {
  CharacterSystem* c = character.get();
  // Returning here also holds zoom, boost and kick where they are until looking resumes.
  if (!MouseLock::MouseLocked() || !c || !c->IsMine) return;
  const float dt = world().deltaTime();

  float mult = 1.0f;
  if (!zooming) {
    fovTarget = fovTemp;
  } else if (fovTemp != 0.0f) {
    // Zooming from a field of view of 40 to 20 halves the look sensitivity. The zero test guards
    // the division.
    mult = fovTarget / fovTemp;
  }
  sensitivityXMult = sensitivityYMult = mult;
  if (Camera* cam = FPSCamera.get()) cam->fieldOfView = math::Lerp(cam->fieldOfView, fovTarget, 0.5f);

  if (CharacterMotor* m = motor.get()) m->boostMults += (1.0f - m->boostMults) * dt;
  // A twentieth is lost each frame, whatever its length: 10 becomes 9.5.
  kickPower -= kickPower / 20.0f;

  rotationXtemp += mouseDirection.x * sensitivityX * sensitivityXMult;
  rotationYtemp += mouseDirection.y * sensitivityY * sensitivityYMult;
  mouseDirection = Vec2(0.0f);  // one frame's look input
  rotationX += (rotationXtemp - rotationX) * delayMouse;
  rotationY += (rotationYtemp - rotationY) * delayMouse;
  // Both values restart together; with the target left at a full turn, smoothing would swing the
  // view back toward it.
  if (rotationX >= 360.0f || rotationX <= -360.0f) rotationX = rotationXtemp = 0.0f;
  rotationX = ClampAngle(rotationX, minimumX, maximumX);
  rotationY = ClampAngle(rotationY, minimumY, maximumY);
  // The target is limited too, otherwise pushing past the limit would build up look input that has
  // to be undone before the view moves back.
  rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);

  // The kick is added only to the rotation being written, never to the stored angles, so the view
  // returns to its aim as the kick fades.
  const Quat yaw = math::AngleAxis(rotationX + kickPower.x, math::kUp);
  const Quat pitch = math::AngleAxis(rotationY + kickPower.y, -math::kRight);
  if (GameObject* view = FPSViewPart.get()) {
    view->transform().SetLocalRotation(originalRotation * pitch);
    transform().SetLocalRotation(originalRotation * yaw);
  } else {
    transform().SetLocalRotation(originalRotation * yaw * pitch);
  }
}

}  // namespace gorrim
