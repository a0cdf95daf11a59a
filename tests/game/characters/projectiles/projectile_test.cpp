/*
 * Follows projectiles from launch to end, first in one world and then across a host and a client.
 * A grenade waits out its duration, then leaves its spawn template at its own position with its
 * owner's data; a moving bullet just flies and disappears. The network test checks that the host's
 * pose, owner and end of life reach the client's copy.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/scene/ContentLibrary.h"
#include "tests/game/items/interact/InteractTestTypes.h"
#include "game/characters/Explosion.h"
#include "game/characters/Projectile.h"
#include "game/characters/ProjectileMove.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// A grenade that turns into a harmless blast (no physics needed: radius 0.1 and nothing near).
void AddGrenadeContent(ContentLibrary& c) {
  // The blast carries no NetworkView, so it is not a network object: each world has to create its
  // own when its grenade ends.
  c.AddTemplateText("Blast", R"({"components": [{"type": "Explosion", "Radius": 0.1, "Duration": 1}]})");
  c.AddTemplateText("Grenade", R"({"components": [{"type": "NetworkView"},
      {"type": "Projectile", "Duration": 3, "Spawn": {"template": "Blast"}}]})");
}

class ProjectileTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::RegisterInteractTestTypes();
    UseMemoryContent(R"({"scenes": ["empty"]})");
    AddGrenadeContent(*content);
    AddScene("empty", R"({"objects": []})");
    Load("empty");
  }
};

TEST_F(ProjectileTest, AProjectileTurnsIntoItsSpawnAfterItsDurationCarryingItsOwner) {
  GameObject* grenade = world().Instantiate("Grenade", Vec3(1, 2, 3));
  ASSERT_NE(grenade, nullptr);
  auto* projectile = grenade->GetComponent<Projectile>();
  // The owner is set on the instance after creation and must be copied to the blast when the
  // grenade turns into it.
  projectile->OwnerID = "4";
  projectile->OwnerTeam = "red";
  Ref<GameObject> ref = grenade;
  // 2.9 seconds is just short of the duration of 3 and 3.1 is just past it; the blast lasts 1
  // second, so it is still there to be inspected.
  Advance(2.9f);
  EXPECT_TRUE(ref);
  EXPECT_EQ(world().Find("Blast(Clone)"), nullptr);
  Advance(0.2f);
  EXPECT_FALSE(ref);
  GameObject* blast = world().Find("Blast(Clone)");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->transform().position(), Vec3(1, 2, 3));
  EXPECT_EQ(blast->GetComponent<Explosion>()->OwnerID, "4");
  EXPECT_EQ(blast->GetComponent<Explosion>()->OwnerTeam, "red");
}

// Loading a level also destroys the grenade, but that must not count as its end: a blast created
// then would turn up in the new level.
TEST_F(ProjectileTest, NothingIsLeftBehindWhenTheLevelGoes) {
  world().Instantiate("Grenade");
  Load("empty");
  Step(2);
  EXPECT_EQ(world().Find("Blast(Clone)"), nullptr);
}

TEST_F(ProjectileTest, AFastProjectileFliesStraightAheadAndGoesAfterTwoSeconds) {
  GameObject& bullet = world().CreateObject("Bullet");
  // Forward is +Z, and 90 degrees about Y turns it to +X, so 1 second at speed 10 should give x =
  // 10 and leave z at 0.
  bullet.transform().SetRotation(math::Euler(0, 90, 0));  // facing +X
  bullet.AddComponent<ProjectileMove>()->Speed = 10;
  Ref<GameObject> ref = &bullet;
  Advance(1.0f);
  EXPECT_NEAR(bullet.transform().position().x, 10.0f, 0.25f);
  EXPECT_NEAR(bullet.transform().position().z, 0.0f, 1e-4f);
  Advance(1.1f);
  EXPECT_FALSE(ref);
}

// The host fires; the client's copy follows its pose and turns into its own spawn when the
// network layer removes it.
TEST(ProjectileNetworkTest, TheOwnersCopyDecidesAndTheOthersFollow) {
  test::RegisterInteractTestTypes();
  LoopbackSession session(1);
  for (World* w : {&session.host(), &session.client(0)}) {
    std::string error;
    auto lib = ContentLibrary::FromMemory(R"({"scenes": ["empty"]})", error);
    ASSERT_TRUE(lib) << error;
    AddGrenadeContent(*lib);
    lib->AddSceneText("empty", R"({"objects": []})");
    w->SetSceneProvider(std::move(lib));
    // The scope makes this world the current one while its scene loads, since host and client
    // share one process.
    World::Scope scope(*w);
    ASSERT_TRUE(w->LoadSceneNow("empty"));
  }
  ASSERT_TRUE(session.Start());
  GameObject* fired = nullptr;
  {
    World::Scope scope(session.host());
    fired = session.host().system<Network>().Instantiate("Grenade", Vec3(0, 1, 0), Quat(1, 0, 0, 0), 3);
  }
  ASSERT_NE(fired, nullptr);
  // Set on the host only, after the spawn, so the client can learn it only through the updates
  // that follow.
  fired->GetComponent<Projectile>()->OwnerID = "0";
  ASSERT_TRUE(session.StepUntil([&] { return session.client(0).Find("Grenade(Clone)") != nullptr; }, 10));
  fired->transform().SetPosition({5, 1, 0});
  session.Step(3);
  GameObject* copy = session.client(0).Find("Grenade(Clone)");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->transform().position(), Vec3(5, 1, 0));
  EXPECT_EQ(copy->GetComponent<Projectile>()->OwnerID, "0");

  ASSERT_TRUE(session.StepUntil([&] { return session.client(0).Find("Grenade(Clone)") == nullptr; }, 200));
  EXPECT_NE(session.host().Find("Blast(Clone)"), nullptr);
  // The client's blast is looked for one step after its grenade has gone, to let the spawn made on
  // removal appear.
  session.Step(1);
  GameObject* clientBlast = session.client(0).Find("Blast(Clone)");
  ASSERT_NE(clientBlast, nullptr);
  EXPECT_EQ(clientBlast->transform().position(), Vec3(5, 1, 0));
}

}  // namespace
}  // namespace gorrim
