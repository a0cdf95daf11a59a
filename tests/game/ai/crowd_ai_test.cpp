#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/ai/AICharacterController.h"
#include "game/ai/AIManager.h"
#include "game/ai/MassiveAIController.h"
#include "game/characters/CharacterMotor.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "tests/game/characters/CharacterTestSupport.h"

namespace gorrim {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// Builds a floor, a "Player"-tagged target that counts its hits, and crowd characters.
struct Yard {
  static void Floor(World& w) {
    GameObject& ground = w.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.transform().SetLocalScale({200, 1, 200});
    ground.AddComponent<BoxCollider>();
  }
  static GameObject& Player(World& w, Vec3 at) {
    GameObject& p = w.CreateObject("Player");
    p.tag = "Player";
    p.transform().SetPosition(at);
    auto* box = p.AddComponent<BoxCollider>();
    box->SetSize({0.6f, 1.8f, 0.6f});
    box->SetCenter({0, 0.9f, 0});
    p.AddComponent<test::MessageProbe>();
    return p;
  }
  // A player with a character's body, the capsule of a character controller, as players
  // have in the levels.
  static GameObject& BodyPlayer(World& w, Vec3 at) {
    GameObject& p = w.CreateObject("Player");
    p.tag = "Player";
    p.transform().SetPosition(at);
    auto* cc = p.AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->SetCenter({0, 0.9f, 0});
    p.AddComponent<test::MessageProbe>();
    return p;
  }
  static AICharacterController& Walker(World& w, Vec3 at, bool networked = false) {
    GameObject& go = w.CreateObject("Walker");
    go.tag = "Enemy";
    go.transform().SetPosition(at);
    if (networked) go.AddComponent<NetworkView>();
    auto* cc = go.AddComponent<CharacterController>();
    cc->height = 1.8f;
    cc->SetCenter({0, 0.9f, 0});
    go.AddComponent<CharacterMotor>();
    go.AddComponent<FPSRayActive>()->IgnoreTag = {"Enemy"};  // strikes players, spares its kind
    auto* c = go.AddComponent<CharacterSystem>();
    c->PrimaryWeaponDistance = 2;
    c->DamageLength = 3;
    c->DamageOffset = {0, 1, 0};
    c->Damage = 5;
    return *go.AddComponent<AICharacterController>();
  }
};

class CrowdAITest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterCharacterTestTypes();
    world = std::make_unique<World>();
    scope = std::make_unique<World::Scope>(*world);
    Yard::Floor(*world);
  }
  void Seconds(double s) {
    for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world->Step();
  }
  std::unique_ptr<World> world;
  std::unique_ptr<World::Scope> scope;
};

TEST_F(CrowdAITest, TakesAPlayerAt15MetresWalksUpAndAttacksInMoodZeroAtMostTwiceASecond) {
  GameObject& player = Yard::Player(*world, {0, 1.5f, 15});  // on a ledge above the walker's middle
  AICharacterController& ai = Yard::Walker(*world, {0, 0, 0});
  world->Step();
  EXPECT_EQ(ai.ObjectTarget.get(), &player);
  Seconds(1);
  const Vec3 p = ai.transform().position();
  EXPECT_GT(p.z, 0.5f) << "walks toward the player";
  EXPECT_GT(ai.transform().forward().z, 0.9f) << "faces the player";
  EXPECT_NEAR(ai.transform().up().y, 1.0f, 1e-4f) << "upright, though the player stands higher";

  // Within 2 m: mood 0 attacks every 0.5 s at most, a passive mood never.
  auto& probe = *player.GetComponent<test::MessageProbe>();
  player.transform().SetPosition(p + Vec3(0, 0, 1.5f));
  ai.aiState = 0;
  ai.aiTime = 100000;
  world->Step();
  probe.hits.clear();
  Seconds(2);
  EXPECT_GE(probe.hits.size(), 3u);
  EXPECT_LE(probe.hits.size(), 4u);
  ai.aiState = 2;
  probe.hits.clear();
  Seconds(2);
  EXPECT_TRUE(probe.hits.empty());
  ai.BrutalMode = true;
  Seconds(1);
  EXPECT_FALSE(probe.hits.empty()) << "brutal mode attacks in any mood";
}

TEST_F(CrowdAITest, DropsTheTargetAt25MetresAndPatrolsAroundItsSpawnPoint) {
  GameObject& player = Yard::Player(*world, {0, 0, 10});
  AICharacterController& ai = Yard::Walker(*world, {0, 0, 0});
  world->Step();
  ASSERT_EQ(ai.ObjectTarget.get(), &player);
  world->Step();
  ai.aiState = 0;
  ai.aiTime = 100000;
  player.transform().SetPosition({0, 0, 40});
  world->Step();  // measures against the old target position and aims anew
  world->Step();  // now 25 m or more away: dropped
  EXPECT_FALSE(ai.ObjectTarget);
  EXPECT_EQ(ai.aiState, 1);
  EXPECT_LE(std::abs(ai.PositionTarget.x - ai.positionTemp.x), ai.PatrolRange);
  EXPECT_LE(std::abs(ai.PositionTarget.z - ai.positionTemp.z), ai.PatrolRange);
  Seconds(0.5);
  EXPECT_FALSE(ai.ObjectTarget) << "too far to be taken again";
  ai.RushMode = true;
  world->Step();
  EXPECT_EQ(ai.ObjectTarget.get(), &player) << "rush mode takes it at any distance";
}

TEST_F(CrowdAITest, DiesOfItsLifeTimeWithoutATargetAndLivesOnWhileHunting) {
  Yard::Player(*world, {0, 0, 8});
  AICharacterController& hunter = Yard::Walker(*world, {0, 0, 0});
  AICharacterController& idle = Yard::Walker(*world, {80, 0, 80});
  idle.LifeTime = 3;
  hunter.LifeTime = 3;
  Seconds(4);
  EXPECT_TRUE(idle.character->dieByLifeTime);
  EXPECT_TRUE(!idle.character || idle.character->HP <= 0);
  EXPECT_FALSE(hunter.character->dieByLifeTime);
  EXPECT_GT(hunter.character->HP, 0);
}

TEST_F(CrowdAITest, AWallAheadMakesItJumpThenPauseBeforeTheNextJump) {
  GameObject& wall = world->CreateObject("Wall");
  wall.transform().SetPosition({0, 1, 1.3f});
  wall.AddComponent<BoxCollider>()->SetSize({4, 2, 1});  // its face 0.8 m ahead
  AICharacterController& ai = Yard::Walker(*world, {0, 0, 0});
  ai.PatrolRange = 0;  // stands still, facing the wall
  Seconds(0.5);
  const float firstJump = ai.jumpTemp;
  EXPECT_GT(firstJump, 0.0f);
  EXPECT_GE(ai.jumpTime, 0.0f);
  EXPECT_LE(ai.jumpTime, 1.9f + 1e-4f);
  // Within the pause the input is held cleared; after it the character jumps again.
  Seconds(2.5);
  EXPECT_GT(ai.jumpTemp, firstJump);
}

// The jump is for the level's walls: the bodies of the player it chases and of the crowd
// characters walking ahead of it are no walls, however close they come.
TEST_F(CrowdAITest, ChasingOverFlatGroundItNeverJumpsAtThePlayerOrItsOwnKind) {
  GameObject& player = Yard::BodyPlayer(*world, {0, 0, 8});
  AICharacterController& leader = Yard::Walker(*world, {0, 0, 3});
  AICharacterController& follower = Yard::Walker(*world, {0, 0, 1.8f});  // right on its heels
  for (AICharacterController* ai : {&leader, &follower}) {
    ai->aiState = 0;
    ai->aiTime = 100000;  // aggressive throughout
  }
  auto& probe = *player.GetComponent<test::MessageProbe>();
  float highest = 0.0f;
  int jumpInputs = 0;
  for (int frame = 0; frame < 8 * 60; ++frame) {
    world->Step();
    for (AICharacterController* ai : {&leader, &follower}) {
      highest = std::max(highest, ai->transform().position().y);
      jumpInputs += ai->character->Motor->inputJump ? 1 : 0;
    }
  }
  EXPECT_EQ(jumpInputs, 0) << "frames with the jump input set";
  EXPECT_LT(highest, 0.05f) << "both stay on the ground";
  EXPECT_LE(glm::distance(leader.transform().position(), player.transform().position()), leader.DistanceAttack)
      << "the leader walks into attack range";
  EXPECT_FALSE(probe.hits.empty()) << "and strikes";
}

// Clear of the wall, the way ahead is open and the character walks on instead of hopping:
// a pause of nothing (JumpRate 1) keeps the jump input set while the wall is ahead, and it
// must not stay set once the wall is behind.
TEST_F(CrowdAITest, OverALowWallItJumpsThenWalksOnWithoutHopping) {
  GameObject& wall = world->CreateObject("Wall");
  wall.transform().SetPosition({0, 0.5f, 2});
  wall.AddComponent<BoxCollider>()->SetSize({6, 1.0f, 0.4f});  // above its middle, below a jump
  GameObject& player = Yard::BodyPlayer(*world, {0, 0, 9});
  AICharacterController& ai = Yard::Walker(*world, {0, 0, 0});
  ai.JumpRate = 1;
  ai.aiState = 1;
  ai.aiTime = 100000;  // passive: walks up without striking
  float highest = 0.0f;
  for (int frame = 0; frame < 4 * 60; ++frame) {
    world->Step();
    highest = std::max(highest, ai.transform().position().y);
  }
  EXPECT_GT(highest, 0.5f) << "it jumped";
  ASSERT_GT(ai.transform().position().z, 2.5f) << "over the wall";
  float after = 0.0f;
  for (int frame = 0; frame < 3 * 60; ++frame) {
    world->Step();
    after = std::max(after, ai.transform().position().y);
  }
  EXPECT_LT(after, 0.05f) << "no more jumps on the open ground behind the wall";
  EXPECT_LE(glm::distance(ai.transform().position(), player.transform().position()), ai.DistanceAttack);
}

TEST_F(CrowdAITest, MassiveControllerDecidesForDisabledCharacters) {
  GameObject& player = Yard::Player(*world, {0, 0, 12});
  AICharacterController& ai = Yard::Walker(*world, {0, 0, 0});
  ai.SetEnabled(false);
  world->CreateObject("Crowd").AddComponent<MassiveAIController>();
  world->Step();
  EXPECT_EQ(ai.ObjectTarget.get(), &player);
  Seconds(1);
  EXPECT_GT(ai.transform().position().z, 0.5f);
  ai.LifeTime = 0.1f;
  Seconds(0.5);
  EXPECT_FALSE(ai.character->dieByLifeTime) << "the massive controller leaves the life time alone";
}

TEST_F(CrowdAITest, TargetRegistryAddsTagsOnceAndKeepsTheLastObjectsFound) {
  auto* manager = world->CreateObject("Targets").AddComponent<AIManager>();
  world->Step();
  world->log().ClearCapture();
  manager->Searching({"Player", "Player", "Loot"});
  EXPECT_EQ(world->log().Count("Add new target"), 2);
  EXPECT_TRUE(manager->checking("Loot"));
  EXPECT_FALSE(manager->checking("loot"));
  EXPECT_FALSE(manager->GetTargets("Food"));
  ASSERT_TRUE(manager->GetTargets("Player"));
  EXPECT_TRUE(manager->GetTargets("Player")->empty());
  GameObject& player = Yard::Player(*world, {0, 0, 0});
  Seconds(0.2);
  ASSERT_EQ(manager->GetTargets("Player")->size(), 1u);
  player.tag = "Untagged";
  Seconds(0.2);
  EXPECT_EQ(manager->GetTargets("Player")->size(), 1u) << "a refresh that finds nobody keeps the last objects";
}

// The host decides and moves its characters on the client with "MoveToPosition"; the
// client's copy decides nothing and never dies of a life time it cannot renew.
TEST(CrowdAINetworkTest, TheHostDecidesAndMoveToPositionMovesTheClientsCopy) {
  test::RegisterCharacterTestTypes();
  LoopbackSession session(1);
  for (World* w : {&session.host(), &session.client(0)}) {
    World::Scope scope(*w);
    Yard::Floor(*w);
    Yard::Player(*w, {0, 0, 12});
    Yard::Walker(*w, {0, 0, 0}, true).LifeTime = 2;
  }
  ASSERT_TRUE(session.Start());
  session.Step(2);
  auto walker = [](World& w) { return w.Find("Walker")->GetComponent<AICharacterController>(); };
  session.Step(90);
  AICharacterController* host = walker(session.host());
  AICharacterController* client = walker(session.client(0));
  ASSERT_TRUE(host && client);
  EXPECT_TRUE(host->ObjectTarget);
  EXPECT_FALSE(client->ObjectTarget) << "the client does not decide";
  EXPECT_GT(client->transform().position().z, 0.5f) << "moved by the host's calls";
  EXPECT_NEAR(client->transform().position().z, host->transform().position().z, 0.5f);
  // Without a target the host's character would die after 2 s; the client's copy, whose life
  // time is never renewed, keeps its hit points until the host decides.
  session.Step(240);
  EXPECT_GT(client->character->HP, 0);
  EXPECT_FALSE(client->character->dieByLifeTime);
}

// A character the host has stuck in the floor (its capsule wedged, finding no ground) stays
// where the host has it on the client: its copy is not carried down at a fall speed the host's
// body never makes.
TEST(CrowdAINetworkTest, AClientShowsAWedgedCharacterAtTheHostsHeight) {
  test::RegisterCharacterTestTypes();
  LoopbackSession session(1);
  for (World* w : {&session.host(), &session.client(0)}) {
    World::Scope scope(*w);
    Yard::Floor(*w);
    Yard::Player(*w, {0, 0, 12});
    Yard::Walker(*w, {0, -0.9f, 0}, true);  // feet 0.9 m under the floor
  }
  ASSERT_TRUE(session.Start());
  auto body = [](World& w) { return w.Find("Walker")->GetComponent<CharacterSystem>(); };
  float worst = 0.0f;
  session.Step(30);  // the copy takes the host's place from the first reports on
  for (int frame = 0; frame < 180; ++frame) {
    session.Step();
    worst = std::max(
        worst, std::fabs(body(session.host())->transform().position().y - body(session.client(0))->transform().position().y));
  }
  EXPECT_GT(body(session.host())->transform().position().z, 0.5f) << "the host walked it";
  EXPECT_LT(worst, 0.05f);
}

}  // namespace
}  // namespace gorrim
