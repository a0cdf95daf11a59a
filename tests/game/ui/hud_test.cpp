/*
 * Checks what the HUD draws and which panels are open by running frames and reading back the GUI
 * commands and panel states. The basic fixture builds a character with in-memory content, and the
 * canvas fixture adds a player manager and a set of pages on top. The network tests instead build
 * the same character in a host's and a client's world and compare what each one draws. The cursor
 * lock is reached through a static accessor: the crosshair tests set it by hand, while in the
 * canvas tests the HUD drives it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/ScreenState.h"
#include "engine/core/TypeRegistry.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiAssets.h"
#include "engine/input/Input.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/characters/CharacterControlTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/ItemTypes.h"
#include "game/items/CharacterInventory.h"
#include "game/ui/UIInventory.h"
#include "game/characters/Crosshair.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/core/StyleManager.h"
#include "game/net/PlayerManager.h"
#include "game/ui/CharacterHUD.h"
#include "game/ui/CharacterHUDCanvas.h"
#include "game/ui/GUIIStockItemLoader.h"
#include "game/ui/GameUiTypes.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Stands in for the hunger and thirst component, read by the HUD through the registry.
struct TestLiving : Component {
  // Hunger is 40 of 80, so the raw value and the fraction differ: the label must read 40 while the
  // bar is half full.
  int32_t Hungry = 40, HungryMax = 80, Water = 10, WaterMax = 100;
};

// Supplies a world with memory content, the GUI system and the textures the tests name.
// MakeCharacter is a separate call, so a test can choose the hunger component or do without a
// character.
class HudTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterGameUiTypes();
    // The quoted type and field names are what the lookup goes by, so they have to stay as they
    // are even if the struct's own members are renamed.
    TypeRegistry::Global()
        .Register<TestLiving>("CharacterLiving")
        .Field("Hungry", &TestLiving::Hungry)
        .Field("HungryMax", &TestLiving::HungryMax)
        .Field("Water", &TestLiving::Water)
        .Field("WaterMax", &TestLiving::WaterMax);
    UseMemoryContent();
    // Held in a member so that the scope outlives SetUp and covers the test body.
    scope = std::make_unique<World::Scope>(world());
    world().system<Gui>();
    auto& assets = world().system<GuiAssets>();
    for (const char* name : {"hp", "food", "water", "bg", "bar", "mark", "hit"})
      assets.AddTexture({name, 31, 31, Color::White(), TextureShape::Rect, 2});
  }
  Gui& gui() { return world().system<Gui>(); }
  // Stores the new CharacterSystem in `character` as well as returning its HUD. The object is held
  // until the icons and bars are set, so the HUD comes alive complete.
  CharacterHUD* MakeCharacter(bool living) {
    GameObject& go = world().CreateObjectHeld("Player");
    character = go.AddComponent<CharacterSystem>();
    // Decides how many rows are drawn: with this component food and water join health.
    if (living) go.AddComponent<TestLiving>();
    auto* hud = go.AddComponent<CharacterHUD>();
    hud->Icon_HP = "hp";
    hud->Icon_Food = "food";
    hud->Icon_Water = "water";
    hud->Bg = "bg";
    hud->Bar_Health = hud->Bar_Food = hud->Bar_Water = "bar";
    world().Activate(go);
    return hud;
  }
  std::unique_ptr<World::Scope> scope;
  CharacterSystem* character = nullptr;
};

TEST_F(HudTest, WithoutHungerOnlyTheHealthRowIsDrawn) {
  MakeCharacter(false);
  Step();
  ASSERT_EQ(gui().FindAll(GuiCommandKind::Label).size(), 1u);
  EXPECT_EQ(gui().FindAll(GuiCommandKind::Texture).size(), 3u);  // icon, background, fill
}

// The label prints the raw number with a percent sign, not a percentage: 30 of 60 reads "30 %",
// while the fill covers half of the 100-unit bar. Rows are 180 units apart, so the label positions
// are 110, 290 and 470.
TEST_F(HudTest, RowsShowTheRawValueAndAFillOfTheFraction) {
  MakeCharacter(true);
  character->HP = 30;
  character->HPmax = 60;
  Step();
  // Height of the GUI area; the rows are placed upwards from its bottom edge.
  const float H = 720;
  const GuiCommand* health = gui().FindText("30 %");
  ASSERT_NE(health, nullptr);
  EXPECT_EQ(health->rect, Rect(110, H - 55, 200, 30));
  EXPECT_EQ(health->style.fontSize, 22);
  EXPECT_EQ(health->style.alignment, TextAnchor::MiddleLeft);
  auto textures = gui().FindAll(GuiCommandKind::Texture);
  // Three rows of three textures, each in the order icon, background, fill. Index 2 is therefore
  // the health fill and index 5 the food fill.
  ASSERT_EQ(textures.size(), 9u);
  EXPECT_EQ(textures[0]->rect, Rect(40, H - 65, 50, 50));
  EXPECT_EQ(textures[1]->rect, Rect(100, H - 55, 100, 30));
  EXPECT_EQ(textures[2]->rect, Rect(100, H - 55, 50, 30));  // 30 of 60
  EXPECT_EQ(gui().FindText("40 %")->rect.x, 180 + 110);
  EXPECT_EQ(textures[5]->rect.width, 50);  // 40 of 80
  EXPECT_EQ(gui().FindText("10 %")->rect.x, 360 + 110);
  // The label style change lasts: it is the default skin's own label style now.
  EXPECT_EQ(gui().defaultSkin().label.fontSize, 22);
}

TEST_F(HudTest, TheHitMarkShowsStrictlyBeforeHitTimePlusDuration) {
  GameObject& go = world().CreateObject("Gun");
  auto* crosshair = go.AddComponent<Crosshair>();
  crosshair->CrosshairImg = "mark";
  crosshair->CrosshairHit = "hit";
  // The mark is drawn only while the cursor is locked, and no HUD canvas exists here to lock it.
  MouseLock::MouseLocked() = true;
  Advance(1.0f);
  crosshair->Hit();
  const float t = crosshair->lastHitTime();
  int frames = 0;
  bool seenAtEnd = false;
  for (int i = 0; i < 30; ++i) {
    Step();
    // One texture is the ordinary mark alone; two mean that the hit mark is drawn with it.
    const bool hitShown = gui().FindAll(GuiCommandKind::Texture).size() == 2;
    if (world().time() < t + 0.2f) {
      EXPECT_TRUE(hitShown) << world().time();
      ++frames;
    } else {
      EXPECT_FALSE(hitShown) << world().time();
      seenAtEnd = true;
    }
  }
  // Together with the check below, this keeps the loop from passing on one branch alone. Ten
  // frames inside 0.2 s need a step under 0.02 s, and reaching the end within thirty needs one of
  // at least about 0.0067 s.
  EXPECT_GE(frames, 10);
  EXPECT_TRUE(seenAtEnd);
}

TEST_F(HudTest, TheMarkIsCentredByTruncatingHalves) {
  world().system<ScreenState>().SetSize(801, 601);
  // Laid out for this very size, so GUI and screen pixels are one and the halves are exact.
  gui().scaler.referenceResolution = {801, 601};
  world().CreateObject("Gun").AddComponent<Crosshair>()->CrosshairImg = "mark";
  MouseLock::MouseLocked() = true;
  Step();
  auto textures = gui().FindAll(GuiCommandKind::Texture);
  ASSERT_EQ(textures.size(), 1u);
  // The margins for a 31-pixel mark are (801 - 31) / 2 = 385 and (601 - 31) / 2 = 285.
  EXPECT_EQ(textures[0]->rect, Rect(385, 285, 31, 31));
  // A menu or panel frees the cursor: the pointer aims, no mark over the menu.
  MouseLock::MouseLocked() = false;
  Step();
  EXPECT_TRUE(gui().FindAll(GuiCommandKind::Texture).empty());
}

// In network play the host spawns every player's character and owns it, and hands its
// authority to the player who controls it: that player's peer draws its HUD, the host does
// not (a dedicated host would otherwise draw every player's HUD, and no client its own).
TEST(HudNetworkTest, EachPeerDrawsTheHudOfTheCharacterItsPlayerControls) {
  RegisterGameUiTypes();
  RegisterNetTypes();
  RegisterCharacterControlTypes();
  LoopbackSession s(1);
  // Both worlds get the same object before the session starts. The scope is local to the loop
  // body, so the host's is closed before the client's opens.
  for (World* w : {&s.host(), &s.client(0)}) {
    World::Scope scope(*w);
    w->system<Gui>();
    for (const char* name : {"hp", "bar"})
      w->system<GuiAssets>().AddTexture({name, 31, 31, Color::White(), TextureShape::Rect, 2});
    GameObject& go = w->CreateObject("Player");
    go.AddComponent<NetworkView>();
    go.AddComponent<CharacterSystem>();
    auto* hud = go.AddComponent<CharacterHUD>();
    hud->Icon_HP = "hp";
    hud->Bar_Health = "bar";
  }
  ASSERT_TRUE(s.Start());
  // Authority is given by player number, not client index: the player of client(0) is number 1.
  s.host().system<Network>().SetAuthority(*s.host().Find("Player")->GetComponent<NetworkView>(), 1);
  // Leaves a few frames for the change of authority to reach the client and for the HUD to be
  // drawn under it.
  s.Step(3);
  EXPECT_TRUE(s.host().system<Gui>().FindAll(GuiCommandKind::Label).empty()) << "the host draws no HUD of a player's character";
  EXPECT_EQ(s.client(0).system<Gui>().FindAll(GuiCommandKind::Label).size(), 1u) << "its player's peer draws it";
}

// The immediate-mode inventory window follows the same rule: the peer whose player controls
// the character draws it, not the host that owns the body.
TEST(HudNetworkTest, EachPeerDrawsTheInventoryWindowOfTheCharacterItsPlayerControls) {
  RegisterGameUiTypes();
  RegisterNetTypes();
  RegisterCharacterControlTypes();
  RegisterItemTypes();
  LoopbackSession s(1);
  for (World* w : {&s.host(), &s.client(0)}) {
    World::Scope scope(*w);
    w->system<Gui>();
    GameObject& go = w->CreateObject("Player");
    go.AddComponent<NetworkView>();
    auto* c = go.AddComponent<CharacterSystem>();
    auto* inv = go.AddComponent<CharacterInventory>();
    inv->character = c;
    // The window is open in both worlds, so its absence on the host must come from the authority
    // and not from a closed inventory.
    inv->Toggle = true;
    go.AddComponent<UIInventory>()->inventory = inv;
  }
  ASSERT_TRUE(s.Start());
  s.host().system<Network>().SetAuthority(*s.host().Find("Player")->GetComponent<NetworkView>(), 1);
  s.Step(3);
  // Looks at the whole command list, not just labels, so a window frame or button drawn by the
  // host would fail too.
  EXPECT_TRUE(s.host().system<Gui>().commands().empty()) << "the host draws no window for a player's character";
  EXPECT_FALSE(s.client(0).system<Gui>().commands().empty()) << "its player's peer draws it";
}

// A negative index counts as 0, so -3 yields the first skin. Null comes back for index 2, which is
// past the end, and also for index 1, which is in range but names a skin without content.
TEST_F(HudTest, StyleManagerGetSkinClampsNegativeAndRefusesPastTheEnd) {
  content->AddText("skins/a.json", R"({"label": {"fontSize": 30}})");
  auto* styles = world().CreateObject("Styles").AddComponent<StyleManager>();
  styles->Skins = {"a", "missing"};
  ASSERT_NE(styles->GetSkin(-3), nullptr);
  EXPECT_EQ(styles->GetSkin(-3)->label.fontSize, 30);
  // Compares pointers: both calls must hand out the same skin object, not equal copies.
  EXPECT_EQ(styles->GetSkin(0), styles->GetSkin(-1));
  EXPECT_EQ(styles->GetSkin(1), nullptr);
  EXPECT_EQ(styles->GetSkin(2), nullptr);
}

// Builds the canvas HUD with four pages and a character that is not yet playing. Each test decides
// when to assign playingCharacter.
class HudCanvasTest : public HudTest {
 protected:
  void SetUp() override {
    // Comes first because everything below needs the world scope, the registered types and the
    // textures it prepares.
    HudTest::SetUp();
    GameObject& managers = world().CreateObject("Managers");
    players = managers.AddComponent<PlayerManager>();
    // Keeps the manager from spawning characters, so that playingCharacter is only what a test
    // assigns.
    players->ManualSpawn = players->DisabledSpawn = true;
    Fendrel::playerManager().Set(players);

    GameObject& root = world().CreateObjectHeld("HUD");
    hud = root.AddComponent<CharacterHUDCanvas>();
    GameObject& canvas = world().CreateObjectHeld("Canvas", &root.transform());
    hud->Canvas = &canvas;
    // The order matters: the first page is the one the HUD closes on creation, and the tests
    // expect that to be Inventory.
    for (const char* name : {"Inventory", "InGameMenu", "Craft", "InventoryTrade"}) {
      GameObject& page = world().CreateObjectHeld(name, &canvas.transform());
      hud->Pages.emplace_back(page.AddComponent<PanelInstance>());
      // Pages other than the first start inactive in the scene; the first is closed on creation.
      if (hud->Pages.size() > 1) page.SetActive(false);
    }
    world().Activate(root);
    MakeCharacter(false);
  }
  // All keys are queued before the world steps, so they arrive in the same frame.
  void Tap(std::initializer_list<KeyCode> keys) {
    for (KeyCode k : keys) world().system<Input>().TapKey(k);
    Step(2);
  }
  PlayerManager* players = nullptr;
  CharacterHUDCanvas* hud = nullptr;
};

TEST_F(HudCanvasTest, TheCanvasShowsOnlyWhileACharacterPlays) {
  EXPECT_FALSE(hud->IsPanelOpened("Inventory"));  // the first page was closed when created
  // A character exists already but is not assigned as the playing one, and that alone keeps the
  // canvas hidden.
  Step();
  EXPECT_FALSE(hud->Canvas->activeSelf());
  players->playingCharacter = character;
  Step();
  EXPECT_TRUE(hud->Canvas->activeSelf());
  EXPECT_TRUE(MouseLock::MouseLocked());  // no panel open
  world().Destroy(&character->gameObject());
  // The character is removed at the end of the first frame and the second hides the canvas. The
  // test does not clear playingCharacter: the reference empties with its object.
  Step(2);
  EXPECT_FALSE(hud->Canvas->activeSelf());
}

TEST_F(HudCanvasTest, KeyboardTogglesAndTheLockFollowsTheOpenPanels) {
  players->playingCharacter = character;
  Step();
  Tap({KeyCode::E});
  EXPECT_TRUE(hud->IsPanelOpened("Inventory"));
  EXPECT_FALSE(MouseLock::MouseLocked());
  Tap({KeyCode::E});
  EXPECT_FALSE(hud->IsPanelOpened("Inventory"));
  EXPECT_TRUE(MouseLock::MouseLocked());

  // E and Escape in one frame: both toggles run; opening the menu closes the inventory.
  Tap({KeyCode::E, KeyCode::Escape});
  EXPECT_FALSE(hud->IsPanelOpened("Inventory"));
  EXPECT_TRUE(hud->IsPanelOpened("InGameMenu"));
  EXPECT_FALSE(MouseLock::MouseLocked());
  Tap({KeyCode::Escape});
  EXPECT_TRUE(MouseLock::MouseLocked());
}

// Without a loader the call opens nothing. With one it passes the type on and opens the trade
// page, and a repeated call closes the page again. A null inventory is accepted in each case.
TEST_F(HudCanvasTest, SecondInventoryNeedsALoaderAndClosesWhenAlreadyOpen) {
  hud->OpenSecondInventory(nullptr, "Stock");
  EXPECT_FALSE(hud->IsPanelOpened("InventoryTrade"));
  auto* loader = world().CreateObject("Loader").AddComponent<GUIIStockItemLoader>();
  hud->SecondItemLoader = loader;
  hud->OpenSecondInventory(nullptr, "Stock");
  EXPECT_TRUE(hud->IsPanelOpened("InventoryTrade"));
  EXPECT_EQ(loader->Type, "Stock");
  // A marker value: if the closing call loaded again, it would be overwritten with "Stock".
  loader->Type = "changed";
  hud->OpenSecondInventory(nullptr, "Stock");
  EXPECT_FALSE(hud->IsPanelOpened("InventoryTrade"));
  EXPECT_EQ(loader->Type, "changed");  // closing does not reload
}

}  // namespace
}  // namespace gorrim
