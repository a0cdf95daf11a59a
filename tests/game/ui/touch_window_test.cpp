// The touch controls as a phone player meets them on a small screen (800 x 450, the UI at
// 0.625 of its 1280 x 720 layout), in a window under a virtual X display, through the
// operating system's input (touch_window.sh: the mouse stands in for the finger, as --touch
// does on a desktop): the stick is drawn where it is pressed and walks the player forward,
// and the Bag button opens the inventory panel inside the screen and closes it again.
#include <gtest/gtest.h>

#include <algorithm>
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

// The stick's knob: near white (the crosshair's white arms stay out of the boxes below).
bool Knob(const Rgb& c) { return std::min({c[0], c[1], c[2]}) > 200; }
bool Sky(const Rgb& c) { return c[2] > 100 && c[2] > c[0] + 40; }
// The inventory panel's dark background and the frame of an empty slot.
bool PanelDark(const Rgb& c) { return std::max({c[0], c[1], c[2]}) < 45; }
bool SlotFrame(const Rgb& c) { return std::abs(c[0] - 75) < 12 && std::abs(c[1] - 80) < 12 && std::abs(c[2] - 98) < 12; }

TEST(TouchWindow, TheStickWalksThePlayerAndTheBagButtonOpensTheInventoryOnAPhoneScreen) {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (test::RunCommand(std::string("command -v ") + tool).code != 0)
      GTEST_SKIP() << tool << " is not installed (scripts/install-deps.sh installs it)";
  const fs::path out = test::FreshDir("touch_window");
  const test::Result run = test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1024x600x24' bash '" +
                                            std::string(GORRIM_SOURCE_DIR) + "/tests/game/ui/touch_window.sh' '" + GORRIM_EXE +
                                            "' '" + out.string() + "'");
  ASSERT_EQ(run.code, 0) << run.output << ReadFile(out / "game.log");
  auto shot = [&](const char* name) {
    Image p = test::LoadPng((out / (std::string(name) + ".png")).string());
    EXPECT_EQ(p.width, 800) << name;
    EXPECT_EQ(p.height, 450) << name;
    return p;
  };
  const Image start = shot("start"), held = shot("held"), walked = shot("walked");
  const Image bag = shot("bag"), closed = shot("closed");
  ASSERT_EQ(walked.width, 800);
  ASSERT_EQ(closed.width, 800);

  // The stick rests at the centre of its area (the left 35 %, below the top 35 %): (140, 303).
  // Pressed at (80, 250) and pushed 60 pixels up, its base moves to the press and its knob
  // stops at full deflection, 70 x 0.625 = 44 pixels above it.
  constexpr Box kRestKnob{128, 291, 152, 315};
  constexpr Box kPushedKnob{68, 194, 92, 218};
  const int knobArea = 20 * 20;
  EXPECT_GT(Count(start, kRestKnob, Knob), knobArea * 8 / 10) << "the knob at rest";
  EXPECT_EQ(Count(start, kPushedKnob, Knob), 0);
  EXPECT_GT(Count(held, kPushedKnob, Knob), knobArea * 8 / 10) << "the knob where the finger pushed it";
  EXPECT_EQ(Count(held, kRestKnob, Knob), 0) << "not left at its rest place";
  EXPECT_GT(Count(walked, kRestKnob, Knob), knobArea * 8 / 10) << "back at rest once let go";

  // Walking forward: the sky between the crosshair and the wall's top at the start gives way
  // to the wall as the player comes up to it.
  constexpr Box kAboveWall{300, 140, 700, 185};
  const int stripArea = 400 * 45;
  EXPECT_GT(Count(start, kAboveWall, Sky), stripArea * 9 / 10) << "sky above the wall at the start";
  EXPECT_LT(Count(walked, kAboveWall, Sky), stripArea / 10) << "the player walked up to the wall";

  // The Bag button (top right) opens the inventory: its dark panel with the 5 x 6 slot grid
  // lies inside the screen at the left edge (x 11 to 250, y 63 to 387), clear of the vitals
  // rows below it; a second tap closes it.
  constexpr Box kPanel{11, 63, 250, 387};
  constexpr Box kPanelTitle{14, 66, 247, 76};
  const int slotArea = 36 * 36;
  EXPECT_GT(Count(bag, kPanelTitle, PanelDark), 233 * 10 * 8 / 10) << "the panel's top";
  EXPECT_GT(Count(bag, kPanel, SlotFrame), 30 * slotArea * 7 / 10) << "thirty empty slots";
  EXPECT_EQ(Count(bag, Box{11, 392, 250, 402}, PanelDark), 0) << "the panel ends above the vitals rows";
  EXPECT_EQ(Count(closed, kPanel, SlotFrame), 0) << "closed by the second tap";
}

}  // namespace
}  // namespace gorrim
