#pragma once
// Impact sounds: on every collision, one random clip of `Sounds` plays on its own sound
// source (nothing with an empty list).
//
// Expects: an AudioSource on this object.
#include <vector>

#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace gorrim {

class AudioSource;

class BoundFX : public Component {
 public:
  std::vector<AudioClipRef> Sounds;

  void OnCreate() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  Ref<AudioSource> Audiosource;
};

}  // namespace gorrim
