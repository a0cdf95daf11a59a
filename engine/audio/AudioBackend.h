#pragma once
// Where sound goes: the SDL mixer in a window, nothing in a headless run. The Audio system
// decides what plays and when it ends (the game clock is the authority, so headless runs and
// windowed runs agree); a backend only makes it audible.
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/math/Math.h"

namespace gorrim {

using VoiceId = uint64_t;  // 0 is no voice

struct VoiceParams {
  float volume = 1;  // source volume x one-shot scale (the listener volume is separate)
  float pitch = 1;
  bool muted = false;  // plays on, silently
  bool loop = false;
  float spatialBlend = 0;  // 0: flat, 1: placed at `position`
  Vec3 position{0, 0, 0};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts the clip from its beginning; returns a voice id (never 0).
  virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  // The source's current settings, once per frame while it plays.
  virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
  // Listener pose, master volume and global pause, once per frame.
  virtual void SetListener(Vec3 position, Quat rotation, float volume, bool paused) = 0;
};

}  // namespace gorrim
