// The game as a person plays it, in a window under a virtual X display, through the
// operating system's input (xdotool): started with no arguments it opens the menu, the
// first launch's intro moves on with clicks, the chapter 1 button lights up under the
// pointer and starts the house, W and the mouse move the view; a later launch offers the
// skip button. The pictures are checked at the pixels that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/engine/app/GameRun.h"

namespace gorrim {
namespace {

namespace fs = std::filesystem;
using test::Image;
using test::ReadFile;
using Rgb = std::array<int, 3>;

// Largest difference of one channel.
int ColourDistance(const Rgb& a, const Rgb& b) {
  int d = 0;
  for (int i = 0; i < 3; ++i) d = std::max(d, std::abs(a[i] - b[i]));
  return d;
}

bool HaveCommand(const std::string& name) { return test::RunCommand("command -v " + name).code == 0; }

// The menu as mainmenu.json lays it out on a 1280 x 720 screen (y down): buttons 320 x 64
// centred on x = 640; colours of the button image, its hover state and the slides.
constexpr int kButtonLeft = 480, kButtonRight = 800, kButtonHalfHeight = 32;
constexpr int kChapter1Y = 290, kChapter2Y = 370, kTutorialY = 450, kExitY = 530;
const Rgb kButton{49, 47, 45};                               // (0.2, 0.19, 0.18) at 0.95 over the dark background
const Rgb kHovered{97, 89, 82};                              // Button::highlightedColor
const Rgb kSlides[] = {{13, 8, 8}, {26, 8, 8}, {38, 8, 8}};  // (0.05 | 0.1 | 0.15, 0.03, 0.03)

// One of the intro's slides covers the point (a slow machine may already show the second).
bool OnASlide(const Rgb& c) {
  return std::any_of(std::begin(kSlides), std::end(kSlides), [&](const Rgb& s) { return ColourDistance(c, s) <= 6; });
}

int Count(const std::string& text, const std::string& line) {
  int n = 0;
  for (size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++n;
  return n;
}

bool IsLight(const Rgb& c) { return std::min({c[0], c[1], c[2]}) >= 170; }

// Height in rows of the light text inside the button centred at `centreY`, and how many
// light pixels it has.
void LabelExtent(const Image& p, int centreY, int& rows, int& pixels) {
  int top = -1, bottom = -1;
  pixels = 0;
  for (int y = centreY - kButtonHalfHeight + 2; y < centreY + kButtonHalfHeight - 2; ++y) {
    bool any = false;
    for (int x = kButtonLeft + 2; x < kButtonRight - 2; ++x)
      if (IsLight(p.At(x, y))) any = true, ++pixels;
    if (any) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  rows = top < 0 ? 0 : bottom - top + 1;
}

// Share of a coarse grid of pixels that differ clearly between two pictures of one size.
double ChangedShare(const Image& a, const Image& b) {
  int changed = 0, all = 0;
  for (int y = 0; y < a.height; y += 6)
    for (int x = 0; x < a.width; x += 6, ++all) changed += ColourDistance(a.At(x, y), b.At(x, y)) > 12;
  return all ? static_cast<double>(changed) / all : 0.0;
}

class PlayWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    for (const char* tool : {"xvfb-run", "xdotool", "import"})
      if (!HaveCommand(tool)) {
        missing_ = tool;
        return;
      }
  }
  void SetUp() override {
    if (!missing_.empty())
      GTEST_SKIP() << missing_ << " is not installed (scripts/install-deps.sh installs xvfb, xdotool and imagemagick)";
  }
  // Plays the script (play_window.sh) in `mode` on a fresh output folder.
  test::Result Play(const std::string& name, const std::string& mode) {
    out_ = test::FreshDir(name);
    // Leak checking stays off for the windowed child under sanitizer builds (X and GL drivers).
    return test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' bash '" +
                            std::string(GORRIM_SOURCE_DIR) + "/tests/engine/app/play_window.sh' '" + GORRIM_EXE + "' '" +
                            out_.string() + "' " + mode);
  }
  Image Shot(const char* name) const { return test::LoadPng((out_ / (std::string(name) + ".png")).string()); }

  static inline std::string missing_;
  fs::path out_;
};

TEST_F(PlayWindow, FromNoArgumentsThroughTheMenuIntoTheHouseAndTheViewMoves) {
  const test::Result run = Play("first_launch", "first");
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string log = ReadFile(out_ / "game.log");
  EXPECT_NE(log.find("mainmenu was loaded"), std::string::npos) << log;
  EXPECT_NE(log.find("house was loaded"), std::string::npos) << log;
  EXPECT_EQ(Count(log, "Instantiate character"), 1) << "one player per session\n" << log;
  EXPECT_EQ(log.find("ALSA lib"), std::string::npos) << "no sound library chatter\n" << log;

  // The first launch: the first slide covers the menu, its caption readable.
  Image intro = Shot("intro");
  ASSERT_EQ(intro.width, 1280);
  ASSERT_EQ(intro.height, 720);
  EXPECT_TRUE(OnASlide(intro.At(500, kChapter1Y))) << "the intro covers the menu";
  int rows = 0, light = 0;
  for (int y = 590; y < 630; ++y)
    for (int x = 400; x < 880; ++x) light += IsLight(intro.At(x, y));
  EXPECT_GT(light, 300) << "the slide's caption";

  // Three clicks later: the menu, each button's image and its light label at least 18 px high.
  Image menu = Shot("menu");
  ASSERT_EQ(menu.width, 1280);
  for (int y : {kChapter1Y, kTutorialY, kExitY}) {
    SCOPED_TRACE("button at y " + std::to_string(y));
    EXPECT_LE(ColourDistance(menu.At(kButtonLeft + 12, y), kButton), 8);
    EXPECT_LE(ColourDistance(menu.At(kButtonRight - 12, y - 20), kButton), 8);
    LabelExtent(menu, y, rows, light);
    EXPECT_GE(rows, 18) << "label height in pixels";
    EXPECT_GT(light, 150) << "label pixels";
  }
  EXPECT_GT(ColourDistance(menu.At(kButtonLeft + 12, kChapter2Y), kButton), 8) << "chapter 2 is locked on a first launch";

  // The pointer over chapter 1 lights it up; the others stay as they were.
  Image hover = Shot("hover");
  EXPECT_LE(ColourDistance(hover.At(kButtonLeft + 12, kChapter1Y), kHovered), 8);
  EXPECT_LE(ColourDistance(hover.At(kButtonLeft + 12, kTutorialY), kButton), 8);

  // The click started chapter 1; holding W and moving the mouse changed the view.
  Image start = Shot("house_start"), moved = Shot("house_moved");
  ASSERT_EQ(start.width, 1280);
  ASSERT_EQ(moved.width, 1280);
  EXPECT_GT(ChangedShare(menu, start), 0.3) << "the house, not the menu";
  EXPECT_GT(ChangedShare(start, moved), 0.3) << "the view moved with W and the mouse";
}

TEST_F(PlayWindow, ALaterLaunchOffersTheSkipButtonAndItOpensTheMenuAtOnce) {
  const test::Result run = Play("later_launch", "second");
  ASSERT_EQ(run.code, 0) << run.output;
  const std::string log = ReadFile(out_ / "second.log");
  EXPECT_EQ(log.find("первый запуск"), std::string::npos) << "not a first launch\n" << log;
  Image intro = Shot("second_intro");
  ASSERT_EQ(intro.width, 1280);
  EXPECT_TRUE(OnASlide(intro.At(500, kChapter1Y))) << "the intro plays again";
  EXPECT_LE(ColourDistance(intro.At(1045, 660), kButton), 8) << "the skip button, bottom right";
  Image menu = Shot("second_menu");
  ASSERT_EQ(menu.width, 1280);
  EXPECT_LE(ColourDistance(menu.At(kButtonLeft + 12, kChapter1Y), kButton), 8) << "skipped: the menu at once";
  EXPECT_GT(ColourDistance(menu.At(1045, 660), kButton), 8) << "the skip button is gone";
}

}  // namespace
}  // namespace gorrim
