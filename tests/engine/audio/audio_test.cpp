/*
 * Checks playback through the log of plays and the count of active voices, so nobody has to hear a
 * sound. In the playback tests a source or a clip-at-point call starts a voice and adds a
 * PlayRecord; stepping the world then moves the voices on by 1/60 s a frame until their clips run
 * out. Listener volume and pause are shared by the sources of a world, and the static calls that
 * set them run inside a World::Scope. The remaining tests build clips from JSON and WAV data and
 * read clip names as component fields.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace gorrim {
namespace {

// gtest builds the fixture anew for each test, so plays, voices and listener settings do not carry
// over from one test to another.
class AudioTest : public ::testing::Test {
 protected:
  AudioTest() {
    RegisterAudioTypes();
    std::string error;
    // 0.1 s: six frames of 1/60 s are 0.1000001 s of clock, so it ends on the sixth frame.
    EXPECT_TRUE(audio().clips().Define("beep", {{"tone", {{"frequency", 880}, {"duration", 0.1}}}}, error)) << error;
    EXPECT_TRUE(audio().clips().Define("thud", {{"tone", {{"waveform", "noise"}, {"duration", 0.5}}}}, error)) << error;
  }
  Audio& audio() { return world.system<Audio>(); }
  // The fixed position away from the origin lets a test see that a record took it from the
  // source's transform. An empty `clip` makes a source that is used for one-shots only.
  AudioSource& Source(const char* name, const char* clip = "beep") {
    GameObject& go = world.CreateObject(name);
    go.transform().SetPosition({1, 2, 3});
    auto* s = go.AddComponent<AudioSource>();
    s->clip = clip;
    return *s;
  }
  World world;
};

TEST_F(AudioTest, SourcePlayIsRecordedAndPlaysUntilTheClipEnds) {
  AudioSource& s = Source("radio");
  world.StepFrames(2);
  s.Play();
  ASSERT_EQ(audio().played().size(), 1u);
  const PlayRecord& r = audio().played()[0];
  EXPECT_EQ(r.clip, "beep");
  EXPECT_EQ(r.kind, PlayKind::Source);
  EXPECT_EQ(r.source, "radio");
  EXPECT_EQ(r.position, Vec3(1, 2, 3));
  EXPECT_FLOAT_EQ(r.volume, 1.0f);
  EXPECT_EQ(r.frame, 2u);
  EXPECT_TRUE(s.isPlaying());
  // Five frames are 0.083 s, still inside the 0.1 s clip; the next step passes its end.
  world.StepFrames(5);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_NEAR(s.time(), 5.0f / 60.0f, 1e-4);
  world.Step();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio().activeVoices(), 0u);

  // Double pitch: half the time.
  s.pitch = 2.0f;
  s.Play();
  // Two frames at double pitch cover 2 * 2 / 60 = 0.067 s of the clip, and the third reaches 0.1
  // s.
  world.StepFrames(2);
  EXPECT_TRUE(s.isPlaying());
  world.Step();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(audio().CountPlays("beep"), 2);
}

TEST_F(AudioTest, LoopingPlaysOnUntilStoppedAndPauseHoldsTheTime) {
  AudioSource& s = Source("fan");
  s.loop = true;
  s.Play();
  // 20 frames are 0.33 s, more than three times the clip, so the time must have wrapped to stay
  // below 0.1.
  world.StepFrames(20);
  EXPECT_TRUE(s.isPlaying());
  EXPECT_LT(s.time(), 0.1f);
  s.Pause();
  float t = s.time();
  world.StepFrames(3);
  EXPECT_FALSE(s.isPlaying());
  // Pause keeps the position for UnPause, whereas Stop further down returns it to 0.
  EXPECT_FLOAT_EQ(s.time(), t);
  s.UnPause();
  EXPECT_TRUE(s.isPlaying());
  s.Stop();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
}

TEST_F(AudioTest, OneShotsAndClipsAtPointsAreRecordedApart) {
  AudioSource& s = Source("player", "");
  s.volume = 0.8f;
  s.PlayOneShot("thud", 0.5f);
  s.PlayOneShot("thud");
  audio().PlayClipAtPoint("beep", {5, 0, -2}, 0.25f);
  {
    // The free function takes no world, so the scope has to name the current one.
    World::Scope scope(world);
    audio::PlayClipAtPoint("beep", {0, 1, 0});
  }
  ASSERT_EQ(audio().played().size(), 4u);
  EXPECT_EQ(audio().played()[0].kind, PlayKind::OneShot);
  // A one-shot's volume is the source's times its own scale: 0.8 * 0.5 = 0.4. Without a scale the
  // source's 0.8 stands.
  EXPECT_FLOAT_EQ(audio().played()[0].volume, 0.4f);
  EXPECT_FLOAT_EQ(audio().played()[1].volume, 0.8f);
  EXPECT_EQ(audio().played()[2].kind, PlayKind::AtPoint);
  EXPECT_EQ(audio().played()[2].source, "");
  EXPECT_EQ(audio().played()[2].position, Vec3(5, 0, -2));
  EXPECT_FLOAT_EQ(audio().played()[2].volume, 0.25f);
  EXPECT_EQ(audio().CountPlays("thud"), 2);
  EXPECT_FALSE(s.isPlaying());  // one-shots do not make the source "playing"
  EXPECT_EQ(audio().activeVoices(), 4u);
  s.Stop();  // ends this source's one-shots, not the clips at points
  EXPECT_EQ(audio().activeVoices(), 2u);
  // The two voices left are 0.1 s beeps; seven frames are 0.117 s, enough to end both.
  world.StepFrames(7);
  EXPECT_EQ(audio().activeVoices(), 0u);
  audio().ClearRecord();
  EXPECT_TRUE(audio().played().empty());
}

TEST_F(AudioTest, MuteListenerVolumeAndDisabledSources) {
  AudioSource& muted = Source("muted");
  muted.mute = true;
  muted.Play();
  AudioSource& off = Source("off");
  off.SetEnabled(false);
  off.Play();
  off.PlayOneShot("thud");
  AudioSource& hidden = Source("hidden");
  hidden.gameObject().SetActive(false);
  hidden.Play();
  {
    World::Scope scope(world);
    // Set after the muted source has played and before `heard` does, so the volume recorded for
    // `heard` shows the factor.
    AudioListener::SetVolume(0.5f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.5f);
  }
  AudioSource& heard = Source("heard");
  heard.volume = 0.6f;
  heard.Play();

  // Plays on a disabled source or an inactive object leave no record, which leaves `muted` and
  // `heard`.
  ASSERT_EQ(audio().played().size(), 2u);
  EXPECT_EQ(audio().played()[0].source, "muted");
  EXPECT_TRUE(audio().played()[0].muted);
  EXPECT_FLOAT_EQ(audio().played()[0].volume, 0.0f);
  EXPECT_TRUE(muted.isPlaying());  // muted sources play on silently
  // Source volume times listener volume: 0.6 * 0.5 = 0.3.
  EXPECT_FLOAT_EQ(audio().played()[1].volume, 0.3f);
  EXPECT_FALSE(off.isPlaying());

  // Disabling a playing source stops it.
  heard.SetEnabled(false);
  EXPECT_FALSE(heard.isPlaying());
}

TEST_F(AudioTest, ListenerPauseFreezesEverySound) {
  AudioSource& s = Source("tv");
  s.Play();
  {
    World::Scope scope(world);
    AudioListener::SetPause(true);
  }
  // 30 frames are 0.5 s, five times the clip's length. A listener pause holds the time but leaves
  // isPlaying true, unlike the source's own Pause.
  world.StepFrames(30);
  EXPECT_FLOAT_EQ(s.time(), 0.0f);
  EXPECT_TRUE(s.isPlaying());
  // Lifts the pause that AudioListener set: both calls act on the same state. The clip then needs
  // its full six frames.
  audio().SetPaused(false);
  world.StepFrames(6);
  EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeAndMissingClipsLoggedOnce) {
  GameObject& go = world.CreateObject("speaker");
  // Inactive while the component is added, so the clip can be assigned before the source is first
  // enabled.
  go.SetActive(false);
  auto* s = go.AddComponent<AudioSource>();
  s->clip = "beep";
  go.SetActive(true);  // enabled with a clip: plays on its own
  EXPECT_EQ(audio().CountPlays("beep"), 1);

  s->clip = "no_such_clip";
  s->Play();
  s->PlayOneShot("no_such_clip");
  EXPECT_EQ(audio().CountPlays("no_such_clip"), 0);
  int lines = 0;
  for (const auto& l : world.log().Lines())
    lines += l.text.find("Sound clip \"no_such_clip\" is not available") != std::string::npos;
  // Play and PlayOneShot both asked for the missing clip, yet a name is reported once, so a sound
  // retried again and again cannot flood the log.
  EXPECT_EQ(lines, 1);
}

TEST(AudioClipTest, ToneDefinitionsAreValidatedWhole) {
  struct Case {
    const char* json;
    const char* error;
  };
  // Each error is a fragment that the message must contain. In the second case attack and release
  // add up to 0.2 s in a 0.1 s tone; the fifth and sixth show that an unknown key, or a tone and a
  // wav together, fail the definition instead of being ignored.
  const Case cases[] = {
      {R"({"tone": {"frequency": 0}})", "frequency: expected a number from 1"},
      {R"({"tone": {"duration": 0.1, "attack": 0.1, "release": 0.1}})", "longer than the duration"},
      {R"({"tone": {"waveform": "organ"}})", "waveform: expected"},
      {R"({"tone": {"volume": 2}})", "volume: expected a number from 0 to 1"},
      {R"({"tone": {"pitch": 2}})", "unknown key \"pitch\""},
      {R"({"tone": {}, "wav": "a.wav"})", "a clip is"},
      {R"({"wav": "../secrets.wav"})", "wav: expected a file name inside the clip folder"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(AudioClipLibrary::Build("x", nlohmann::json::parse(c.json), "/tmp", error)) << c.json;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.json << " -> " << error;
  }
  std::string error;
  auto clip = AudioClipLibrary::Build("sweep", nlohmann::json::parse(R"({"tone": {"frequency": 200, "endFrequency": 800,
      "duration": 0.5, "volume": 0.5, "attack": 0.1, "release": 0.1, "sampleRate": 8000}})"),
                                      "", error);
  ASSERT_TRUE(clip) << error;
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  // 0.5 s at 8000 samples a second.
  ASSERT_EQ(clip->samples().size(), 4000u);
  float peak = 0;
  for (float v : clip->samples()) peak = std::max(peak, std::fabs(v));
  // The small margin allows for float rounding; the lower bound shows that the volume of 0.5 is
  // really reached between attack and release.
  EXPECT_LE(peak, 0.5f + 1e-4f);
  EXPECT_GT(peak, 0.45f);
  EXPECT_NEAR(clip->samples().front(), 0.0f, 1e-3);  // the attack starts from silence
}

TEST(AudioClipTest, ClipsLoadFromTheContentFolderIncludingWavFiles) {
  auto dir = std::filesystem::temp_directory_path() / "gorrim_audio_test";
  std::filesystem::create_directories(dir / "house");
  // A 16-bit mono file of 4410 samples at 44100 Hz: 0.1 s.
  {
    // The enclosing block closes the stream, so the data is on disk before the library reads it.
    std::ofstream f(dir / "house" / "creak.wav", std::ios::binary);
    // Writes the bytes in the host's order, which matches the little-endian WAV format on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t frames = 4410;
    f.write("RIFF", 4), u32(36 + frames * 2), f.write("WAVE", 4);
    // PCM, one channel; 44100 samples of 2 bytes make 88200 bytes a second.
    f.write("fmt ", 4), u32(16), u16(1), u16(1), u32(44100), u32(88200), u16(2), u16(16);
    f.write("data", 4), u32(frames * 2);
    for (uint32_t i = 0; i < frames; ++i) u16(static_cast<uint16_t>(i % 2 ? 16000 : -16000));
  }
  // The wav name is relative to the definition's own folder, here house. The temporary stream is
  // closed at the end of the statement.
  std::ofstream(dir / "house" / "creak.json") << R"({"wav": "creak.wav"})";
  std::ofstream(dir / "broken.json") << R"({"tone": {"frequency": "high"}})";

  World world;
  Log& log = world.log();
  AudioClipLibrary lib(log);
  lib.SetFolder(dir);
  auto creak = lib.Get("house/creak");
  ASSERT_TRUE(creak);
  EXPECT_NEAR(creak->length(), 0.1f, 1e-4);
  EXPECT_EQ(creak->channels(), 1);
  // Odd samples hold +16000, and 16-bit values are scaled by 1 / 32768, giving about 0.488.
  EXPECT_NEAR(creak->samples()[1], 16000.0f / 32768.0f, 1e-3);
  EXPECT_EQ(lib.Get("house/creak"), creak);  // cached
  EXPECT_FALSE(lib.Get("broken"));
  EXPECT_FALSE(lib.Get("../gorrim_audio_test/broken"));
  EXPECT_TRUE(log.ContainsFragment("broken.json: tone: frequency: expected a number"));
  std::filesystem::remove_all(dir);
}

TEST(AudioClipTest, EveryShippedClipDefinitionBuilds) {
  World world;
  AudioClipLibrary lib(world.log());
  const auto folder = std::filesystem::path(GORRIM_SOURCE_DIR) / "content" / "audio";
  lib.SetFolder(folder);
  int clips = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.path().extension() != ".json") continue;
    // Turns a path into the name Get expects: relative to the folder, without the extension and
    // with forward slashes, such as house/creak.
    auto name = std::filesystem::relative(entry.path(), folder).replace_extension("").generic_string();
    EXPECT_TRUE(lib.Get(name)) << name;
    ++clips;
  }
  // Without this an empty folder would pass with nothing checked.
  EXPECT_GT(clips, 0);
}

TEST(AudioClipRefTest, FieldsReadClipNamesAndListsOfThem) {
  ReadContext ctx;
  std::string error;
  std::vector<AudioClipRef> pain;
  ASSERT_TRUE(
      FieldCodec<std::vector<AudioClipRef>>::Read(pain, nlohmann::json::parse(R"(["pain1", "voices/pain 2"])"), ctx, error))
      << error;
  EXPECT_EQ(pain, (std::vector<AudioClipRef>{"pain1", "voices/pain 2"}));
  AudioClipRef one;
  // JSON null is accepted and means no clip.
  EXPECT_TRUE(FieldCodec<AudioClipRef>::Read(one, nullptr, ctx, error));
  EXPECT_TRUE(one.empty());
  // Parent steps, absolute paths, empty or dot segments and backslashes are refused; a space, as
  // in "voices/pain 2", is allowed.
  for (const char* bad : {"../etc/passwd", "/abs", "a//b", "a\\b", "x/./y"}) {
    EXPECT_FALSE(FieldCodec<AudioClipRef>::Read(one, bad, ctx, error)) << bad;
    EXPECT_NE(error.find("is not a clip name"), std::string::npos);
  }
  EXPECT_FALSE(FieldCodec<AudioClipRef>::Read(one, 3, ctx, error));
  EXPECT_EQ(FieldCodec<std::vector<AudioClipRef>>::Write(pain), nlohmann::json::parse(R"(["pain1", "voices/pain 2"])"));
}

}  // namespace
}  // namespace gorrim
