#pragma once
// Mixes the voices of a world's sounds into interleaved stereo float frames. Free of SDL so
// the mixing is tested headless; the SDL backend calls Mix from its device thread, and the
// game thread changes voices between calls (the backend holds the lock).
//
// A voice reads its clip's samples at the clip's rate times its pitch (linear
// interpolation), scaled by its volume and the listener's volume. A placed voice
// (spatialBlend > 0) fades with distance from the listener (full up to kMinDistance, then
// kMinDistance / distance, silent beyond kMaxDistance) and pans by its side of the
// listener. A voice that is not looping leaves the mix at the end of its clip.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace gorrim {

class AudioMixer {
 public:
  static constexpr float kMinDistance = 1.0f;
  static constexpr float kMaxDistance = 500.0f;

  explicit AudioMixer(int sampleRate) : rate_(sampleRate) {}

  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused);
  void Stop(VoiceId voice) { voices_.erase(voice); }
  void SetPaused(VoiceId voice, bool paused);
  void Update(VoiceId voice, const VoiceParams& params);
  void SetListener(Vec3 position, Quat rotation, float volume, bool paused);

  // Writes `frames` stereo frames (2 x frames floats), overwriting `out`.
  void Mix(float* out, int frames);
  size_t voiceCount() const { return voices_.size(); }
  int sampleRate() const { return rate_; }

  // Left and right gains of a voice heard by the current listener.
  void Gains(const VoiceParams& p, float& left, float& right) const;

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceParams params;
    bool paused = false;
    double cursor = 0;  // in clip frames
  };
  int rate_;
  VoiceId next_ = 1;
  std::unordered_map<VoiceId, Voice> voices_;
  Vec3 listenerPos_{0, 0, 0};
  Quat listenerRot_{1, 0, 0, 0};
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
};

}  // namespace gorrim
