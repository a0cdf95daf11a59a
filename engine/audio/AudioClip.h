#pragma once
// A sound: mono or stereo float samples, either generated from a tone description or read
// from a .wav file.
//
// Clips are defined in content/audio/<name>.json (docs/audio.md):
//   {"tone": {"waveform": "sine", "frequency": 440, "endFrequency": 220, "duration": 0.3,
//             "volume": 0.8, "attack": 0.01, "decay": 0.05, "sustain": 0.6, "release": 0.1}}
//   {"wav": "door_creak.wav"}            (a file beside the definition)
// A tone's samples are generated on first use, so a headless run that never mixes sound
// pays only for the length.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace gorrim {

enum class Waveform : uint8_t { Sine, Square, Triangle, Saw, Noise };

struct ToneSpec {
  Waveform waveform = Waveform::Sine;
  float frequency = 440.0f;   // Hz at the start
  float endFrequency = 0.0f;  // Hz at the end (0: same as frequency)
  float duration = 0.25f;     // seconds
  float volume = 1.0f;        // peak level 0..1
  float attack = 0.005f;      // seconds to the peak
  float decay = 0.0f;         // seconds from the peak to the sustain level
  float sustain = 1.0f;       // level 0..1 held until the release
  float release = 0.02f;      // seconds of fade at the end
  int sampleRate = 22050;
};

class AudioClip {
 public:
  static constexpr int kMaxSampleRate = 96000;
  static constexpr float kMaxDuration = 600.0f;

  // A generated tone; its description must be valid (ReadToneSpec checks content).
  static std::shared_ptr<AudioClip> FromTone(std::string name, const ToneSpec& tone);
  // Samples already decoded: interleaved floats in -1..1, `channels` 1 or 2.
  static std::shared_ptr<AudioClip> FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples);
  // A .wav file (PCM 8/16/32-bit or float); null with a message when unreadable.
  static std::shared_ptr<AudioClip> FromWavFile(std::string name, const std::string& path, std::string& error);

  // Validates a "tone" object whole.
  static bool ReadToneSpec(const nlohmann::json& j, ToneSpec& out, std::string& error);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds
  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  // Interleaved samples; generated on the first call for tones.
  const std::vector<float>& samples() const;

 private:
  AudioClip() = default;
  std::string name_;
  float length_ = 0;
  int sampleRate_ = 22050;
  int channels_ = 1;
  std::optional<ToneSpec> tone_;
  mutable std::vector<float> samples_;
  mutable bool generated_ = false;
};

}  // namespace gorrim
