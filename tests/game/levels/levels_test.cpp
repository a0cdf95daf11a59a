#include <gtest/gtest.h>

#include <filesystem>

#include "engine/input/Input.h"
#include "engine/prefs/KeyValueStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentLibrary.h"
#include "engine/ui/UiBehaviour.h"
#include "game/GameTypes.h"
#include "game/ai/AICharacterController.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemStocker.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerManager.h"
#include "game/ui/CharacterHUDCanvas.h"
#include "game/ui/DropSwapItem.h"
#include "game/ui/GUIItemCollector.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// The kit's levels on the repository content, started the way `--play LEVEL` starts them.
class LevelRunTest : public test::WorldFixture {
 protected:
  void Play(const std::string& level) {
    RegisterAllTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    Load("landing");
    Step();
    GameManager* gm = Fendrel::gameManager().get();
    ASSERT_TRUE(gm);
    gm->CreateGame(level, false);
    gm->StartGame(level);
    Step(3);
    ASSERT_EQ(world().activeSceneName(), level);
  }
  void PlayInput(const std::string& file) {
    std::string error;
    auto script = ScriptedInput::FromFile(ContentLibrary::DefaultRoot() / "input" / file, error);
    ASSERT_TRUE(script) << error;
    ASSERT_TRUE(world().system<Input>().Play(std::move(*script), error)) << error;
  }
  CharacterSystem* Player() { return Fendrel::playerManager() ? Fendrel::playerManager()->playingCharacter.get() : nullptr; }
  void TearDown() override { scope_.reset(); }
  std::unique_ptr<World::Scope> scope_;
};

// A minute in the yard: the player walks toward the zombies' nest until they come, backs
// away from them fast enough to lose them, uses a box and looks at the bag, and is still
// alive at the end. The zombies keep to the ground all along.
TEST_F(LevelRunTest, AScriptedMinuteInZombielandWakesTheNestAndThePlayerSurvives) {
  Play("zombieland");
  PlayInput("zombieland_run.json");
  ASSERT_TRUE(Player());
  const Vec3 start = Player()->transform().position();
  int mostZombies = 0;
  bool hunted = false;
  float nearest = 1e9f;
  float highestAbovePlayer = -1e9f;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    Step();
    CharacterSystem* player = Player();
    ASSERT_TRUE(player) << "the player died after " << frame / 60.0 << " s";
    int zombies = 0;
    for (AICharacterController* z : world().FindObjectsOfType<AICharacterController>()) {
      ++zombies;
      hunted = hunted || z->ObjectTarget.get() == &player->gameObject();
      nearest = std::min(nearest, glm::distance(z->transform().position(), player->transform().position()));
      highestAbovePlayer = std::max(highestAbovePlayer, z->transform().position().y - player->transform().position().y);
    }
    mostZombies = std::max(mostZombies, zombies);
  }
  EXPECT_GT(Player()->HP, 0);
  EXPECT_GT(glm::distance(Player()->transform().position(), start), 3.0f) << "the keys moved the player";
  EXPECT_GE(mostZombies, 2) << "the nest woke while the player was near";
  EXPECT_TRUE(hunted) << "a zombie took the player as its target";
  EXPECT_LT(nearest, 20.0f);
  EXPECT_LT(highestAbovePlayer, 0.5f) << "the zombies walk on the yard's ground, never jumping at the player";
}

TEST_F(LevelRunTest, AScriptedMinuteInTrainingKeepsThePlayerAlive) {
  Play("training");
  PlayInput("training_run.json");
  ASSERT_TRUE(Player());
  const Vec3 start = Player()->transform().position();
  for (int second = 0; second < 60; ++second) {
    Step(60);
    ASSERT_TRUE(Player()) << "the player is gone after " << second << " s";
  }
  EXPECT_GT(Player()->HP, 0);
  EXPECT_EQ(world().activeSceneName(), "training");
  EXPECT_GT(glm::distance(Player()->transform().position(), start), 1.0f);
  for (const char* name : {"Rifle", "Rounds", "Grenade", "Crate", "Target 1"}) EXPECT_TRUE(Find(name)) << name;
}

// Using a yard box shows its slots in the HUD's second grid, "InventoryTrade".
TEST_F(LevelRunTest, UsingAYardBoxShowsItsContentsInTheSecondGrid) {
  Play("zombieland");
  ASSERT_TRUE(prefs::SetString("mybox", "FL1,FL6,|2,30,|-1,-1,|-1,-1,"));
  ASSERT_TRUE(Player());
  GameObject* box = Find("Storage Box");
  Player()->transform().SetPosition(box->transform().position() + Vec3(0, 0.6f, -1.5f));  // within reach
  Step();
  box->SendMessage(FPSRayActive::kPickup, Player());
  Step(2);
  CharacterHUDCanvas* hud = world().FindObjectOfType<CharacterHUDCanvas>();
  ASSERT_TRUE(hud);
  EXPECT_TRUE(hud->IsPanelOpened(CharacterHUDCanvas::kInventoryTrade));
  int slots = 0, free = 0;
  for (GameObject* go : world().AllObjects())
    if (go->transform().parent() && go->transform().parent()->gameObject().name == "Items" &&
        go->transform().parent()->parent() && go->transform().parent()->parent()->gameObject().name == "InventoryTrade" &&
        !go->destroyPending())
      ++(go->GetComponent<GUIItemCollector>()->Item ? slots : free);
  EXPECT_EQ(slots, 2);
  EXPECT_EQ(free, 18) << "the rest of the box's 20 places";
  // Walking away closes it.
  Player()->transform().SetPosition(box->transform().position() + Vec3(0, 0.6f, -8));
  Step(3);
  EXPECT_FALSE(hud->IsPanelOpened(CharacterHUDCanvas::kInventoryTrade));
}

// The yard's storage box keeps what was put in it across a restart of the game (the store
// on disk is closed and opened again).
TEST(LevelStorageTest, TheYardBoxKeepsItsContentsAcrossARestart) {
  RegisterAllTypes();
  const auto dir = std::filesystem::temp_directory_path() / ("gorrim_levels_box_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "prefs.sqlite").string();
  std::string stored;
  for (int run = 0; run < 2; ++run) {
    World world;
    World::Scope scope(world);
    std::string error;
    auto store = KeyValueStore::Open(path, error);
    ASSERT_TRUE(store) << error;
    world.system<Prefs>().Attach(std::move(store));
    auto lib = ContentLibrary::FromDirectory(ContentLibrary::DefaultRoot(), error);
    ASSERT_TRUE(lib) << error;
    ASSERT_TRUE(ContentLibrary::Attach(world, std::move(lib), error)) << error;
    ASSERT_TRUE(world.LoadSceneNow("landing"));
    world.StepFrames(1);
    Fendrel::gameManager()->CreateGame("zombieland", false);
    Fendrel::gameManager()->StartGame("zombieland");
    world.StepFrames(3);
    ItemStocker* box = world.Find("Storage Box")->GetComponent<ItemStocker>();
    ASSERT_TRUE(box);
    box->OpenStock();
    if (run == 0) {
      ItemManager* catalog = Fendrel::itemManager().get();
      ASSERT_TRUE(catalog);
      box->inventory->AddItemByItemData(catalog->GetItem(1), 3, -1, -1);
      world.StepFrames(2);
      stored = box->inventory->GetItemDataText();
      EXPECT_EQ(stored, "FL1,|3,|-1,|-1,");
    } else {
      EXPECT_EQ(box->inventory->GetItemDataText(), stored);
    }
  }
  std::filesystem::remove_all(dir);
}

// The box's panel shows the player's bag beside the box's slots, and a slot dropped from one
// grid onto the other trades the two records.
TEST_F(LevelRunTest, TheBoxPanelShowsTheBagBesideTheBoxAndADropTradesBetweenThem) {
  Play("zombieland");
  ASSERT_TRUE(prefs::SetString("mybox", "FL1,|2,|-1,|-1,"));
  ASSERT_TRUE(Player());
  CharacterInventory* bag = CharacterInventory::Of(Player());
  ASSERT_TRUE(bag);
  bag->RemoveAllItem();
  ASSERT_TRUE(bag->AddItemByItemData(Fendrel::itemManager()->GetItem(0), 1, -1, -1));
  GameObject* box = Find("Storage Box");
  Player()->transform().SetPosition(box->transform().position() + Vec3(0, 0.6f, -1.5f));
  Step();
  box->SendMessage(FPSRayActive::kPickup, Player());
  Step(2);
  // The live slots of a grid that show a record: the children of its "Items" under the named
  // panel (its free places follow them).
  auto slots = [&](const char* panel) {
    std::vector<GameObject*> found;
    for (GameObject* go : world().AllObjects()) {
      const Transform* items = go->transform().parent();
      const auto* slot = go->GetComponent<GUIItemCollector>();
      if (items && items->gameObject().name == "Items" && items->parent() && items->parent()->gameObject().name == panel &&
          !go->destroyPending() && slot && slot->Item)
        found.push_back(go);
    }
    return found;
  };
  const std::vector<GameObject*> stored = slots("InventoryTrade"), carried = slots("Bag");
  ASSERT_EQ(stored.size(), 1u) << "the box's slot";
  ASSERT_EQ(carried.size(), 1u) << "the bag's slot, shown beside the box";
  PointerEventData drop;
  drop.pointerDrag = stored.front();
  carried.front()->GetComponent<DropSwapItem>()->OnDrop(drop);
  Step(2);
  EXPECT_EQ(bag->GetItemDataText(), "FL1,|2,|-1,|-1,");
  EXPECT_EQ(box->GetComponent<CharacterInventory>()->GetItemDataText(), "FL0,|1,|-1,|-1,");
}

}  // namespace
}  // namespace gorrim
