/*
 * Plays one main clip per source through a backend voice, and one-shots on voices handed to Audio.
 * Play starts the voice and the source's own clock; Advance moves that clock and ends the clip by
 * it, without asking the backend. PushToBackend resends the present field values to the running
 * voice. A voice_ of 0 means there is none, and Stop returns the source to idle.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace gorrim {

Audio& AudioSource::audio() const { return world().system<Audio>(); }

VoiceParams AudioSource::Params(float volumeScale) const {
  VoiceParams p;
  // A product that is NaN or infinite becomes 0, and a negative one is raised to 0.
  p.volume = std::isfinite(volume * volumeScale) ? std::max(0.0f, volume * volumeScale) : 0.0f;
  p.pitch = std::isfinite(pitch) ? pitch : 1.0f;
  p.muted = mute;
  p.loop = loop;
  p.spatialBlend = std::clamp(spatialBlend, 0.0f, 1.0f);
  p.position = transform().position();
  return p;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;
  Audio& a = audio();
  auto c = a.Clip(clip);
  // Returning before the old voice is stopped lets a playing clip go on when the new one is
  // missing.
  if (!c) return;
  if (voice_) a.backend().Stop(voice_);
  VoiceParams p = Params();
  current_ = c;
  length_ = c->length();
  voice_ = a.backend().Start(c, p, a.paused());
  playing_ = true;
  paused_ = false;
  time_ = 0;
  a.Record({c->name(), PlayKind::Source, gameObject().name, p.position, a.Heard(p.volume, p.muted), p.muted, 0, 0});
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!isActiveAndEnabled()) return;
  Audio& a = audio();
  auto c = a.Clip(oneShot);
  if (!c) return;
  VoiceParams p = Params(volumeScale);
  // A looping source would otherwise start a one-shot that has no end.
  p.loop = false;
  a.StartDetached(c, p, this);
  a.Record({c->name(), PlayKind::OneShot, gameObject().name, p.position, a.Heard(p.volume, p.muted), p.muted, 0, 0});
}

void AudioSource::Stop() {
  // findSystem: a source stopped while its world is torn down must not create a new system.
  if (Audio* a = world().findSystem<Audio>()) {
    if (voice_) a->backend().Stop(voice_);
    a->StopDetached(*this);
  }
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  time_ = 0;
  current_.reset();
}

void AudioSource::Pause() {
  if (!playing_ || paused_) return;
  paused_ = true;
  if (voice_) audio().backend().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  if (!playing_ || !paused_) return;
  paused_ = false;
  if (voice_) audio().backend().SetPaused(voice_, false);
}

void AudioSource::OnEnable() {
  audio().Register(*this);
  if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
  Stop();
  if (Audio* a = world().findSystem<Audio>()) a->Unregister(*this);
}

void AudioSource::Advance(float dt) {
  if (!playing_ || paused_) return;
  time_ += dt * std::fabs(std::isfinite(pitch) ? pitch : 1.0f);
  if (time_ < length_) return;
  if (loop && length_ > 0) {
    // Keeps the overshoot: time 1.3 in a 1.0 second clip goes on at 0.3. The length test avoids
    // fmod by zero, so a looping clip of length 0 ends below instead.
    time_ = std::fmod(time_, length_);
    return;
  }
  if (voice_) audio().backend().Stop(voice_);
  voice_ = 0;
  playing_ = false;
  time_ = 0;
  current_.reset();
}

void AudioSource::PushToBackend(AudioBackend& backend) const {
  if (voice_ && playing_) backend.Update(voice_, Params());
}

void AudioSource::ForgetVoices() {
  voice_ = 0;
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

}  // namespace gorrim
