#pragma once
// A sound emitter on a scene object.
//
// A disabled source (or one on an inactive object) plays nothing: Play and PlayOneShot do
// nothing and nothing is recorded. A muted source plays on silently: it is recorded with
// volume 0 and the muted flag, its time runs, and unmuting makes it heard from where it is.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/core/Component.h"

namespace gorrim {

class Audio;

class AudioSource : public Component {
 public:
  AudioClipRef clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool mute = false;
  bool loop = false;
  bool playOnAwake = true;
  float spatialBlend = 0.0f;  // 0: flat (music, interface), 1: placed at the object

  // Plays `clip` from its start (restarting it when already playing).
  void Play();
  // Stops the clip and every one-shot of this source.
  void Stop();
  // Holds the clip where it is; UnPause resumes, Play restarts.
  void Pause();
  void UnPause();
  // Plays a clip once over whatever this source plays, at volume x volumeScale. Does not
  // change isPlaying() or time().
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1.0f);

  // True from Play until the clip's length has passed (never ends while looping), false
  // while paused or stopped.
  bool isPlaying() const { return playing_ && !paused_; }
  // Seconds into the clip.
  float time() const { return time_; }

  void OnEnable() override;
  void OnDisable() override;

  // --- used by Audio ---
  void Advance(float dt);
  void PushToBackend(AudioBackend& backend) const;
  void ForgetVoices();
  VoiceParams Params(float volumeScale = 1.0f) const;

 private:
  Audio& audio() const;

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  float length_ = 0;
  VoiceId voice_ = 0;
  std::shared_ptr<const AudioClip> current_;
};

}  // namespace gorrim
