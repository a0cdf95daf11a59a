/*
 * Caches the sound source at creation and picks one clip per collision.
 */
#include "game/scenario/BoundFX.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"

namespace gorrim {

void BoundFX::OnCreate() { Audiosource = gameObject().GetComponent<AudioSource>(); }

void BoundFX::OnCollisionEnter(const Collision&) {
  if (Sounds.empty() || !Audiosource) return;
  // The indexing below relies on the upper bound being left out: three clips give 0, 1 or 2.
  int pick = world().random().Range(0, static_cast<int>(Sounds.size()));
  Audiosource->PlayOneShot(Sounds[static_cast<size_t>(pick)]);
}

}  // namespace gorrim
