// What the player sees of a saved game, in a real window under a virtual X display: a first
// (headless) run takes the crate from the sandbox's shelf; a second run in a window on the
// same data folder opens the inventory with E, and its grid shows the crate. The same second
// run on a fresh folder shows an empty grid.
#include <gtest/gtest.h>

#include "tests/engine/app/GameRun.h"

namespace gorrim {
namespace {

const std::string kScripts = std::string(GORRIM_SOURCE_DIR) + "/tests/game/save/";

class SavePicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!test::HaveXvfb()) return;
    dir_ = test::FreshDir("save_picture");
    const test::fs::path& dir = dir_;
    const test::fs::path saved = dir / "saved", fresh = dir / "fresh";
    test::fs::create_directories(saved);
    test::fs::create_directories(fresh);
    first_ = test::RunCommand(
        test::GameCommand(saved, "--headless --play sandbox --seed 3 --seconds 5 --input '" + kScripts + "take_the_crate.json'"));
    const std::string second =
        "--play sandbox --seed 3 --frames 90 --input '" + kScripts + "open_the_inventory.json' --screenshot ";
    restoredRun_ = test::RunCommand(test::WindowedGameCommand(saved, second + "'" + (dir / "restored.png").string() + "'"));
    freshRun_ = test::RunCommand(test::WindowedGameCommand(fresh, second + "'" + (dir / "fresh.png").string() + "'"));
    restored_ = test::LoadPng((dir / "restored.png").string());
    fresh_ = test::LoadPng((dir / "fresh.png").string());
    ran_ = true;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    if (!dir_.empty()) test::fs::remove_all(dir_, ec);
  }
  void SetUp() override {
    if (!ran_) GTEST_SKIP() << "xvfb-run is not installed";
    ASSERT_EQ(first_.code, 0) << first_.output;
    ASSERT_EQ(restoredRun_.code, 0) << restoredRun_.output;
    ASSERT_EQ(freshRun_.code, 0) << freshRun_.output;
    ASSERT_EQ(restored_.width, 1280) << restoredRun_.output;
    ASSERT_EQ(fresh_.width, 1280) << freshRun_.output;
  }
  // Pixels of the rectangle brighter than `level` in every channel (text).
  static int Bright(const test::Image& img, int x0, int y0, int w, int h, int level = 190) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const auto c = img.At(x, y);
        if (c[0] > level && c[1] > level && c[2] > level) ++n;
      }
    return n;
  }
  // Pixels of the count's green ("x 1").
  static int Green(const test::Image& img, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        const auto c = img.At(x, y);
        if (c[1] > 150 && c[0] < 120 && c[2] < 120) ++n;
      }
    return n;
  }
  static inline test::fs::path dir_;
  static inline bool ran_ = false;
  static inline test::Result first_, restoredRun_, freshRun_;
  static inline test::Image restored_, fresh_;
};

// The grid's slots: 68 x 68 with the first one's corner at (31, 147), the next at x 102, the
// item's name along a slot's bottom edge.
TEST_F(SavePicture, TheInventoryOfTheNextRunListsTheCrateTakenInTheFirst) {
  EXPECT_GT(Bright(restored_, 31, 147 + 46, 68, 20), 15) << "the name 'Crate' on the first slot";
  EXPECT_LT(Bright(restored_, 102, 147, 68, 68), 5) << "no second slot";
}

TEST_F(SavePicture, AFreshFolderStartsWithAnEmptyInventory) {
  EXPECT_LT(Bright(fresh_, 31, 147, 68, 68), 5) << "no slot in the grid";
  // The window itself is open in both runs: its panel (x 20..400) shows its title.
  for (const test::Image* shot : {&fresh_, &restored_}) EXPECT_GT(Bright(*shot, 150, 105, 120, 30), 40) << "the panel's title";
}

}  // namespace
}  // namespace gorrim
