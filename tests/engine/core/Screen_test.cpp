/*
 * Checks that the static Screen calls act on the ScreenState of the world made current by a
 * World::Scope, and read defaults when there is none.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/Screen.h"
#include "engine/core/ScreenState.h"
#include "engine/core/World.h"

using namespace gorrim;

namespace {

TEST(Screen, DefaultsWithoutAWorldAndRefusedSizesChangeNothing) {
  EXPECT_EQ(Screen::width(), 1280) << "no current world reads the default";
  EXPECT_TRUE(Screen::cursorVisible());
  World world;
  World::Scope scope(world);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  ScreenState& screen = world.system<ScreenState>();
  // Zero, negative and oversized values are each refused, and one bad side is enough to refuse the
  // pair.
  for (auto [w, h] : {std::pair{0, 720}, {1280, -1}, {100000, 10}}) {
    EXPECT_FALSE(screen.SetSize(w, h)) << w << "x" << h;
  }
  EXPECT_EQ(Screen::width(), 1280) << "a refused size changes nothing";
  EXPECT_TRUE(world.log().ContainsFragment("Screen size 0x720 refused"));
  ASSERT_TRUE(screen.SetSize(800, 600));
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  // The static setters must show in the state object fetched from the world.
  Screen::SetLockCursor(true);
  Screen::SetCursorVisible(false);
  EXPECT_TRUE(screen.lockCursor);
  EXPECT_FALSE(screen.cursorVisible);
}

}  // namespace
