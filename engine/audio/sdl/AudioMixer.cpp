/*
 * Keeps a map of voices and sums them into a stereo buffer. Start, Update, SetPaused and
 * SetListener store what the next Mix will use; Mix walks the map, takes a voice's loudness from
 * Gains and steps its cursor through the clip. A voice that ends is erased, after which calls with
 * its id do nothing.
 */
#include "engine/audio/sdl/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace gorrim {

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, bool paused) {
  VoiceId id = next_++;
  if (!clip) return id;  // a voice without sound still has an id the caller can stop
  clip->samples();       // tones are generated here, on the game thread, not in the device callback
  voices_[id] = Voice{std::move(clip), params, paused, 0.0};
  return id;
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.paused = paused;
}

void AudioMixer::Update(VoiceId voice, const VoiceParams& params) {
  auto it = voices_.find(voice);
  if (it != voices_.end()) it->second.params = params;
}

void AudioMixer::SetListener(Vec3 position, Quat rotation, float volume, bool paused) {
  listenerPos_ = position;
  listenerRot_ = rotation;
  listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
  listenerPaused_ = paused;
}

void AudioMixer::Gains(const VoiceParams& p, float& left, float& right) const {
  float volume = p.muted ? 0.0f : std::max(0.0f, p.volume) * listenerVolume_;
  float blend = std::clamp(p.spatialBlend, 0.0f, 1.0f);
  float distanceGain = 1.0f, pan = 0.0f;
  if (blend > 0) {
    Vec3 to = p.position - listenerPos_;
    float d = glm::length(to);
    // At distance 4 the gain is 1 / 4 = 0.25; below distance 1 the max holds it at 1 and keeps the
    // divisor from zero.
    distanceGain = d > kMaxDistance ? 0.0f : kMinDistance / std::max(d, kMinDistance);
    if (d > 1e-4f) pan = std::clamp(glm::dot(to / d, listenerRot_ * math::kRight), -1.0f, 1.0f);
  }
  float g = volume * ((1.0f - blend) + blend * distanceGain);
  // Equal-power pan, blended like the distance: a flat voice is centred.
  float angle = (blend * pan + 1.0f) * 0.25f * 3.14159265f;
  const float centre = std::cos(0.25f * 3.14159265f);
  // Dividing by the centre value gives a centred voice g on both sides; a full pan to the right
  // gives 0 left and about 1.41 g right.
  left = g * std::cos(angle) / centre;
  right = g * std::sin(angle) / centre;
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  if (listenerPaused_) return;
  for (auto it = voices_.begin(); it != voices_.end();) {
    Voice& v = it->second;
    const auto& s = v.clip->samples();
    const int ch = std::max(1, v.clip->channels());
    const size_t clipFrames = s.size() / static_cast<size_t>(ch);
    // A paused voice keeps its cursor; an empty clip must be skipped, since it has no sample to
    // read or wrap to.
    if (v.paused || clipFrames == 0) {
      ++it;
      continue;
    }
    float gl = 0, gr = 0;
    Gains(v.params, gl, gr);
    // Clip frames per output frame: 22050 Hz at pitch 1 into 48000 Hz gives about 0.46. The floor
    // on pitch keeps the cursor moving forward.
    const double step = static_cast<double>(v.clip->sampleRate()) * std::max(0.01f, v.params.pitch) / rate_;
    bool ended = false;
    for (int f = 0; f < frames; ++f) {
      if (v.cursor >= static_cast<double>(clipFrames)) {
        if (!v.params.loop) {
          ended = true;
          break;
        }
        v.cursor = std::fmod(v.cursor, static_cast<double>(clipFrames));
      }
      size_t i0 = static_cast<size_t>(v.cursor);
      // The last frame blends into the first when looping, and with itself otherwise.
      size_t i1 = i0 + 1 < clipFrames ? i0 + 1 : (v.params.loop ? 0 : i0);
      float t = static_cast<float>(v.cursor - static_cast<double>(i0));
      float l0 = s[i0 * ch], l1 = s[i1 * ch];
      // With one channel the offset is 0, so the right side reads the same sample as the left.
      float r0 = s[i0 * ch + (ch - 1)], r1 = s[i1 * ch + (ch - 1)];
      out[f * 2] += (l0 + (l1 - l0) * t) * gl;
      out[f * 2 + 1] += (r0 + (r1 - r0) * t) * gr;
      v.cursor += step;
    }
    if (ended) it = voices_.erase(it);
    else ++it;
  }
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace gorrim
