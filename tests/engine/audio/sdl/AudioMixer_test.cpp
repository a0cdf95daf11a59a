/*
 * Checks how the mixer turns voices into interleaved stereo samples. Most tests start voices built
 * from constant clips, pull frames through the Mix helper and look at single samples and at
 * voiceCount, which falls once a voice has ended. The placement test skips mixing and reads the
 * left and right gains directly.
 */
#include "engine/audio/sdl/AudioMixer.h"

#include <gtest/gtest.h>

namespace gorrim {
namespace {

// A mixer at the clip's own rate, so one clip frame is one output frame.
constexpr int kRate = 1000;

// A mono clip of one repeated value, so a mixed sample divided by that value is the gain the voice
// got.
std::shared_ptr<const AudioClip> Constant(int frames, float value = 0.5f) {
  return AudioClip::FromSamples("dc", kRate, 1, std::vector<float>(static_cast<size_t>(frames), value));
}

// The buffer starts at 99, a value far outside the expected samples, so a frame that the mixer
// leaves unwritten fails a test.
std::vector<float> Mix(AudioMixer& m, int frames) {
  std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

TEST(AudioMixer, FlatVoiceIsCentredAtItsVolumeTimesTheListenersAndEndsWithItsClip) {
  AudioMixer m(kRate);
  VoiceParams p;
  p.volume = 0.5f;
  m.SetListener({0, 0, 0}, Quat(1, 0, 0, 0), 0.8f, false);
  m.Start(Constant(10), p, false);
  auto out = Mix(m, 16);
  // Sample 0.5 times voice volume 0.5 times listener volume 0.8 gives 0.2.
  EXPECT_NEAR(out[0], 0.5f * 0.5f * 0.8f, 1e-5f);
  EXPECT_NEAR(out[1], out[0], 1e-6f);
  EXPECT_EQ(out[2 * 12], 0.0f) << "silence after the clip, not stale data";
  EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(AudioMixer, PitchLoopAndPauseGovernHowTheClipIsRead) {
  AudioMixer m(kRate);
  VoiceParams fast;
  fast.pitch = 2.0f;
  m.Start(Constant(10), fast, false);
  // Five output frames at pitch 2 use up all ten clip frames, yet the voice still counts; it goes
  // in the mix after that.
  Mix(m, 5);
  EXPECT_EQ(m.voiceCount(), 1u);
  Mix(m, 1);
  EXPECT_EQ(m.voiceCount(), 0u) << "twice the pitch, half the time";

  VoiceParams looping;
  looping.loop = true;
  VoiceId loop = m.Start(Constant(4), looping, false);
  auto out = Mix(m, 50);
  EXPECT_GT(out[2 * 49], 0.0f);
  m.SetPaused(loop, true);
  EXPECT_EQ(Mix(m, 4)[0], 0.0f);
  m.SetPaused(loop, false);
  // Pausing the listener silences the voice without ending it: sound returns below with no new
  // Start.
  m.SetListener({0, 0, 0}, Quat(1, 0, 0, 0), 1, true);
  EXPECT_EQ(Mix(m, 4)[0], 0.0f) << "a paused listener hears nothing";
  m.SetListener({0, 0, 0}, Quat(1, 0, 0, 0), 1, false);
  EXPECT_GT(Mix(m, 4)[0], 0.0f);
  m.Stop(loop);
  EXPECT_EQ(m.voiceCount(), 0u);
}

TEST(AudioMixer, PlacedVoicesFadeWithDistanceAndPanBySide) {
  AudioMixer m(kRate);
  m.SetListener({0, 0, 0}, Quat(1, 0, 0, 0), 1, false);
  VoiceParams p;
  p.spatialBlend = 1;
  auto heard = [&](Vec3 at) {
    p.position = at;
    float l = 0, r = 0;
    m.Gains(p, l, r);
    return std::pair{l, r};
  };
  struct Case {
    Vec3 at;
    float total;  // left + right, relative to a centred flat voice's 2
  } cases[] = {{{0, 0, 0.5f}, 2.0f}, {{0, 0, 1}, 2.0f}, {{0, 0, 2}, 1.0f}, {{0, 0, 8}, 0.25f}, {{0, 0, 600}, 0.0f}};
  for (const auto& c : cases) {
    auto [l, r] = heard(c.at);
    EXPECT_NEAR(l, r, 1e-5f);
    EXPECT_NEAR(l + r, c.total, 1e-4f) << c.at.z;
  }
  auto [l, r] = heard({3, 0, 0});  // to the listener's right
  EXPECT_NEAR(l, 0.0f, 1e-5f);
  EXPECT_GT(r, 0.0f);
  p.muted = true;
  auto [ml, mr] = heard({0, 0, 1});
  EXPECT_EQ(ml + mr, 0.0f);
}

TEST(AudioMixer, ToneClipsMixAtAnyDeviceRate) {
  ToneSpec shape;
  shape.duration = 0.1f;
  auto tone = AudioClip::FromTone("beep", shape);
  AudioMixer m(48000);
  m.Start(tone, VoiceParams{}, false);
  // 2400 frames are 0.05 s, half of the 0.1 s tone; the 4800 frames mixed later run past its end.
  auto out = Mix(m, 48000 / 20);
  float peak = 0;
  for (float v : out) peak = std::max(peak, std::abs(v));
  EXPECT_GT(peak, 0.1f);
  Mix(m, 48000 / 10);
  EXPECT_EQ(m.voiceCount(), 0u);
}

}  // namespace
}  // namespace gorrim
