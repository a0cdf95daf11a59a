// The pause menu's settings page on the repository's HUD, reached with the keyboard and the
// pointer: Escape, "Settings", the sensitivity slider and the frame-rate switch clicked where
// they are drawn, then "Back" and "Resume". The cursor stays free while the page is open.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "tests/game/ui/InventoryWindowFixture.h"

namespace gorrim {
namespace {

class PauseSettingsTest : public test::InventoryWindowTest {
 protected:
  void TearDown() override {
    prefs::DeleteKey("sensdata");
    prefs::DeleteKey("showfps");
    InventoryWindowTest::TearDown();
  }
  void Click(const std::string& path, float xFraction = 0.5f) {
    const Rect r = ui().ScreenRect(*Find(path));
    PointerTo({r.x + r.width * xFraction, r.y + r.height / 2});
    Step();
    input().PressPointer();
    Step();
    input().ReleasePointer();
    Step(2);
  }
};

TEST_F(PauseSettingsTest, TheSettingsPageFreesTheCursorAndItsControlsReachTheGame) {
  prefs::DeleteKey("sensdata");
  prefs::DeleteKey("showfps");
  CharacterHUDCanvas* hud = Get<CharacterHUDCanvas>("HUD");
  ASSERT_TRUE(hud);
  Tap(KeyCode::Escape);
  ASSERT_TRUE(hud->IsPanelOpened("InGameMenu"));
  Click("HUD/HUD Canvas/InGameMenu/Settings Button");
  EXPECT_TRUE(hud->IsPanelOpened("Settings"));
  EXPECT_FALSE(hud->IsPanelOpened("InGameMenu"));
  EXPECT_FALSE(MouseLock::MouseLocked()) << "the pointer works the page";

  Click("HUD/HUD Canvas/Settings/Sensitivity", 0.98f);  // the slider's right end: level 5
  EXPECT_FLOAT_EQ(prefs::GetFloat("sensdata", 0), 5);
  Click("HUD/HUD Canvas/Settings/Frame Rate Button");
  EXPECT_TRUE(prefs::HasKey("showfps"));
  EXPECT_EQ(Get<Text>("HUD/HUD Canvas/Settings/Frame Rate Button/Label")->text, "ON");

  Click("HUD/HUD Canvas/Settings/Back Button");
  EXPECT_TRUE(hud->IsPanelOpened("InGameMenu"));
  Click("HUD/HUD Canvas/InGameMenu/Resume");
  EXPECT_FALSE(hud->IsPanelOpened("InGameMenu"));
  EXPECT_FALSE(hud->IsPanelOpened("Settings"));
  EXPECT_TRUE(MouseLock::MouseLocked()) << "captured again once every panel is closed";
  EXPECT_TRUE(Find("HUD/FPS Canvas/FPS")) << "the HUD's own counter follows the switch";
  auto* fps = character->gameObject().GetComponent<FPSController>();
  EXPECT_FLOAT_EQ(fps->sensitivityX, 0.6f * 37.5f);
  EXPECT_FLOAT_EQ(fps->sensitivityY, 0.6f * 37.5f);
}

}  // namespace
}  // namespace gorrim
