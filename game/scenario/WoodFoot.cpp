/*
 * Adds up the distance walked, speed times frame time, and plays a random clip once it reaches the
 * step length.
 */
#include "game/scenario/WoodFoot.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/characters/CharacterMotor.h"

namespace gorrim {

void WoodFoot::OnCreate() {
  motor = gameObject().GetComponent<CharacterMotor>();
  audioSource = gameObject().GetComponent<AudioSource>();
}

void WoodFoot::OnUpdate() {
  if (!motor) return;
  if (motor->IsGrounded() && motor->isActiveAndEnabled() && delay >= delayBetweenSteps) {
    if (!footSteps.empty() && audioSource) {
      int pick = world().random().Range(0, static_cast<int>(footSteps.size()));
      audioSource->PlayOneShot(footSteps[static_cast<size_t>(pick)]);
    }
    delay = 0;
  }
  // Growth stops at the threshold, so movement in the air stores at most one step, which sounds on
  // the first grounded frame.
  if (delay < delayBetweenSteps) delay += glm::length(motor->movementVelocity()) * world().deltaTime();
}

}  // namespace gorrim
