// What a player sees, in a 1280 x 720 window under a virtual X display: the house at the
// start of chapter 1 with the crosshair, the vitals rows and no near-black corners; the
// sandbox with the on-screen touch controls under --touch and without them otherwise.
#include <gtest/gtest.h>

#include <string>

#include "tests/engine/app/GameRun.h"

namespace gorrim {
namespace {

using namespace test;

bool Near(std::array<int, 3> c, std::array<int, 3> want, int tolerance) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(c[i] - want[i]) > tolerance) return false;
  return true;
}

std::string Show(std::array<int, 3> c) {
  return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// Pixels of the rectangle whose three channels are all at least `level` (light text).
int LightPixels(const Image& img, int x0, int y0, int w, int h, int level) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      auto c = img.At(x, y);
      n += c[0] >= level && c[1] >= level && c[2] >= level;
    }
  return n;
}

class HouseStart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveXvfb()) return;
    fs::path dir = FreshDir("house_start");
    const std::string shot = (dir / "house.png").string();
    run_ = RunCommand(WindowedGameCommand(dir / "data", "--play house --frames 60 --screenshot '" + shot + "'"));
    img_ = LoadPng(shot);
  }
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_EQ(run_.code, 0) << run_.output;
    ASSERT_NE(run_.output.find("house was loaded"), std::string::npos) << run_.output;
    ASSERT_EQ(img_.width, 1280);
    ASSERT_EQ(img_.height, 720);
  }
  static inline Result run_;
  static inline Image img_;
};

TEST_F(HouseStart, TheCrosshairMarksTheCentre) {
  // The content's crosshair is a 31 px off-white cross (#F2F2F2, the HUD's text colour), 3 px
  // thick, centred on (640, 360): light and neutral, not a placeholder colour.
  const std::array<int, 3> mark{242, 242, 242};
  for (auto [x, y] : {std::pair{640, 360}, {640, 350}, {630, 360}, {640, 374}, {654, 360}})
    EXPECT_TRUE(Near(img_.At(x, y), mark, 8)) << x << ", " << y << ": " << Show(img_.At(x, y));
  EXPECT_FALSE(Near(img_.At(650, 350), mark, 60)) << "between the arms is the house: " << Show(img_.At(650, 350));
}

TEST_F(HouseStart, TheHealthRowShowsItsIconFullBarAndValue) {
  // Row 0 at the bottom left: icon (40, H - 65, 50, 50), bar (100, H - 55, 100, 30) filled
  // for 100 of 100 hit points, the label "100 %" over the bar from x 110.
  const std::array<int, 3> red{208, 48, 48};
  EXPECT_TRUE(Near(img_.At(65, 680), red, 10)) << Show(img_.At(65, 680));
  EXPECT_TRUE(Near(img_.At(195, 670), red, 10)) << Show(img_.At(195, 670));
  EXPECT_TRUE(Near(img_.At(102, 690), red, 10)) << Show(img_.At(102, 690));
  EXPECT_GT(LightPixels(img_, 110, 665, 60, 30, 200), 40) << "the value's text";
  // The food and water rows follow at 180 px steps.
  EXPECT_FALSE(Near(img_.At(245, 680), img_.At(245, 560), 30)) << "the food icon stands out";
}

TEST_F(HouseStart, NoCornerIsNearBlack) {
  for (auto [x, y] : {std::pair{0, 0}, {1120, 0}, {0, 480}, {1120, 480}}) {
    const double mean = img_.MeanBrightness(x, y, 160, 120);
    EXPECT_GT(mean, 30.0) << "corner at " << x << ", " << y;
  }
  EXPECT_GT(img_.MeanBrightness(0, 0, 1280, 720), 50.0);
}

double Brightness(std::array<int, 3> c) { return (c[0] + c[1] + c[2]) / 3.0; }

// The same sandbox session twice (same seed, same spawn point): with --touch and without.
class SandboxTouch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!HaveXvfb()) return;
    fs::path dir = FreshDir("sandbox_touch");
    for (int touch = 0; touch < 2; ++touch) {
      const std::string shot = (dir / (touch ? "touch.png" : "desk.png")).string();
      runs_[touch] = RunCommand(WindowedGameCommand(
          dir / (touch ? "data_touch" : "data_desk"),
          std::string("--play sandbox --frames 90 ") + (touch ? "--touch " : "") + "--screenshot '" + shot + "'"));
      shots_[touch] = LoadPng(shot);
    }
  }
  void SetUp() override {
    if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    for (int i = 0; i < 2; ++i) {
      ASSERT_EQ(runs_[i].code, 0) << runs_[i].output;
      ASSERT_EQ(shots_[i].width, 1280);
      ASSERT_EQ(shots_[i].height, 720);
    }
  }
  const Image& desk() const { return shots_[0]; }
  const Image& touch() const { return shots_[1]; }
  static inline Result runs_[2];
  static inline Image shots_[2];
};

TEST_F(SandboxTouch, TheStickAndButtonsShowOnlyUnderTouch) {
  // The stick rests at the centre of its area (x 0..448, y 252..720): a light knob.
  EXPECT_GT(Brightness(touch().At(224, 486)), Brightness(desk().At(224, 486)) + 60) << Show(touch().At(224, 486));
  EXPECT_LT(std::abs(Brightness(touch().At(224, 300)) - Brightness(desk().At(224, 300))), 30)
      << "outside the stick's base only the faint area";
  // The buttons at the lower right, 100 px circles: Jump centred on (1190, 630), Use on
  // (1070, 630), Fire on (1190, 510); the inventory's "Bag" at the upper right (1195, 85).
  for (auto [x, y] : {std::pair{1190, 630}, {1070, 630}, {1190, 510}, {1195, 85}}) {
    EXPECT_GT(Brightness(touch().At(x + 30, y + 30)), Brightness(desk().At(x + 30, y + 30)) + 25) << x << ", " << y;
    EXPECT_GT(LightPixels(touch(), x - 30, y - 12, 60, 24, 235), 15) << "the label of the button at " << x << ", " << y;
    EXPECT_EQ(LightPixels(desk(), x - 30, y - 12, 60, 24, 235), 0) << "no button at " << x << ", " << y;
  }
  // The player's HUD draws in both: the crosshair at the centre.
  for (const Image* img : {&desk(), &touch()}) EXPECT_TRUE(Near(img->At(640, 360), {242, 242, 242}, 8));
}

}  // namespace
}  // namespace gorrim
