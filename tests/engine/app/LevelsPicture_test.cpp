// The kit's levels in a 1280 x 720 window under a virtual X display, started with --play:
// the yard shows its gold treasure boxes and the wooden storage box by the spawn, the range
// its red targets, the cart's dark tyres and, on the weapon rack to the left of the spawn, a
// rifle, two boxes of rounds and a grenade lying on its top.
#include <gtest/gtest.h>

#include <algorithm>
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

struct Box {
  int x0, y0, x1, y1;
};

// Pixels of `box` that pass `pick`, and the bounds of the ones that do.
struct Found {
  int n = 0, x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};
Found Find(const Image& img, Box box, const std::function<bool(int, int, int)>& pick) {
  Found f;
  for (int y = box.y0; y < box.y1; ++y)
    for (int x = box.x0; x < box.x1; ++x) {
      auto c = img.At(x, y);
      if (!pick(c[0], c[1], c[2])) continue;
      ++f.n;
      f.x0 = std::min(f.x0, x);
      f.y0 = std::min(f.y0, y);
      f.x1 = std::max(f.x1, x);
      f.y1 = std::max(f.y1, y);
    }
  return f;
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
  const int wood = Count(
      img, [](int r, int g, int b) { return r > 70 && r < 150 && g > 50 && g < 100 && b < 60 && r - g > 15 && r - b > 40; });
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

  // The weapon rack, bottom left from the spawn: its wooden top runs across y 446..465.
  const auto metal = [](int r, int g, int b) { return r < 40 && g < 40 && b < 45; };
  const auto olive = [](int r, int g, int b) { return g > r && g > b + 20 && r >= 40 && r <= 120; };
  const auto brass = [](int r, int g, int b) { return r > 130 && g > 100 && b < 80 && r > b + 60; };
  const auto rackTop = [](int r, int g, int b) { return r >= 95 && r <= 125 && g >= 65 && g <= 90 && b >= 30 && b <= 55; };
  // The rifle: dark metal, long and thin, lying on the rack's left end.
  const Found rifle = Find(img, {0, 400, 160, 466}, metal);
  EXPECT_GT(rifle.n, 300) << "the rifle";
  EXPECT_GT(rifle.x1 - rifle.x0, 3 * (rifle.y1 - rifle.y0)) << "a long thin rifle";
  // Two olive boxes of rounds with brass tips, then the small olive grenade.
  EXPECT_GT(Find(img, {140, 420, 270, 466}, olive).n, 300) << "the rounds";
  EXPECT_GT(Find(img, {140, 420, 270, 456}, brass).n, 20) << "the brass of the rounds";
  const Found grenade = Find(img, {290, 410, 360, 466}, olive);
  EXPECT_GT(grenade.n, 50) << "the grenade";
  EXPECT_LT(grenade.x1 - grenade.x0, 30) << "a hand-sized grenade";
  // The items are small beside the rack: most of its top stays in view between them.
  EXPECT_GT(Find(img, {0, 448, 380, 466}, rackTop).n, 380 * 18 * 6 / 10) << "the rack's top is not buried";
}

}  // namespace
}  // namespace gorrim
