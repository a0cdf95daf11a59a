#pragma once
// Footstep sounds by distance: one random clip of footSteps every delayBetweenSteps units
// the motor walks on the ground.
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class AudioSource;
class CharacterMotor;

class CharacterFootStep : public Component {
 public:
  std::vector<AudioClipRef> footSteps;
  float delayBetweenSteps = 3.0f;  // units walked per step sound

  float walked() const { return delay_; }

  void OnStart() override;
  void OnUpdate() override;

 private:
  Ref<AudioSource> audioSource_;
  Ref<CharacterMotor> motor_;
  float delay_ = 0;  // distance walked since the last step sound
};

}  // namespace gorrim
