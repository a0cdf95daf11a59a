// The overlays as a player meets them, in a window under a virtual X display, through the
// operating system's input (overlays_window.sh, xdotool): the blurred scene behind the open
// inventory and the in-game settings, the crosshair gone while a menu is up, the frame-rate
// counter switched on in the pause menu's settings and still on at the next start, the fade
// with its loading indicator over a level load, and the item details card and action menu on
// the inventory's first slot. The pictures are checked at the pixels that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

#include "tests/engine/app/GameRun.h"
#include "tests/support/Pixels.h"

namespace gorrim {
namespace {

namespace fs = std::filesystem;
using test::Box;
using test::Count;
using test::Image;
using test::ReadFile;
using test::Rgb;

int Distance(const Rgb& a, const Rgb& b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

// The largest brightness step between neighbouring pixels: a sharp edge gives a big one.
int SharpestEdge(const Image& p, const Box& b) {
  auto luma = [&](int x, int y) {
    const Rgb c = p.At(x, y);
    return (c[0] + c[1] + c[2]) / 3;
  };
  int best = 0;
  for (int y = b.y0; y < b.y1 - 1; ++y)
    for (int x = b.x0; x < b.x1 - 1; ++x)
      best = std::max({best, std::abs(luma(x, y) - luma(x + 1, y)), std::abs(luma(x, y) - luma(x, y + 1))});
  return best;
}

bool Yellow(const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] < 140; }
bool Amber(const Rgb& c) { return c[0] > 200 && c[1] > 120 && c[1] < 190 && c[2] < 90; }
bool Light(const Rgb& c) { return std::min({c[0], c[1], c[2]}) >= 170; }
bool FlaskBlue(const Rgb& c) { return c[2] > 180 && c[0] < 120; }

const Rgb kCrosshair{242, 242, 242};
// The scene right of every panel, across the horizon (1280 x 720).
constexpr Box kScene{900, 150, 1260, 350};
// Two points on the crosshair's vertical arm, clear of any label drawn at the centre.
constexpr std::array<std::array<int, 2>, 2> kArm{{{640, 346}, {640, 374}}};

TEST(OverlaysWindow, BlurCrosshairFrameRateFadeAndTooltipsThroughRealInput) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (test::RunCommand(std::string("command -v ") + tool).code != 0)
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const fs::path out = test::FreshDir("overlays_window");
  const test::Result run = test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' bash '" +
                                            std::string(GORRIM_SOURCE_DIR) + "/tests/game/ui/overlays_window.sh' '" + GORRIM_EXE +
                                            "' '" + GORRIM_PICTURE_EXE + "' '" + out.string() + "'");
  ASSERT_EQ(run.code, 0) << run.output << ReadFile(out / "game.log");
  auto shot = [&](const char* name) {
    Image p = test::LoadPng((out / (std::string(name) + ".png")).string());
    EXPECT_EQ(p.width, 1280) << name;
    return p;
  };

  // Playing: a sharp horizon and the crosshair.
  const Image play = shot("play");
  ASSERT_EQ(play.width, 1280);
  const int sharp = SharpestEdge(play, kScene);
  ASSERT_GT(sharp, 35) << "the horizon is in view";
  for (auto [x, y] : kArm) EXPECT_LE(Distance(play.At(x, y), kCrosshair), 40) << "the crosshair";

  // The inventory open: the same view blurred and darker; no crosshair over the panels.
  const Image inventory = shot("inventory");
  ASSERT_EQ(inventory.width, 1280);
  EXPECT_LT(SharpestEdge(inventory, kScene), sharp / 3) << "the horizon goes soft";
  EXPECT_LT(inventory.MeanBrightness(kScene.x0, kScene.y0, kScene.x1 - kScene.x0, kScene.y1 - kScene.y0),
            0.75 * play.MeanBrightness(kScene.x0, kScene.y0, kScene.x1 - kScene.x0, kScene.y1 - kScene.y0));
  for (auto [x, y] : kArm) EXPECT_GT(Distance(inventory.At(x, y), kCrosshair), 80) << "no crosshair";

  // The pause menu: no crosshair over its buttons, and no blur (only the inventory and the
  // settings blur the scene).
  const Image pause = shot("pause");
  for (auto [x, y] : kArm) EXPECT_GT(Distance(pause.At(x, y), kCrosshair), 80) << "no crosshair over the menu";
  EXPECT_GT(SharpestEdge(pause, kScene), 20) << "the scene behind the pause menu stays sharp";

  // Its settings page: blurred behind, the frame-rate switch clicked ON, the links in their
  // column right of the sliders, clear of the shortcut bar at the bottom.
  const Image settings = shot("settings");
  constexpr Box kBesideLinks{940, 150, 1060, 350};  // the scene between the sliders and the links
  EXPECT_LT(SharpestEdge(settings, kBesideLinks), SharpestEdge(play, kBesideLinks) / 3);
  EXPECT_GT(Count(settings, {520, 275, 700, 325}, Light), 60) << "ON";
  for (const Box& link : {Box{1080, 212, 1260, 248}, Box{1080, 272, 1260, 308}, Box{1080, 332, 1260, 368}})
    EXPECT_GT(Count(settings, link, Light), 40) << "a link's label at " << link.y0;
  // The page only dims what lies under it: over the bar nothing is lighter than while playing.
  EXPECT_LE(Count(settings, {452, 560, 828, 640}, Light), Count(play, {452, 560, 828, 640}, Light))
      << "nothing of the settings page over the shortcut bar";

  // Resumed: the counter in the top right corner, the crosshair back; and on the next start
  // on the same saved data, the counter is on from the beginning.
  const Image resumed = shot("resumed");
  EXPECT_GT(Count(resumed, {1100, 8, 1275, 48}, Yellow), 60) << "the frame-rate counter";
  for (auto [x, y] : kArm) EXPECT_LE(Distance(resumed.At(x, y), kCrosshair), 40);
  EXPECT_EQ(Count(play, {1100, 8, 1275, 48}, Yellow), 0) << "off before the switch";
  const Image second = shot("second");
  EXPECT_GT(Count(second, {1100, 8, 1275, 48}, Yellow), 60) << "the setting persists across starts";

  // A level load: the fade covers the screen, the loading indicator in the corner.
  const Image loading = shot("loading");
  EXPECT_LT(loading.MeanBrightness(0, 0, 1000, 600), 12) << "the fade";
  EXPECT_GT(Count(loading, {1000, 610, 1260, 700}, Amber), 300) << "Loading.. and its ring";

  // The details card under the pointer over the first slot (three flasks), then the action
  // menu after a click, then Delete: the whole stack leaves the bag.
  const Image card = shot("card");
  EXPECT_GT(Count(card, {70, 205, 340, 235}, Amber), 40) << "the card's header";
  EXPECT_GT(Count(card, {70, 235, 340, 260}, Light), 40) << "the description";
  EXPECT_GT(Count(card, {31, 147, 99, 215}, FlaskBlue), 100) << "the flask's slot";
  // The card (corner 18 pixels under the pointer, y 199) is as tall as its two lines: its
  // fill under the description, none a line lower.
  const Rgb kCard{26, 24, 21};
  EXPECT_LE(Distance(card.At(200, 250), kCard), 6) << "the card under its description";
  EXPECT_GT(Distance(card.At(200, 280), kCard), 6) << "no empty card below its text";
  const Image menu = shot("menu");
  EXPECT_LE(Distance(menu.At(80, 285 + 4), Rgb{56, 54, 51}), 14) << "the Delete button";
  EXPECT_GT(Count(menu, {73, 285, 217, 319}, Light), 40) << "Delete's label";
  EXPECT_EQ(Count(menu, {70, 205, 340, 235}, Amber), 0) << "the card gave way to the menu";
  const Image deleted = shot("deleted");
  EXPECT_EQ(Count(deleted, {31, 147, 99, 215}, FlaskBlue), 0) << "the flasks are gone";
  EXPECT_GT(Distance(deleted.At(80, 289), Rgb{56, 54, 51}), 14) << "the menu closed";
}

}  // namespace
}  // namespace gorrim
