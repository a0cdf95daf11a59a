#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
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

// A player in the yard who reacts to what it sees, through the keyboard only (it faces north
// all along: W, S, A and D walk it north, south, west and east). It walks to the edge of the
// zombies' nest, near enough to wake it, and waits there until two zombies are up; whenever one
// comes near it runs away from them and from the nest, turned aside by the fences it comes close
// to and around whatever holds it up, until none is within the distance at which they hunt;
// then it goes back to the nest's edge if the nest has not woken yet, or waits. It reads the
// world only to decide.
class YardBot {
 public:
  static constexpr float kTooNear = 9.0f;     // metres: while waking the nest
  static constexpr float kNearAgain = 12.0f;  // metres: once it woke
  static constexpr float kSafe = 22.0f;       // beyond the 20 m at which zombies hunt
  static constexpr float kFence = 30.0f;      // the yard's half width
  static constexpr float kFenceRoom = 6.0f;   // a fence nearer than this turns the run along it
  static constexpr float kWakeFrom = 17.0f;   // from the nest's centre: within the 20 m that wake it

  explicit YardBot(World& world) : world_(world) {
    if (const GameObject* nest = world.Find("Zombie Nest")) nest_ = nest->transform().position();
  }
  // One decision before the frame; `player` is the playing character.
  void Decide(const CharacterSystem& player) {
    const Vec3 at = player.transform().position();
    int awake = 0;
    float nearest = 1e9f;
    Vec3 nearestAt = at;
    for (AICharacterController* z : world_.FindObjectsOfType<AICharacterController>()) {
      ++awake;
      const float d = glm::distance(z->transform().position(), at);
      if (d < nearest) nearest = d, nearestAt = z->transform().position();
    }
    woke_ = woke_ || awake >= 2;
    if (fleeing_ && nearest > kSafe) fleeing_ = false;
    if (!fleeing_ && nearest < (woke_ ? kNearAgain : kTooNear)) fleeing_ = true;
    Vec2 way(0.0f);
    if (fleeing_) {
      // Away from every zombie near (the nearest the most) and from the nest (where more come
      // from). A fence in that way turns the run along it; one that leaves little of the run
      // (a corner, a fence straight ahead) sends it across, around the zombies, toward the
      // middle of the yard: it runs faster than they walk.
      Vec2 push(0.0f);
      for (AICharacterController* z : world_.FindObjectsOfType<AICharacterController>()) {
        const Vec2 off = Flat(at - z->transform().position());
        const float d = std::max(glm::length(off), 0.5f);
        if (d < kSafe) push += off / (d * d) * 10.0f;
      }
      const Vec2 fromNest = Flat(at - nest_);
      if (glm::length(fromNest) < kSafe + 2) push += glm::normalize(fromNest) * 0.5f;
      const Vec2 away = glm::length(push) > 1e-4f ? glm::normalize(push) : Vec2(0, -1);
      way = away;
      for (int axis = 0; axis < 2; ++axis) {
        const float c = axis == 0 ? at.x : at.z;
        if ((c > kFence - kFenceRoom && way[axis] > 0) || (c < kFenceRoom - kFence && way[axis] < 0)) way[axis] = 0;
      }
      if (glm::length(way) < 0.6f) {
        way = Vec2(-away.y, away.x);
        if (glm::dot(way, -Flat(at)) < 0) way = -way;
      }
    } else if (!woke_ && glm::length(Flat(nest_ - at)) > kWakeFrom) {
      way = Flat(nest_ - at);  // to the nest's edge, never into it
    }
    // Held up by something in the way (a box, the shed): a while across the run, toward the
    // middle of the yard first and the other way when that is blocked too.
    if (++sinceCheck_ >= 20) {
      const bool stalled = (fleeing_ || glm::length(way) > 0) && glm::length(Flat(at - checkedAt_)) < 0.5f;
      tries_ = stalled ? tries_ + 1 : (stuck_ > 0 ? tries_ : 0);
      stuck_ = stalled ? 40 : std::max(0, stuck_ - 20);
      sinceCheck_ = 0;
      checkedAt_ = at;
    }
    if (stuck_ > 0) {
      Vec2 across(-way.y, way.x);
      if (glm::dot(across, -Flat(at)) < 0) across = -across;
      way = tries_ % 2 == 1 ? across : -across;
    }
    const float along = glm::length(way) > 1e-3f ? 0.4f * glm::length(way) : 1.0f;
    Hold(KeyCode::W, way.y > along);
    Hold(KeyCode::S, way.y < -along);
    Hold(KeyCode::D, way.x > along);
    Hold(KeyCode::A, way.x < -along);
    Hold(KeyCode::LeftShift, fleeing_);
  }

 private:
  static Vec2 Flat(Vec3 v) { return {v.x, v.z}; }
  void Hold(KeyCode key, bool down) {
    bool& held = held_[static_cast<size_t>(key)];
    if (held == down) return;
    held = down;
    Input& input = world_.system<Input>();
    down ? input.PressKey(key) : input.ReleaseKey(key);
  }
  World& world_;
  Vec3 nest_{0.0f};
  bool woke_ = false, fleeing_ = false;
  // Frames since the last look at the progress, frames left going aside, and how often in a
  // row it was held up.
  int sinceCheck_ = 0, stuck_ = 0, tries_ = 0;
  Vec3 checkedAt_{0.0f};
  std::array<bool, kKeyCodeCount> held_{};
};

// A minute in the yard with the reacting player above: the nest wakes, a zombie hunts the
// player, and the player gets away and is still alive at the end, whatever the draws of the
// spawn points (one run per seed). The zombies keep to the ground all along.
class YardMinuteTest : public LevelRunTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(YardMinuteTest, AReactingPlayerWakesTheNestAndSurvivesAMinuteInZombieland) {
  settings.seed = GetParam();
  Play("zombieland");
  ASSERT_TRUE(Player());
  YardBot bot(world());
  const Vec3 start = Player()->transform().position();
  int mostZombies = 0;
  bool hunted = false;
  float nearest = 1e9f;
  float highestAbovePlayer = -1e9f;
  float farthest = 0;
  for (int frame = 0; frame < 60 * 60; ++frame) {
    bot.Decide(*Player());
    Step();
    CharacterSystem* player = Player();
    ASSERT_TRUE(player) << "the player died after " << frame / 60.0 << " s";
    farthest = std::max(farthest, glm::distance(player->transform().position(), start));
    int zombies = 0;
    for (AICharacterController* z : world().FindObjectsOfType<AICharacterController>()) {
      ++zombies;
      hunted = hunted || z->ObjectTarget.get() == &player->gameObject();
      nearest = std::min(nearest, glm::distance(z->transform().position(), player->transform().position()));
      // A zombie may jump at a wall (the shed) far away; at the player it never does.
      if (glm::distance(z->transform().position(), player->transform().position()) < 3.0f)
        highestAbovePlayer = std::max(highestAbovePlayer, z->transform().position().y - player->transform().position().y);
    }
    mostZombies = std::max(mostZombies, zombies);
  }
  EXPECT_GT(Player()->HP, 0);
  EXPECT_GT(farthest, 3.0f) << "the keys moved the player";
  EXPECT_GE(mostZombies, 2) << "the nest woke while the player was near";
  EXPECT_TRUE(hunted) << "a zombie took the player as its target";
  EXPECT_LT(nearest, 20.0f);
  EXPECT_LT(highestAbovePlayer, 0.5f) << "near the player the zombies keep to the ground, never jumping at it";
}

INSTANTIATE_TEST_SUITE_P(Seeds, YardMinuteTest, ::testing::Values(1u, 2u, 3u, 6u, 7u, 11u, 17u, 31u, 42u, 49u));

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
