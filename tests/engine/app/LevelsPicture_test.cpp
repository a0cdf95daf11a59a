// The kit's levels in a 1280 x 720 window under a virtual X display, started with --play:
// the yard shows its gold treasure boxes and the wooden storage box by the spawn, the range
// its red targets and the cart's dark tyres.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/engine/app/GameRun.h"

namespace gorrim {
namespace {

using namespace test;

// Pixels above the HUD's vitals row (the bottom 100 rows) that pass `pick`.
int Count(const Image& img, const std::function<bool(int, int, int)>& pick) {
  int n = 0;
  for (int y = 0; y < img.height - 100; ++y)
    for (int x = 0; x < img.width; ++x) {
      auto c = img.At(x, y);
      n += pick(c[0], c[1], c[2]);
    }
  return n;
}

Image Shot(const std::string& level) {
  fs::path dir = FreshDir("level_" + level);
  const std::string shot = (dir / (level + ".png")).string();
  Result run = RunCommand(WindowedGameCommand(dir / "data", "--play " + level + " --frames 120 --screenshot '" + shot + "'"));
  EXPECT_EQ(run.code, 0) << run.output;
  Image img = LoadPng(shot);
  fs::remove_all(dir);
  return img;
}

TEST(LevelsPicture, TheYardShowsTreasureBoxesAndTheStorageBox) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  Image img = Shot("zombieland");
  ASSERT_EQ(img.width, 1280);
  // Gold: strong red and green, little blue. Wood: a dull brown.
  const int gold = Count(img, [](int r, int g, int b) { return r > 120 && g > 80 && b < 60 && r - b > 100 && r > g; });
  const int wood = Count(img, [](int r, int g, int b) { return r > 70 && r < 150 && g > 50 && g < 100 && b < 60 && r - g > 15 && r - b > 40; });
  EXPECT_GT(gold, 40) << "treasure boxes";
  EXPECT_GT(wood, 300) << "the storage box by the spawn";
}

TEST(LevelsPicture, TheRangeShowsItsTargetsAndTheCart) {
  if (!HaveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
  Image img = Shot("training");
  ASSERT_EQ(img.width, 1280);
  const int red = Count(img, [](int r, int g, int b) { return r > 100 && r > 2 * g && r > 2 * b; });
  // Darker than the shaded walls: the tyres.
  const int tyres = Count(img, [](int r, int g, int b) { return r < 45 && g < 45 && b < 50; });
  EXPECT_GT(red, 600) << "three targets and the range line";
  EXPECT_GT(tyres, 30) << "the cart's tyres";
}

}  // namespace
}  // namespace gorrim
