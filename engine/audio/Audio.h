#pragma once
// The world's audio: its clips, its backend, the listener's volume and pause, and the
// record of everything asked to play.
//
// Game time is the authority over playback: a source plays until its clip's length (divided
// by its pitch) has passed on the unscaled frame clock, the same in a headless run and in a
// window. Plays are recorded whatever the backend, so tests and tools can see what sounded.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioClipRef.h"
#include "engine/audio/PlayRecord.h"
#include "engine/core/World.h"

namespace gorrim {

class AudioSource;
class AudioListener;

class Audio : public WorldSystem {
 public:
  explicit Audio(World& world);
  ~Audio() override;
  void OnFrameBegin() override;
  void OnFrameEnd() override;

  // --- clips ---
  AudioClipLibrary& clips();
  // The clip of a reference; null for an empty reference or a missing clip (logged once).
  std::shared_ptr<const AudioClip> Clip(const AudioClipRef& ref);

  // --- backend ---
  // Replaces the backend (the windowed runner installs the SDL one). Voices of the old
  // backend are forgotten.
  void SetBackend(std::unique_ptr<AudioBackend> backend);
  AudioBackend& backend() { return *backend_; }

  // --- listener ---
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);  // clamped to 0..1
  bool paused() const { return paused_; }
  // Pauses every source and one-shot (their time stands still) until unpaused.
  void SetPaused(bool paused);

  // Plays a clip once at a point in the world, owned by no object.
  void PlayClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume = 1.0f);

  // --- what played ---
  const std::vector<PlayRecord>& played() const { return record_; }
  int CountPlays(std::string_view clip) const;
  void ClearRecord() { record_.clear(); }
  // The record keeps the last `capacity` plays (a long windowed session stays bounded).
  void SetRecordCapacity(size_t capacity) { capacity_ = capacity; }
  // Voices still sounding (sources, one-shots and clips at points).
  size_t activeVoices() const;

  // --- used by AudioSource and AudioListener ---
  void Register(AudioSource& s);
  void Unregister(AudioSource& s);
  void Register(AudioListener& l);
  void Unregister(AudioListener& l);
  // Starts a fire-and-forget voice for `owner` (null for a clip at a point).
  void StartDetached(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, AudioSource* owner);
  void StopDetached(AudioSource& owner);
  void Record(PlayRecord r);
  // Effective volume as heard.
  float Heard(float volume, bool muted) const { return muted ? 0.0f : volume * listenerVolume_; }

 private:
  struct Detached {
    VoiceId voice;
    float remaining;  // seconds of clip time
    float pitch;
    AudioSource* owner;
  };
  void EnsureFolder();

  World& world_;
  std::unique_ptr<AudioBackend> backend_;
  AudioClipLibrary clips_;
  bool folderSet_ = false;
  float listenerVolume_ = 1.0f;
  bool paused_ = false;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<Detached> detached_;
  std::vector<PlayRecord> record_;
  size_t capacity_ = 100000;
};

// Registers AudioSource and AudioListener. Idempotent.
void RegisterAudioTypes();

namespace audio {
// Plays a clip once at a point of the current world (nothing without a current world).
void PlayClipAtPoint(const AudioClipRef& clip, Vec3 position, float volume = 1.0f);
}  // namespace audio

}  // namespace gorrim
