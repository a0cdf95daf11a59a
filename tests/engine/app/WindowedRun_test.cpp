// The game executable end to end: headless runs, and a window under a virtual X display
// (xvfb-run) whose screenshot must show the scene and, once the HUD draws one, the crosshair
// at the centre in the colour the GUI recorded for it.
#include <gtest/gtest.h>

#include <set>

#include "engine/app/Runner.h"
#include "engine/gui/Gui.h"
#include "game/GameTypes.h"
#include "game/characters/Crosshair.h"
#include "game/core/Fendrel.h"
#include "game/net/GameManager.h"
#include "tests/engine/app/GameRun.h"

namespace gorrim {
namespace {

using namespace test;

// One windowed run for the suite: 120 frames of the sandbox, then a screenshot.
class WindowedRun : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveXvfb()) return;
    fs::path dir = FreshDir("shot");
    shotPath_ = (dir / "shot.png").string();
    run_ = RunCommand(WindowedGameCommand(dir / "data", "--play sandbox --frames 120 --screenshot '" + shotPath_ + "'"));
    shot_ = LoadPng(shotPath_);
  }
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  }
  static inline std::string shotPath_;
  static inline Result run_;
  static inline Image shot_;
};

TEST_F(WindowedRun, ScreenshotShowsTheSceneInTheWindowSize) {
  ASSERT_EQ(run_.code, 0) << run_.output;
  EXPECT_NE(run_.output.find("Window: 1280x720"), std::string::npos) << run_.output;
  EXPECT_NE(run_.output.find("Screenshot of frame 120 written"), std::string::npos) << run_.output;
  ASSERT_EQ(shot_.width, 1280);
  ASSERT_EQ(shot_.height, 720);
  std::set<std::array<int, 3>> colours;
  for (int y = 0; y < shot_.height; y += 8)
    for (int x = 0; x < shot_.width; x += 8) colours.insert(shot_.At(x, y));
  EXPECT_GE(colours.size(), 4u) << "sky, floor and lit and shaded walls should differ";
  EXPECT_NE(shot_.At(640, 2), shot_.At(640, 717)) << "sky above, floor below";
}

// The sandbox played from the start shows the player's first-person camera (its default clear
// colour above the horizon at eye height), not the scene's "Overview Camera" (a grey-blue solid
// colour, looking down on the level from 6 m, so that its floor starts at y 160).
TEST_F(WindowedRun, TheSessionIsSeenFromThePlayersEyes) {
  ASSERT_EQ(shot_.width, 1280);
  using Rgb = std::array<int, 3>;
  auto near = [](const Rgb& a, const Rgb& b, int tolerance) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
  };
  const Rgb playerSky{49, 77, 121};      // the first-person camera's clear colour (0.19, 0.30, 0.47)
  const Rgb overviewSky{107, 117, 133};  // the overview camera's (0.42, 0.46, 0.52)
  for (int x : {100, 1180}) {
    EXPECT_TRUE(near(shot_.At(x, 40), playerSky, 6)) << "x " << x;
    EXPECT_FALSE(near(shot_.At(x, 40), overviewSky, 20)) << "x " << x;
  }
  int skyHigh = 0, skyLow = 0, n = 0;
  for (int x = 0; x < 1280; x += 16, ++n) {
    skyHigh += near(shot_.At(x, 200), playerSky, 6);
    skyLow += near(shot_.At(x, 600), playerSky, 6);
  }
  EXPECT_GE(skyHigh, n * 8 / 10) << "sky down to the horizon near the middle";
  EXPECT_EQ(skyLow, 0) << "no sky in the lower part";
}

// The crosshair the player's HUD records at the screen centre in a headless run of the same
// session, or nothing when it draws none.
std::optional<Color> RecordedCrosshairColour(const fs::path& data) {
  AppOptions o;
  o.headless = true;
  o.frames = 120;
  o.contentDir = std::string(GORRIM_SOURCE_DIR) + "/content";
  o.dataDir = data.string();
  o.logLevel = "error";
  std::optional<Color> found;
  RunHooks hooks;
  hooks.registerTypes = [] { RegisterAllTypes(); };
  hooks.started = [](World& world) {  // what --play sandbox does
    World::Scope scope(world);
    if (GameManager* gm = Fendrel::gameManager().get()) gm->CreateGame("sandbox", false), gm->StartGame("sandbox");
  };
  hooks.afterFrame = [&](World& world) {
    if (world.clock().frameCount < 120) return true;
    if (!world.FindObjectOfType<Crosshair>()) return false;
    Gui* gui = world.findSystem<Gui>();
    if (!gui) return false;
    const Vec2 centre(1280 / 2.0f, 720 / 2.0f);
    const GuiCommand* top = nullptr;
    for (const GuiCommand& c : gui->commands())  // lower depth on top; later wins ties
      if (c.kind == GuiCommandKind::Texture && c.rect.Contains(centre) && (!top || c.depth <= top->depth)) top = &c;
    if (top) {
      const Color t = top->texture.name.empty() ? Color::White() : top->texture.color;
      found = Color(t.r * top->color.r, t.g * top->color.g, t.b * top->color.b, t.a * top->color.a);
    }
    return false;
  };
  RunGame(o, hooks);
  return found;
}

TEST_F(WindowedRun, CrosshairAtTheCentreHasItsRecordedColour) {
  ASSERT_EQ(shot_.width, 1280);
  auto colour = RecordedCrosshairColour(FreshDir("crosshair"));
  if (!colour) GTEST_SKIP() << "this scene draws no crosshair";
  ASSERT_GE(colour->a, 0.99f) << "a translucent crosshair blends with the scene; compare opaque ones";
  auto px = shot_.At(640, 360);
  EXPECT_NEAR(px[0], colour->r * 255, 2);
  EXPECT_NEAR(px[1], colour->g * 255, 2);
  EXPECT_NEAR(px[2], colour->b * 255, 2);
}

// --seconds without --frames pictures the last frame of the run, not the first (which shows
// the landing scene's empty sky); a run that ends before the pictured frame says so and fails.
TEST_F(WindowedRun, ScreenshotAfterSecondsIsTheLastFrameAndAMissedOneFails) {
  fs::path dir = FreshDir("shot-seconds");
  const std::string path = (dir / "last.png").string();
  Result timed = RunCommand(WindowedGameCommand(dir / "data", "--play sandbox --seconds 2 --screenshot '" + path + "'"));
  ASSERT_EQ(timed.code, 0) << timed.output;
  EXPECT_EQ(timed.output.find("Screenshot of frame 1 written"), std::string::npos) << timed.output;
  Image last = LoadPng(path);
  ASSERT_EQ(last.width, 1280);
  EXPECT_NE(last.At(640, 40), last.At(640, 600)) << "the level is drawn: sky above, floor below";

  const std::string missed = (dir / "missed.png").string();
  Result early =
      RunCommand(WindowedGameCommand(dir / "data", "--play sandbox --seconds 0.5 --frames 100000 --screenshot '" + missed + "'"));
  EXPECT_EQ(early.code, 1) << early.output;
  EXPECT_NE(early.output.find("was not written"), std::string::npos) << early.output;
  EXPECT_FALSE(fs::exists(missed));
}

TEST(HeadlessRun, SaysWhyAndRefusesAScreenshotWithoutAWindow) {
  fs::path dir = FreshDir("headless");
  Result plain = RunCommand(GameCommand(dir / "data", "--headless --scene sandbox --frames 3"));
  EXPECT_EQ(plain.code, 0) << plain.output;
  EXPECT_NE(plain.output.find("Running headless: --headless was given"), std::string::npos) << plain.output;

  Result noDisplay = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " + GameCommand(dir / "data", "--scene sandbox --frames 1"));
  EXPECT_EQ(noDisplay.code, 0) << noDisplay.output;
  EXPECT_NE(noDisplay.output.find("Running headless: no display"), std::string::npos) << noDisplay.output;

  fs::path shot = dir / "never.png";
  Result refused = RunCommand(GameCommand(dir / "data", "--headless --scene sandbox --screenshot '" + shot.string() + "'"));
  EXPECT_EQ(refused.code, 1) << refused.output;
  EXPECT_NE(refused.output.find("--screenshot needs a window"), std::string::npos) << refused.output;
  EXPECT_FALSE(fs::exists(shot));
}

}  // namespace
}  // namespace gorrim
