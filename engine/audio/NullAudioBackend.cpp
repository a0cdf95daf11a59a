/*
 * Hands out rising voice ids and remembers them as live until stopped.
 */
#include "engine/audio/NullAudioBackend.h"

namespace gorrim {

VoiceId NullAudioBackend::Start(std::shared_ptr<const AudioClip>, const VoiceParams&, bool) {
  VoiceId id = next_++;
  live_.insert(id);
  return id;
}

}  // namespace gorrim
