/*
 * Registers the listener with its world's Audio system while enabled, and forwards master volume
 * and pause to the current world's Audio. Without a current world the setters do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/core/World.h"

namespace gorrim {

void AudioListener::OnEnable() { world().system<Audio>().Register(*this); }

void AudioListener::OnDisable() {
  // The lookup can give null, and then there is nothing to leave.
  if (Audio* a = world().findSystem<Audio>()) a->Unregister(*this);
}

float AudioListener::volume() {
  World* w = World::Current();
  return w ? w->system<Audio>().listenerVolume() : 1.0f;
}

void AudioListener::SetVolume(float v) {
  if (World* w = World::Current()) w->system<Audio>().SetListenerVolume(v);
}

bool AudioListener::pause() {
  World* w = World::Current();
  return w && w->system<Audio>().paused();
}

void AudioListener::SetPause(bool paused) {
  if (World* w = World::Current()) w->system<Audio>().SetPaused(paused);
}

}  // namespace gorrim
