/*
 * Adds up speed times frame time and plays a clip once the sum reaches the step length. At 6 units
 * per second and the default 3 units, that is a step every half second.
 */
#include "game/characters/CharacterFootStep.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/characters/CharacterMotor.h"

namespace gorrim {

void CharacterFootStep::OnStart() {
  audioSource_ = gameObject().GetComponent<AudioSource>();
  motor_ = gameObject().GetComponent<CharacterMotor>();
}

void CharacterFootStep::OnUpdate() {
  CharacterMotor* motor = motor_.get();
  if (!motor) return;
  const float speed = glm::length(motor->movementVelocity());
  if (motor->IsGrounded() && motor->isActiveAndEnabled() && delay_ >= delayBetweenSteps) {
    if (!footSteps.empty() && audioSource_) {
      const int i = world().random().Range(0, static_cast<int>(footSteps.size()));
      audioSource_->PlayOneShot(footSteps[static_cast<size_t>(i)]);
    }
    delay_ = 0;
  }
  // The sum also grows in the air but stops at the step length, so a long fall gives one step on
  // landing, not several.
  if (delay_ < delayBetweenSteps) delay_ += speed * world().deltaTime();
}

}  // namespace gorrim
