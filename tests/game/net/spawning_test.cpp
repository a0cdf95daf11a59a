/*
 * Checks which preset, spawner and position a player's body gets, by calling the player manager,
 * the spawners and the character manager directly. The level's automatic spawn is switched off, so
 * the bodies found are the ones a test asked for. A request goes through the preset table to a
 * template, then through a spawner to a point that is dropped onto the ground below it. Destroyed
 * bodies need a step before the next count or search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/core/Fendrel.h"
#include "game/net/CharacterManager.h"
#include "game/net/GameManager.h"
#include "game/net/PlayerManager.h"
#include "game/net/PlayerSpawner.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Managers, a ground of 20 x 20 (top at 0) and three one-unit spawners above it; "Pit" is a
// spawner with nothing below.
class SpawningTest : public test::WorldFixture {
 protected:
  // Loads the level with the scope already open, so the managers can be reached through the
  // registry from the first step. The player id is set to "0" last: bodies asked for "0" are this
  // player's own, those for "5" are not.
  void SetUp() override {
    RegisterAllTypes();
    UseMemoryContent(R"({"scenes": ["level"]})");
    AddTemplate("Body", R"({"components": [{"type": "NetworkView"}, {"type": "CharacterSystem"}]})");
    AddScene("level", R"({"objects": [
      {"name": "Managers", "components": [{"type": "GameManager"}, {"type": "PlayerManager", "DisabledSpawn": true},
        {"type": "CharacterManager", "CharacterPresets": [{"CharacterTemplate": {"template": "Body"}, "Name": "A"},
                                                          {"CharacterTemplate": {"template": "Body"}, "Name": "B"},
                                                          {"Name": "No template"}]},
        {"type": "FendrelManager"}]},
      {"name": "Ground", "position": [0, -0.5, 0], "scale": [20, 1, 20], "components": [{"type": "BoxCollider"}]},
      {"name": "S0", "position": [-5, 3, 0], "components": [{"type": "PlayerSpawner"}]},
      {"name": "S1", "position": [0, 3, 0], "components": [{"type": "PlayerSpawner"}]},
      {"name": "S2", "position": [5, 3, 0], "components": [{"type": "PlayerSpawner"}]}]})");
    scope_ = std::make_unique<World::Scope>(world());
    Load("level");
    Step();
    Fendrel::gameManager()->PlayerID = "0";
  }
  // The world goes first, while its scope is still open. Left to the destructors the order would
  // be reversed, since scope_ belongs to this class and is destroyed before the members of the
  // base.
  void TearDown() override {
    world_.reset();
    scope_.reset();
  }
  PlayerManager& pm() { return *Fendrel::playerManager().get(); }
  size_t Bodies() { return world().FindObjectsOfType<CharacterSystem>().size(); }
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(SpawningTest, AnIndexOutsideThePresetTableOrWithoutTemplateSpawnsNothing) {
  // The table holds presets 0 to 2, so -1 and 3 lie outside it, and 2 is inside but has no
  // template. Index 1 is then used to show that the same call does succeed.
  for (int index : {-1, 3, 2}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(pm().InstantiatePlayerObject("0", "", "", "", index, "", -1));
  }
  Step();
  EXPECT_EQ(Bodies(), 0u);
  EXPECT_FALSE(pm().playingCharacter);
  EXPECT_TRUE(pm().InstantiatePlayerObject("0", "", "", "", 1, "", -1));
  EXPECT_EQ(Bodies(), 1u);
}

TEST_F(SpawningTest, ASpawnerNumberOutOfRangeIsDrawnAtRandomAndAValidOneIsKept) {
  std::set<float> xs;
  // Spawner number 7 does not exist among three, so each call draws one. With even odds a given
  // spawner is missed 40 times with a chance of (2/3)^40, about 1 in 11 million, so the set can be
  // expected to hold all three positions.
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(pm().InstantiatePlayerObject("5", "", "", "", 0, "", 7));
    for (CharacterSystem* c : world().FindObjectsOfType<CharacterSystem>()) {
      xs.insert(c->transform().position().x);
      // Each body is removed before the next draw, so a pass records the position of its own body
      // alone.
      world().Destroy(&c->gameObject());
    }
    Step();
  }
  // The values compare exactly because a spawner of scale 1 adds no sideways offset.
  EXPECT_EQ(xs, (std::set<float>{-5.0f, 0.0f, 5.0f}));
  // Number 2 is valid and is the spawner at x = 5. All five bodies must stand there, where a
  // random draw would almost surely scatter them.
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(pm().InstantiatePlayerObject("5", "", "", "", 0, "", 2));
  for (CharacterSystem* c : world().FindObjectsOfType<CharacterSystem>()) {
    EXPECT_FLOAT_EQ(c->transform().position().x, 5.0f);
    EXPECT_NEAR(c->transform().position().y, 1.0f, 1e-4);  // the ground plus (0, 1, 0)
  }
  // A body for another player is not this player's.
  EXPECT_FALSE(pm().playingCharacter);
}

TEST_F(SpawningTest, WithNoGroundWithinAThousandUnitsTheCharacterStaysAtTheSpawnersHeight) {
  GameObject& pit = world().CreateObject("Pit");
  // The ground reaches 10 units from the origin, so nothing lies below x = 50 and z = 50.
  pit.transform().SetPosition({50, 7, 50});
  auto* spawner = pit.AddComponent<PlayerSpawner>();
  EXPECT_EQ(spawner->DetectGround({50, 7, 50}), Vec3(50, 7, 50));
  GameObject& high = world().CreateObject("High");
  high.transform().SetPosition({0, 1001, 0});
  EXPECT_EQ(high.AddComponent<PlayerSpawner>()->SpawnPoint(), Vec3(0, 1001, 0));  // the ground is 1001 below
}

// The offsets run from minus half the scale, rounded down to a whole number, up to but not
// including plus that half. Scale 10 gives -5 to 4, and scale 3 gives a half of 1 and so -1 and 0.
TEST(PlayerSpawnerArea, OffsetsAreWholeUnitsInsideTheArea) {
  World world;
  World::Scope scope(world);
  GameObject& go = world.CreateObject("Area");
  go.transform().SetPosition({0.5f, 5, 0.5f});
  go.transform().SetLocalScale({10, 1, 3});
  auto* spawner = go.AddComponent<PlayerSpawner>();
  std::set<int> dx, dz;
  for (int i = 0; i < 400; ++i) {
    const Vec3 p = spawner->SpawnPoint();  // no physics ground: the point itself
    // The spawner stands at 0.5, so that is taken off first; rounding then removes any float error
    // and leaves the whole offset.
    dx.insert(static_cast<int>(std::lround(p.x - 0.5f)));
    dz.insert(static_cast<int>(std::lround(p.z - 0.5f)));
    EXPECT_EQ(p.y, 5.0f);
  }
  EXPECT_EQ(dx, (std::set<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4}));
  EXPECT_EQ(dz, (std::set<int>{-1, 0}));
}

TEST_F(SpawningTest, ChoosingASavedCharacterClampsItsPresetAndNamesTheSession) {
  CharacterManager& cm = *Fendrel::characterManager().get();
  struct Case {
    int32_t index;
    int expected;
  };
  // Three presets allow indices 0 to 2, so 9 becomes 2 and -4 becomes 0. The clamp goes by the
  // table's size: index 2 is accepted here although that preset has no template.
  for (const Case& c : {Case{1, 1}, Case{9, 2}, Case{-4, 0}}) {
    SCOPED_TRACE(c.index);
    cm.SetupCharacter({"Ada", "key-" + std::to_string(c.index), c.index});
    EXPECT_EQ(cm.CharacterIndex, c.expected);
    EXPECT_EQ(Fendrel::gameManager()->UserName, "Ada");
    EXPECT_EQ(Fendrel::gameManager()->CharacterKey, "key-" + std::to_string(c.index));
  }
  cm.SelectedCharacter.CharacterIndex = 1;
  cm.SetCharacter();
  EXPECT_EQ(cm.CharacterIndex, 1);
  cm.SelectCreateCharacter(2);
  EXPECT_EQ(cm.characterCreate(), (CharacterSaveData{"", "", 2}));

  // With an empty table the index is kept as given and the session is left alone.
  cm.CharacterPresets.clear();
  Fendrel::gameManager()->UserName = "Bo";
  // With no presets there is no range to clamp to, so 5 is kept, and the return comes before the
  // name and key are handed to the session.
  cm.SetupCharacter({"Cy", "k", 5});
  EXPECT_EQ(cm.CharacterIndex, 5);
  EXPECT_EQ(Fendrel::gameManager()->UserName, "Bo");
}

}  // namespace
}  // namespace gorrim
