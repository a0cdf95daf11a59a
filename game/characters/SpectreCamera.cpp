/*
 * Follows a target object: each update copies its position, turns partway toward it from where the
 * camera stands and then moves to the offset point. Without a target the camera stays put, and a
 * point given to LookingAt is merely stored.
 */
#include "game/characters/SpectreCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace gorrim {

void SpectreCamera::OnCreate() {
  LookAtPosition = transform().forward() * 10.0f;
  audioList = gameObject().GetComponent<AudioListener>();
  // Starts the listener in the camera's own enabled state, so a disabled spectator camera is not
  // heard from.
  if (AudioListener* listener = audioList.get())
    if (const Camera* camera = gameObject().GetComponent<Camera>()) listener->SetEnabled(camera->enabled());
}

void SpectreCamera::OnUpdate() {
  lookAtSomething = false;
  if (GameObject* target = LookAtObject.get()) {
    lookAtSomething = true;
    LookAtPosition = target->transform().position();
  }
  if (!lookAtSomething) return;
  const Vec3 toward = LookAtPosition - transform().position();
  // A target practically at the camera gives no direction to turn to, so the rotation is kept.
  if (glm::dot(toward, toward) > 1e-10f) {
    // A 0.016 s frame covers 0.16 of the turn; from 0.1 s up the clamp completes it without
    // overshooting.
    const float t = math::Clamp01(world().deltaTime() * 10.0f);
    transform().SetRotation(math::Lerp(transform().rotation(), math::LookRotation(toward), t));
  }
  transform().SetPosition(LookAtPosition + PositionOffset);
}

void SpectreCamera::Active(bool active) {
  if (Camera* camera = gameObject().GetComponent<Camera>()) camera->SetEnabled(active);
  if (AudioListener* listener = audioList.get()) listener->SetEnabled(active);
}

}  // namespace gorrim
