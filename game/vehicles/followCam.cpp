/*
 * Each late update applies the wheel and the Space toggle first, then runs one of two branches
 * that write the transform. Follow mode also stores its result in movement, so switching back to
 * free mode carries on from where the camera stands instead of jumping to an old spot.
 */
#include "game/vehicles/followCam.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace gorrim {

void followCam::OnStart() {
  tempSpeed = speed;
  movement = transform().position();
}

void followCam::OnLateUpdate() {
  const float dt = world().deltaTime();
  Vec3 pos = transform().position();

  if (height >= kMinHeight && height <= kMaxHeight) height += -input::mouseScrollDelta().y * pos.y * dt * 50.0f;
  height = math::Clamp(height, kMinHeight, kMaxHeight);

  if (input::GetKeyDown(KeyCode::Space)) followTarget = !followTarget;

  if (!followTarget) {
    if (input::GetKeyDown(KeyCode::LeftShift)) speed = tempSpeed * 2.5f;
    if (input::GetKeyUp(KeyCode::LeftShift)) speed = tempSpeed;
    movement += Vec3(input::GetAxis("Horizontal") * speed * dt, 0, input::GetAxis("Vertical") * speed * dt);
    // At dt 0.02 and damping 2 this closes 4% of the height gap.
    float h = math::Lerp(pos.y, height, heightDamping * dt);
    transform().SetPosition(Vec3(movement.x, h, movement.z));
    return;
  }
  if (!target) return;
  Vec3 t = target->transform().position();
  float h = math::Lerp(pos.y, t.y + height, heightDamping * dt);
  movement = Vec3(t.x, h, t.z - distance);
  transform().SetPosition(movement);
  transform().LookAt(t);
}

}  // namespace gorrim
