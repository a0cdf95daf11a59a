#pragma once
// The model-swap zone of the bedroom: a Gorrimswitch that also unmutes a sound while the
// alternative look is shown and mutes it with the normal look.
//
// Expects: an object named `soundname` with an AudioSource when created (empty: no sound).
#include <string>

#include "game/scenario/Gorrimswitch.h"

namespace gorrim {

class AudioSource;

class Gorrimswitchbed : public Gorrimswitch {
 public:
  std::string soundname;         // object carrying the sound; may be empty
  Ref<AudioSource> soundmaster;  // found when created

  void OnCreate() override;

 protected:
  void OnLookChanged(bool alternative) override;
};

}  // namespace gorrim
