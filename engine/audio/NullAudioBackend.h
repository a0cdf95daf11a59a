#pragma once
// The headless backend: hands out voice ids and keeps count of live voices, makes no sound.
// What played is recorded by the Audio system itself (Audio::played()), whatever the backend.
#include <unordered_set>

#include "engine/audio/AudioBackend.h"

namespace gorrim {

class NullAudioBackend final : public AudioBackend {
 public:
  VoiceId Start(std::shared_ptr<const AudioClip>, const VoiceParams&, bool) override;
  void Stop(VoiceId voice) override { live_.erase(voice); }
  void SetPaused(VoiceId, bool) override {}
  void Update(VoiceId, const VoiceParams&) override {}
  void SetListener(Vec3, Quat, float, bool) override {}
  size_t liveVoices() const { return live_.size(); }

 private:
  VoiceId next_ = 1;
  std::unordered_set<VoiceId> live_;
};

}  // namespace gorrim
