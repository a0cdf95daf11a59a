// The training cart as a player meets it, in a window under a virtual X display, through the
// operating system's input (cart_window.sh, xdotool): the seat's caption behind the cart, F to
// get in, W to drive toward the range's targets, F to get out beside the cart and S to walk back
// on foot while the cart stays; and its tyres' spokes turning while it rolls, seen from beside a
// wheel. The pictures are checked where it matters; where the player
// went comes from the positions its saved record logs every 5 seconds (the first save after
// each step).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/app/GameRun.h"
#include "tests/support/Pixels.h"

namespace gorrim {
namespace {

namespace fs = std::filesystem;
using test::Box;
using test::Count;
using test::Image;
using test::Rgb;

// The seat's green back (material cart_seat, #3F8F4A, shaded).
bool SeatGreen(const Rgb& c) { return c[1] > 90 && c[1] > c[0] + 30 && c[1] > c[2] + 20; }
// The range's targets (target_red).
bool TargetRed(const Rgb& c) { return c[0] > 100 && c[0] > 2 * c[1] && c[0] > 2 * c[2]; }
bool CaptionWhite(const Rgb& c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; }

// Above the shortcut bar, around the crosshair (1280 x 720).
constexpr Box kAhead{440, 200, 840, 520};
constexpr Box kCaption{600, 290, 900, 340};  // the caption's corner sits on the seat's top, right of the crosshair
constexpr Box kRightHalf{640, 0, 1280, 550};
// Below the targets' feet seen from the seat, above the shortcut bar: where the range line shows.
constexpr Box kRangeLine{0, 490, 1280, 556};

struct Pos {
  float x, y, z;
};

std::vector<Pos> SavedPositions(const fs::path& log) {
  std::ifstream in(log);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  const std::regex line(R"(Saved the player record \S+ at ([-+0-9.eE]+),([-+0-9.eE]+),([-+0-9.eE]+))");
  std::vector<Pos> out;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), line); it != std::sregex_iterator(); ++it)
    out.push_back({std::stof((*it)[1]), std::stof((*it)[2]), std::stof((*it)[3])});
  return out;
}

TEST(CartWindow, GetInDriveToTheRangeGetOutAndWalkAwayThroughRealInput) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (test::RunCommand(std::string("command -v ") + tool).code != 0)
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const fs::path out = test::FreshDir("cart_window");
  const test::Result run = test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' bash '" +
                                            std::string(GORRIM_SOURCE_DIR) + "/tests/game/vehicles/cart_window.sh' '" +
                                            GORRIM_EXE + "' '" + out.string() + "'");
  ASSERT_EQ(run.code, 0) << run.output;

  auto shot = [&](const char* name) {
    Image img = test::LoadPng((out / (std::string(name) + ".png")).string());
    EXPECT_EQ(img.width, 1280) << name;
    return img;
  };
  const Image start = shot("start"), seated = shot("seated"), driven = shot("driven"), walked = shot("walked");
  if (::testing::Test::HasFailure()) return;
  EXPECT_GT(Count(start, kAhead, SeatGreen), 20000) << "the seat's back ahead";
  EXPECT_GT(Count(start, kCaption, CaptionWhite), 40) << "its caption";
  EXPECT_LT(Count(seated, kAhead, SeatGreen), 100) << "seated, the seat's back is behind the player";
  EXPECT_EQ(Count(seated, kCaption, CaptionWhite), 0) << "no caption for a taken seat";
  EXPECT_GT(Count(seated, kRangeLine, TargetRed), 2000) << "seated, the range's red line lies ahead";
  EXPECT_LT(Count(driven, kRangeLine, TargetRed), 200) << "driven over it: the line is behind";
  EXPECT_GT(Count(walked, kRightHalf, SeatGreen), 300) << "the cart stayed where it stopped, ahead on the right";

  // Seated, driven, got out, walked back.
  const std::vector<Pos> p = SavedPositions(out / "positions.txt");
  ASSERT_EQ(p.size(), 4u) << run.output;
  const Pos& seat = p[0];
  const Pos& drove = p[1];
  const Pos& stepped = p[2];
  const Pos& walkedTo = p[3];
  EXPECT_NEAR(seat.z, -12.9f, 0.3f) << "in the seat, still at the start";
  EXPECT_GT(seat.y, 1.0f) << "sitting above the ground";
  EXPECT_GT(drove.z - seat.z, 4.0f) << "W drove the cart (and its driver) toward the targets";
  EXPECT_GT(drove.y, 1.0f) << "still seated";
  EXPECT_NEAR(stepped.y, 0.908f, 0.05f) << "out: standing on the ground";
  EXPECT_GT(std::abs(stepped.x - drove.x), 0.8f) << "beside the cart";
  EXPECT_LT(walkedTo.z, stepped.z - 1.5f) << "S walks the player back on foot";
  fs::remove_all(out);
}

// The front left wheel seen from beside it while the player drives (cart_wheel_window.sh, the
// cart picture run's camera riding on the cart): the tyre's pale spoke turns while the cart
// rolls and stands still with it, so a player sees the wheels roll.
int Differing(const Image& a, const Image& b, const Box& box) {
  int n = 0;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      const auto p = a.At(x, y), q = b.At(x, y);
      n += std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])}) > 24;
    }
  return n;
}
// The spoke's pale paint (material cart_hub, #EFE6C4).
// In the shade of the cart it is a mid grey; the tyre around it is near black, the crosshair white.
bool SpokePale(const Rgb& c) { return c[0] > 50 && c[0] < 170 && std::abs(c[0] - c[1]) < 20 && c[0] >= c[2]; }

TEST(CartWindow, TheTyresSpokeTurnsWhileTheCartRollsAndRestsWithIt) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (test::RunCommand(std::string("command -v ") + tool).code != 0)
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const fs::path out = test::FreshDir("cart_wheel_window");
  const test::Result run = test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' bash '" +
                                            std::string(GORRIM_SOURCE_DIR) + "/tests/game/vehicles/cart_wheel_window.sh' '" +
                                            GORRIM_CART_PICTURE_EXE + "' '" + out.string() + "'");
  ASSERT_EQ(run.code, 0) << run.output;
  auto shot = [&](const std::string& name) {
    Image img = test::LoadPng((out / (name + ".png")).string());
    EXPECT_EQ(img.width, 1280) << name;
    return img;
  };
  const Image rest1 = shot("rest-1"), rest2 = shot("rest-2"), stop1 = shot("stop-1"), stop2 = shot("stop-2");
  std::vector<Image> drive;
  for (int i = 1; i <= 4; ++i) drive.push_back(shot("drive-" + std::to_string(i)));
  if (::testing::Test::HasFailure()) return;
  // The camera looks at the hub: the tyre's outer face fills the middle of the picture (its
  // radius about 120 pixels) and this box of 25,600 pixels lies within it. A still tyre
  // changes a few dozen pixels between two pictures (the light on the cart's edges); a turning
  // spoke thousands. The spoke looks the same after half a turn, so of the pictures taken
  // while driving, the two neighbours that differ most tell.
  constexpr Box kTyre{560, 280, 720, 440};
  EXPECT_GT(Count(rest1, kTyre, SpokePale), 1500) << "the spoke across the tyre";
  EXPECT_LT(Differing(rest1, rest2, kTyre), 300) << "seated, the cart standing: the tyre does not turn";
  int turned = 0;
  for (size_t i = 1; i < drive.size(); ++i) turned = std::max(turned, Differing(drive[i - 1], drive[i], kTyre));
  EXPECT_GT(turned, 2000) << "driven: the spoke turns from one picture to the next";
  EXPECT_GT(Count(drive.back(), kTyre, SpokePale), 1500) << "and is still drawn while turning";
  EXPECT_LT(Differing(stop1, stop2, kTyre), 300) << "stopped again: the tyre rests";
  fs::remove_all(out);
}

}  // namespace
}  // namespace gorrim
