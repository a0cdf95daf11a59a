#pragma once
// The audio backend of the windowed runner: an SDL playback device fed by an AudioMixer.
// Game-thread calls and the device thread's mixing take turns under SDL's device lock.
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/sdl/AudioMixer.h"

namespace gorrim {

class SdlAudioBackend final : public AudioBackend {
 public:
  ~SdlAudioBackend() override;

  // Starts SDL's audio subsystem and opens the default playback device (stereo float).
  // Null with the reason when there is no device; the caller keeps the null backend then.
  static std::unique_ptr<SdlAudioBackend> Open(std::string& error);

  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void SetListener(Vec3 position, Quat rotation, float volume, bool paused) override;

  // "<driver> at <rate> Hz".
  std::string Description() const;

 private:
  SdlAudioBackend() = default;
  static void Callback(void* self, uint8_t* stream, int bytes);
  uint32_t device_ = 0;
  std::unique_ptr<AudioMixer> mixer_;
};

}  // namespace gorrim
