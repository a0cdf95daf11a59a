#pragma once
// The player's footsteps on wooden floors: one random clip of `footSteps` every
// `delayBetweenSteps` units walked on the ground. Placed disabled on the player; the
// WoodFootSteps volumes switch it on and off.
//
// Expects: a CharacterMotor and an AudioSource on the same object.
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class AudioSource;
class CharacterMotor;

class WoodFoot : public Component {
 public:
  std::vector<AudioClipRef> footSteps;
  float delayBetweenSteps = 3.0f;  // units walked per step sound

  float walked() const { return delay; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  Ref<AudioSource> audioSource;
  Ref<CharacterMotor> motor;
  float delay = 0;
};

}  // namespace gorrim
