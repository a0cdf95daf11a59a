/*
 * Makes clips from a tone description, from raw samples or from a WAV file. A tone clip stores
 * just its ToneSpec, and samples() synthesises the audio on the first call and keeps it; the other
 * two kinds have their samples from the start. WAV data is converted by SDL to float in one or two
 * channels and then handed to FromSamples. The functions that can fail report through error and
 * return false or null.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include <fmt/format.h>
#include <filesystem>

#include "engine/math/Math.h"

namespace gorrim {

namespace {

// 64 MiB, tested against the file's size on disk before SDL loads it.
constexpr uintmax_t kMaxWavBytes = 64u << 20;

// Both bounds are allowed. The checks run on the double, before narrowing to float, and out is
// untouched on failure. The returns use the comma operator to set the error and yield false.
bool ReadRange(const nlohmann::json& v, const char* key, float lo, float hi, float& out, std::string& error) {
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < lo || v.get<double>() > hi)
    return error = std::string(key) + ": expected a number from " + fmt::format("{} to {}", lo, hi), false;
  out = static_cast<float>(v.get<double>());
  return true;
}

float Envelope(const ToneSpec& s, float t) {
  float level = s.sustain;
  if (s.attack > 0 && t < s.attack) level = t / s.attack;
  else if (s.decay > 0 && t < s.attack + s.decay) level = 1.0f + (s.sustain - 1.0f) * ((t - s.attack) / s.decay);
  float untilEnd = s.duration - t;
  if (s.release > 0 && untilEnd < s.release) level *= std::max(0.0f, untilEnd / s.release);
  return level * s.volume;
}

}  // namespace

bool AudioClip::ReadToneSpec(const nlohmann::json& j, ToneSpec& out, std::string& error) {
  if (!j.is_object()) return error = "tone: expected an object", false;
  // Parsing fills a local copy, so out changes only when the whole object is valid. Keys left out
  // keep the defaults of ToneSpec.
  ToneSpec s;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    bool ok = true;
    if (k == "waveform") {
      static const std::pair<const char*, Waveform> kWaves[] = {{"sine", Waveform::Sine},
                                                                {"square", Waveform::Square},
                                                                {"triangle", Waveform::Triangle},
                                                                {"saw", Waveform::Saw},
                                                                {"noise", Waveform::Noise}};
      ok = false;
      if (it->is_string())
        for (auto& [n, w] : kWaves)
          if (it->get<std::string>() == n) s.waveform = w, ok = true;
      if (!ok) error = "waveform: expected \"sine\", \"square\", \"triangle\", \"saw\" or \"noise\"";
    } else if (k == "frequency") ok = ReadRange(*it, "frequency", 1.0f, 20000.0f, s.frequency, error);
    else if (k == "endFrequency") ok = ReadRange(*it, "endFrequency", 1.0f, 20000.0f, s.endFrequency, error);
    else if (k == "duration") ok = ReadRange(*it, "duration", 0.001f, kMaxDuration, s.duration, error);
    else if (k == "volume") ok = ReadRange(*it, "volume", 0.0f, 1.0f, s.volume, error);
    else if (k == "attack") ok = ReadRange(*it, "attack", 0.0f, kMaxDuration, s.attack, error);
    else if (k == "decay") ok = ReadRange(*it, "decay", 0.0f, kMaxDuration, s.decay, error);
    else if (k == "sustain") ok = ReadRange(*it, "sustain", 0.0f, 1.0f, s.sustain, error);
    else if (k == "release") ok = ReadRange(*it, "release", 0.0f, kMaxDuration, s.release, error);
    else if (k == "sampleRate") {
      // A number written with a fraction, such as 44100.0, is refused. The range is tested in 64
      // bits before narrowing to int.
      ok = it->is_number_integer() && it->get<int64_t>() >= 8000 && it->get<int64_t>() <= kMaxSampleRate;
      if (ok) s.sampleRate = static_cast<int>(it->get<int64_t>());
      else error = "sampleRate: expected a whole number from 8000 to 96000";
    } else return error = "tone: unknown key \"" + k + "\"", false;
    // Adds the common prefix to the messages set by the branches above.
    if (!ok) return error = "tone: " + error, false;
  }
  // Keeps the release from starting before attack and decay have finished, as Envelope expects.
  // The small tolerance admits stages that add up to the duration but for float rounding.
  if (s.attack + s.decay + s.release > s.duration + 1e-6f)
    return error = "tone: attack, decay and release together are longer than the duration", false;
  out = s;
  return true;
}

// Does no range checks of its own; ReadToneSpec makes them for tones read from JSON. The length
// comes from the spec, so asking for it does not trigger synthesis.
std::shared_ptr<AudioClip> AudioClip::FromTone(std::string name, const ToneSpec& tone) {
  auto c = std::shared_ptr<AudioClip>(new AudioClip());
  c->name_ = std::move(name);
  c->tone_ = tone;
  c->sampleRate_ = tone.sampleRate;
  c->channels_ = 1;
  c->length_ = tone.duration;
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples) {
  auto c = std::shared_ptr<AudioClip>(new AudioClip());
  c->name_ = std::move(name);
  c->sampleRate_ = std::clamp(sampleRate, 1, kMaxSampleRate);
  // Any count other than 2 is treated as mono.
  c->channels_ = channels == 2 ? 2 : 1;
  c->samples_ = std::move(samples);
  // Marks the samples as final, so samples() returns them as they are.
  c->generated_ = true;
  // Dividing by the channel count gives frames: 88200 stereo samples at 44100 Hz are 44100 frames,
  // or 1 s.
  c->length_ = static_cast<float>(c->samples_.size() / c->channels_) / static_cast<float>(c->sampleRate_);
  return c;
}

const std::vector<float>& AudioClip::samples() const {
  if (generated_ || !tone_) return samples_;
  generated_ = true;
  const ToneSpec& s = *tone_;
  // The fraction is cut off: 0.5 s at 44100 Hz gives 22050 samples.
  const size_t count = static_cast<size_t>(s.duration * static_cast<float>(s.sampleRate));
  samples_.resize(count);
  // An end frequency of 0 or less means no sweep.
  const float f0 = s.frequency, f1 = s.endFrequency > 0 ? s.endFrequency : s.frequency;
  double phase = 0;              // in cycles
  uint32_t noise = 0x12345678u;  // fixed seed: a clip sounds the same every run
  for (size_t i = 0; i < count; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(s.sampleRate);
    // The frequency moves linearly, so a sweep from 440 to 880 Hz is at 660 halfway through.
    // Summing the phase step by step keeps the wave continuous as the frequency changes, which
    // multiplying the current frequency by t would not.
    float f = f0 + (f1 - f0) * (t / s.duration);
    phase += f / static_cast<double>(s.sampleRate);
    float p = static_cast<float>(phase - std::floor(phase));
    float v = 0;
    switch (s.waveform) {
      case Waveform::Sine: v = std::sin(2.0f * math::kPi * p); break;
      case Waveform::Square: v = p < 0.5f ? 1.0f : -1.0f; break;
      // Runs from -1 at p = 0 through 0 at 0.25 to 1 at 0.5, and back down.
      case Waveform::Triangle: v = 1.0f - 4.0f * std::fabs(p - 0.5f); break;
      case Waveform::Saw: v = 2.0f * p - 1.0f; break;
      case Waveform::Noise:
        // A xorshift generator: its state must start non-zero, since zero would stay zero.
        noise ^= noise << 13, noise ^= noise >> 17, noise ^= noise << 5;
        // Dividing by 2^31 and subtracting 1 maps the 32-bit state onto -1 to 1.
        v = static_cast<float>(noise) / 2147483648.0f - 1.0f;
        break;
    }
    samples_[i] = v * Envelope(s, t);
  }
  return samples_;
}

std::shared_ptr<AudioClip> AudioClip::FromWavFile(std::string name, const std::string& path, std::string& error) {
  std::error_code ec;
  auto size = std::filesystem::file_size(path, ec);
  if (ec) return error = path + ": cannot read the file", nullptr;
  if (size > kMaxWavBytes) return error = path + ": file too large for a sound clip", nullptr;
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) return error = path + ": " + SDL_GetError(), nullptr;
  // Mono stays mono, and files with more than two channels are mixed down to stereo. The sample
  // rate is passed unchanged to the converter.
  const int channels = wav.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, static_cast<Uint8>(channels), wav.freq) < 0) {
    SDL_FreeWAV(buffer);
    return error = path + ": unsupported sample format: " + SDL_GetError(), nullptr;
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, length times
  // len_mult. The copy also lets SDL's own buffer be freed before any later return.
  std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::copy(buffer, buffer + length, work.begin());
  SDL_FreeWAV(buffer);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(length);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return error = path + ": " + SDL_GetError(), nullptr;
  // len_cvt is filled in by the conversion; without one the data is already in the target format
  // and the loaded length applies.
  const size_t bytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : length;
  // Rounds down to whole floats, so leftover bytes at the end are dropped.
  std::vector<float> samples(bytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return FromSamples(std::move(name), wav.freq, channels, std::move(samples));
}

}  // namespace gorrim
