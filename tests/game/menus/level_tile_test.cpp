// A level tile of the retained-UI lobby: it shows its level, and a click picks that level and
// goes back to the page the tiles were opened from; a level the build lacks is refused.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/menus/GUILevelPresetSelector.h"
#include "game/menus/MainMenuManager.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Drives a level tile through real pointer input against an in-memory build. SetUp declares which
// scenes exist, Lobby builds and loads a two-page menu around one tile, and ClickTile presses it.
// The tests then read the outcome from the menu's SceneStart, the open page and the stored
// "StartScene" preference. Lobby has to run before ClickTile, since the tile exists only in the
// scene it loads.
class LevelTileTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    // This list is what the build holds: "sandbox" can be picked, while a name left out of it,
    // such as "attic", is refused.
    UseMemoryContent(R"({"scenes": ["lobby", "sandbox"]})");
    scope_ = std::make_unique<World::Scope>(world());
    world().system<Gui>();
    world().system<UiSystem>();
    AddScene("sandbox", R"({"objects": []})");
    // Preferences outlive a single test, so a "StartScene" left by an earlier one would upset the
    // HasKey check below.
    prefs::DeleteAll();
  }
  void TearDown() override { prefs::DeleteAll(); }
  // Two pages: "Main", and "Levels" with one tile for `scene`, opened from "Main".
  MainMenuManager& Lobby(const std::string& scene) {
    // SceneStart begins as "lobby", a value no tile here offers, so a changed or unchanged choice
    // is easy to tell apart. The raw string is split only to splice in `scene`.
    AddScene("lobby", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Menu", "components": [{"type": "MainMenuManager", "SceneStart": "lobby",
        "Pages": [{"ref": "Canvas/Main"}, {"ref": "Canvas/Levels"}]}]},
      {"name": "Main", "components": [{"type": "RectTransform", "sizeDelta": [1280, 720]}, {"type": "PanelInstance"}]},
      {"name": "Levels", "active": false, "components": [{"type": "RectTransform", "sizeDelta": [1280, 720]},
        {"type": "PanelInstance"}], "children": [
        {"name": "Tile", "components": [{"type": "RectTransform", "sizeDelta": [200, 120]}, {"type": "Image"},
          {"type": "GUILevelPresetSelector", "Level": {"LevelName": "The Yard", "Detail": "Crates and a shed",
             "SceneName": ")" +
                          scene + R"(", "Icon": "yard"},
           "Icon": {"ref": "Canvas/Levels/Tile/Icon"}, "Name": {"ref": "Canvas/Levels/Tile/Name"},
           "Detail": {"ref": "Canvas/Levels/Tile/Detail"}}],
         "children": [
          {"name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image", "raycastTarget": false}]},
          {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
          {"name": "Detail", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}]}]}]})");
    Load("lobby");
    Step(2);
    MainMenuManager& menu = *Get<MainMenuManager>("Canvas/Menu");
    // "Levels" starts inactive and is opened from "Main", which gives the tile's click a page to
    // go back to.
    menu.OpenPanelByName("Levels");
    Step(2);
    return menu;
  }
  void ClickTile() {
    Input& in = world().system<Input>();
    in.MovePointer(Gui::ToInputPosition({640, 360}));  // the tile is centred
    in.PressPointer();
    // Press and release fall in separate steps, so the UI sees the pointer down before it sees it
    // up.
    Step();
    in.ReleasePointer();
    Step(2);
  }
  // Destroyed before the base fixture, whose world it refers to.
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(LevelTileTest, ATileShowsItsLevelAndAClickPicksItAndGoesBack) {
  MainMenuManager& menu = Lobby("sandbox");
  EXPECT_EQ(Get<Text>("Canvas/Levels/Tile/Name")->text, "The Yard");
  EXPECT_EQ(Get<Text>("Canvas/Levels/Tile/Detail")->text, "Crates and a shed");
  EXPECT_EQ(Get<Image>("Canvas/Levels/Tile/Icon")->texture.name(), "yard");
  ClickTile();
  EXPECT_EQ(menu.SceneStart, "sandbox");
  EXPECT_EQ(prefs::GetString("StartScene"), "sandbox");
  EXPECT_TRUE(menu.IsPanelOpened("Main"));
  EXPECT_FALSE(menu.IsPanelOpened("Levels"));
}

TEST_F(LevelTileTest, ALevelTheBuildLacksIsRefusedAndTheTilesStay) {
  MainMenuManager& menu = Lobby("attic");
  ClickTile();
  EXPECT_EQ(menu.SceneStart, "lobby");
  // HasKey shows that nothing was written at all, not even an empty name.
  EXPECT_FALSE(prefs::HasKey("StartScene"));
  EXPECT_TRUE(menu.IsPanelOpened("Levels"));
}

}  // namespace
}  // namespace gorrim
