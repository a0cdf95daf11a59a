// A storage box as a player meets it, in a window under a virtual X display, through the
// operating system's input (storage_window.sh, xdotool): its caption invites the use key
// exactly where the key opens it, the box opens beside the bag with its empty slots drawn as
// slots on panels the box does not show through, clear of the shortcut bar and of the box's
// caption, and real mouse drags move the flasks from the bag onto an empty slot of the box and
// back onto an empty slot of the bag. The pictures are checked at the places that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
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
using test::ReadFile;
using test::Rgb;

bool FlaskBlue(const Rgb& c) { return c[2] > 180 && c[0] < 120; }
bool White(const Rgb& c) { return std::min({c[0], c[1], c[2]}) > 225; }
bool KeyGold(const Rgb& c) { return c[0] > 200 && c[1] > 150 && c[2] < 90; }
// The frame of an empty slot: a flat blue-grey.
bool SlotFrame(const Rgb& c) { return std::abs(c[0] - 75) < 12 && std::abs(c[1] - 80) < 12 && std::abs(c[2] - 98) < 12; }
// The panels' own dark ground, with nothing of the world behind mixed in.
bool PanelGround(const Rgb& c) { return std::abs(c[0] - 18) < 5 && std::abs(c[1] - 19) < 5 && std::abs(c[2] - 23) < 5; }
// The shortcut bar's own ground (hud/shortcut_bar, 0.05, 0.05, 0.06), nothing behind mixed in.
bool BarGround(const Rgb& c) { return std::abs(c[0] - 13) < 4 && std::abs(c[1] - 13) < 4 && std::abs(c[2] - 15) < 4; }
int Area(const Box& b) { return (b.x1 - b.x0) * (b.y1 - b.y0); }

// The shortcut bar at 1280 x 720: x 452..828, y 560..640, slot n (1..5) 68 x 68 at
// (458 + 74 (n - 1), 566). The strips of its ground: above and below the slots, at both
// ends and between the slots.
std::vector<Box> ShortcutBarGround() {
  std::vector<Box> ground{{452, 560, 828, 566}, {452, 634, 828, 640}, {452, 566, 458, 634}, {822, 566, 828, 634}};
  for (int n = 1; n < 5; ++n) ground.push_back({458 + 74 * (n - 1) + 68, 566, 458 + 74 * n, 634});
  return ground;
}
Box ShortcutSlot(int n) { return {458 + 74 * (n - 1), 566, 458 + 74 * (n - 1) + 68, 634}; }

// Slots of the trade panel on a 1280 x 720 screen: the bag's grid starts at x 361, the box's
// at x 761, both at y 67 (the shortcut bar's top is at y 560); a slot is 68 pixels with 3
// between. On a smaller screen everything shrinks by `scale`; the box keeps a pixel clear of
// the slot's scaled, rounded edges.
Box Slot(int left, int i, float scale) {
  const float x = left + 71.0f * (i % 5), y = 67 + 71.0f * (i / 5);
  if (scale == 1.0f) return {int(x), int(y), int(x) + 68, int(y) + 68};
  return {int(x * scale) + 1, int(y * scale) + 1, int((x + 68) * scale) - 1, int((y + 68) * scale) - 1};
}
Box BagSlot(int i, float scale = 1) { return Slot(361, i, scale); }
Box BoxSlot(int i, float scale = 1) { return Slot(761, i, scale); }

// The storage script's run (mode "" or "phone") in a virtual display of `screen`.
fs::path RunStorageWindow(const char* dir, const char* screen, const char* mode) {
  const fs::path out = test::FreshDir(dir);
  const test::Result run =
      test::RunCommand("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 " + std::string(screen) + "x24' bash '" +
                       std::string(GORRIM_SOURCE_DIR) + "/tests/game/ui/storage_window.sh' '" + GORRIM_PICTURE_EXE + "' '" +
                       out.string() + "' " + mode);
  EXPECT_EQ(run.code, 0) << run.output << ReadFile(out / "game.log");
  return run.code == 0 ? out : fs::path();
}

bool WindowToolsMissing() {
  for (const char* tool : {"xvfb-run", "xdotool", "import"})
    if (test::RunCommand(std::string("command -v ") + tool).code != 0) return true;
  return false;
}

TEST(StorageWindow, TheFlasksMoveIntoAnEmptySlotOfTheBoxAndBackThroughRealDrags) {
  if (WindowToolsMissing()) GTEST_SKIP() << "xvfb-run, xdotool or import is not installed (scripts/install-deps.sh)";
  const fs::path out = RunStorageWindow("storage_window", "1280x720", "");
  ASSERT_FALSE(out.empty());
  auto shot = [&](const char* name) {
    Image p = test::LoadPng((out / (std::string(name) + ".png")).string());
    EXPECT_EQ(p.width, 1280) << name;
    return p;
  };
  const int slotArea = 68 * 68;
  // The caption's white letters, up and to the right of the crosshair (whose arms end 16
  // pixels from the centre) where the box's top projects.
  constexpr Box kCaption{660, 60, 1000, 340};

  // Within reach: the caption; out of it (the look ray still finds the box): none, and the
  // use key opens nothing.
  const Image near = shot("near");
  ASSERT_EQ(near.width, 1280);
  EXPECT_GT(Count(near, kCaption, White), 80) << "Storage box";
  // The shortcut bar over the lit floor: opaque like the panels, its ground its own colour
  // all over, and the flasks on its first slot.
  for (const Box& ground : ShortcutBarGround())
    EXPECT_EQ(Count(near, ground, BarGround), Area(ground)) << "the bar's ground at " << ground.x0 << ", " << ground.y0;
  EXPECT_GT(Count(near, ShortcutSlot(1), FlaskBlue), 300) << "the flasks on shortcut 1";
  const Image far = shot("far"), farF = shot("far-f");
  EXPECT_EQ(Count(far, kCaption, White), 0) << "no caption beyond the box's reach";
  EXPECT_EQ(Count(farF, BoxSlot(0), SlotFrame), 0) << "and no box panel after F";

  // Open: the flasks and the key in the bag, every slot of the box an empty frame.
  const Image open = shot("open");
  ASSERT_EQ(open.width, 1280);
  EXPECT_GT(Count(open, BagSlot(0), FlaskBlue), 300) << "the flasks in the bag";
  EXPECT_GT(Count(open, BagSlot(1), KeyGold), 100) << "the key beside them";
  for (int i : {0, 3, 19}) EXPECT_GT(Count(open, BoxSlot(i), SlotFrame), slotArea * 8 / 10) << "the box's empty slot " << i;
  // Every empty slot whole: the bag's sixth row too, above the shortcut bar.
  for (int i : {2, 25, 29}) EXPECT_GT(Count(open, BagSlot(i), SlotFrame), slotArea * 97 / 100) << "the bag's empty slot " << i;
  for (int i : {16, 19}) EXPECT_GT(Count(open, BoxSlot(i), SlotFrame), slotArea * 97 / 100) << "the box's empty slot " << i;
  // The box stands behind both panels; below the bag's grid only the panel's ground shows,
  // and the box's panel ends under its last row.
  for (const Box& ground : {Box{355, 500, 725, 535}, Box{755, 351, 1125, 357}})
    EXPECT_EQ(Count(open, ground, PanelGround), Area(ground)) << "the panel's ground at x " << ground.x0;
  EXPECT_EQ(Count(open, Box{755, 362, 1125, 535}, PanelGround), 0) << "nothing of the box's panel under it";
  // The box is still looked at, but its caption stays off the open panels.
  EXPECT_EQ(Count(open, kCaption, White), 0) << "no caption while the panel is open";

  // Dropped onto the box's fourth slot: the flasks take the box's first place, and the key
  // moves up in the bag.
  const Image toBox = shot("tobox");
  EXPECT_GT(Count(toBox, BoxSlot(0), FlaskBlue), 300) << "the flasks in the box";
  EXPECT_EQ(Count(toBox, BoxSlot(3), FlaskBlue), 0);
  EXPECT_GT(Count(toBox, BagSlot(0), KeyGold), 100) << "the key first in the bag";
  EXPECT_EQ(Count(toBox, BagSlot(1), FlaskBlue) + Count(toBox, BagSlot(1), KeyGold), 0) << "a free place after it";
  EXPECT_EQ(Count(toBox, ShortcutSlot(1), FlaskBlue), 0) << "shortcut 1 is empty while the flasks are in the box";

  // And back onto the bag's fifth slot: after the key, the box empty again.
  const Image toBag = shot("tobag");
  EXPECT_GT(Count(toBag, BagSlot(1), FlaskBlue), 300) << "the flasks back in the bag";
  EXPECT_GT(Count(toBag, BagSlot(0), KeyGold), 100);
  EXPECT_EQ(Count(toBag, BoxSlot(0), FlaskBlue), 0) << "the box is empty";
  EXPECT_GT(Count(toBag, BoxSlot(0), SlotFrame), slotArea * 8 / 10);
  EXPECT_GT(Count(toBag, ShortcutSlot(1), FlaskBlue), 300) << "back on shortcut 1";
}

// A phone player at 800 x 450: the Use button opens the box, and the same drags, at 0.625 of
// the places, move the flasks into the box's fourth slot and back into the bag's fifth. The
// two panels keep clear of the touch controls, so the stick, Use, Jump and Bag stay whole to
// walk away, close the box or switch to the bag.
TEST(StorageWindow, OnAPhoneScreenTheUseButtonOpensTheBoxAndDragsTradeWithIt) {
  if (WindowToolsMissing()) GTEST_SKIP() << "xvfb-run, xdotool or import is not installed (scripts/install-deps.sh)";
  const fs::path out = RunStorageWindow("storage_window_phone", "800x450", "phone");
  ASSERT_FALSE(out.empty());
  constexpr float s = 0.625f;
  auto shot = [&](const char* name) {
    Image p = test::LoadPng((out / (std::string(name) + ".png")).string());
    EXPECT_EQ(p.width, 800) << name;
    return p;
  };
  const int slotArea = 40 * 40;  // a slot box of 42.5 pixels, less its edges
  const Image open = shot("open"), toBox = shot("tobox"), toBag = shot("tobag");
  ASSERT_EQ(toBag.width, 800);
  EXPECT_GT(Count(open, BagSlot(0, s), FlaskBlue), 100) << "the flasks in the bag";
  EXPECT_GT(Count(open, BagSlot(1, s), KeyGold), 40) << "the key beside them";
  for (int i : {0, 3, 19}) EXPECT_GT(Count(open, BoxSlot(i, s), SlotFrame), slotArea * 7 / 10) << "the box's empty slot " << i;

  EXPECT_GT(Count(toBox, BoxSlot(0, s), FlaskBlue), 100) << "the flasks in the box";
  EXPECT_GT(Count(toBox, BagSlot(0, s), KeyGold), 40) << "the key first in the bag";
  EXPECT_EQ(Count(toBox, BagSlot(1, s), FlaskBlue), 0);

  EXPECT_GT(Count(toBag, BagSlot(1, s), FlaskBlue), 100) << "the flasks back in the bag";
  EXPECT_EQ(Count(toBag, BoxSlot(0, s), FlaskBlue), 0) << "the box is empty";

  // The open box leaves every touch control whole: each looks exactly as before the box
  // opened. And Use, tapped again, closes it.
  const Image near = shot("near"), closed = shot("closed");
  ASSERT_EQ(closed.width, 800);
  struct Control {
    const char* what;
    Box at;  // at 1280 x 720
  };
  for (const Control& c : {Control{"Bag", {1150, 40, 1240, 130}}, Control{"Aim", {1020, 460, 1120, 560}},
                           Control{"Fire", {1140, 460, 1240, 560}}, Control{"Use", {1020, 580, 1120, 680}},
                           Control{"Jump", {1140, 580, 1240, 680}}, Control{"the stick", {154, 415, 294, 555}}}) {
    const Box b{int(c.at.x0 * s), int(c.at.y0 * s), int(c.at.x1 * s), int(c.at.y1 * s)};
    int same = 0;
    for (int y = b.y0; y < b.y1; ++y)
      for (int x = b.x0; x < b.x1; ++x) {
        const Rgb a = near.At(x, y), o = open.At(x, y);
        same += std::abs(a[0] - o[0]) < 8 && std::abs(a[1] - o[1]) < 8 && std::abs(a[2] - o[2]) < 8;
      }
    EXPECT_GT(same, Area(b) * 98 / 100) << c.what << " under the open box";
  }
  EXPECT_EQ(Count(closed, BoxSlot(0, s), SlotFrame), 0) << "Use closed the box";
  EXPECT_EQ(Count(closed, BagSlot(2, s), SlotFrame), 0);
}

}  // namespace
}  // namespace gorrim
