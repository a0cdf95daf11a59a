/*
 * Adds a sound to the base zone: creation finds the source by name, and the hook sets its mute
 * flag on each ShowLook call.
 */
#include "game/scenario/Gorrimswitchbed.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace gorrim {

void Gorrimswitchbed::OnCreate() {
  // The base call looks up the alternative models; an override without it would skip that step.
  Gorrimswitch::OnCreate();
  if (soundname.empty()) return;
  if (GameObject* sound = world().Find(soundname)) soundmaster = sound->GetComponent<AudioSource>();
}

void Gorrimswitchbed::OnLookChanged(bool alternative) {
  if (soundmaster) soundmaster->mute = !alternative;
}

}  // namespace gorrim
