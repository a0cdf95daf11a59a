/*
 * Drives one networked target through a LoopbackSession that holds a host world and a client
 * world, and checks which side may change its health. Build gives both worlds the same target
 * before the session starts. A test then acts on one copy through On, advances the session with
 * Step so messages can arrive, and reads the other copy through Target. The host's hit points,
 * identity and death reach the client, while health calls sent by the client leave the host's
 * target unchanged.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "tests/game/characters/CharacterTestSupport.h"

namespace gorrim {
namespace {

using test::MessageProbe;

// A host and one client, each holding the same networked target built in the same order
// (so both copies share a view id) and the same ragdoll template.
class DamageNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterCharacterTestTypes();
    session_ = std::make_unique<LoopbackSession>(1);
    Build(session_->host(), hostDeaths_);
    Build(session_->client(0), clientDeaths_);
    ASSERT_TRUE(session_->Start());
    session_->Step(2);
  }
  static void Build(World& w, int& deaths) {
    World::Scope scope(w);
    test::DefinePainClips(w);
    w.CreateTemplateObject("Ragdoll");
    GameObject& go = w.CreateObject("Target");
    go.AddComponent<NetworkView>();
    go.AddComponent<AudioSource>();
    auto* dm = go.AddComponent<DamageManager>();
    dm->SoundPain = {"pain_a"};
    dm->DeadReplacement = w.Template("Ragdoll");
    // The count goes to a fixture member because the probe is destroyed together with its target,
    // before the test reads it.
    go.AddComponent<MessageProbe>()->deathsOut = &deaths;
  }
  World& host() { return session_->host(); }
  World& client() { return session_->client(0); }
  // Looks the target up by name on every call and gives null once it has been removed. On
  // dereferences the result unchecked, so it may be used only while that world still has its
  // target.
  static DamageManager* Target(World& w) {
    GameObject* go = w.Find("Target");
    return go ? go->GetComponent<DamageManager>() : nullptr;
  }
  template <class F>
  void On(World& w, F f) {
    World::Scope scope(w);
    f(*Target(w));
  }

  std::unique_ptr<LoopbackSession> session_;
  int hostDeaths_ = 0;
  int clientDeaths_ = 0;
};

TEST_F(DamageNetworkTest, TheClientsCopyFollowsTheHostsHitPointsAndDeath) {
  On(host(), [](DamageManager& dm) { dm.InitializeData(); });
  EXPECT_TRUE(host().log().Contains("initialize character: Target hp:100"));
  session_->Step(2);
  EXPECT_TRUE(client().log().Contains("initialize character: Target hp:100"));
  EXPECT_TRUE(Target(client())->isInitialized());

  On(host(), [](DamageManager& dm) {
    dm.ID = "7";
    dm.Team = "red";
    dm.ApplyDamage(30, {0, 0, 3}, "9", "blue");
  });
  session_->Step(2);
  DamageManager& copy = *Target(client());
  EXPECT_EQ(copy.HP, 70);
  EXPECT_EQ(copy.ID, "7");
  EXPECT_EQ(copy.Team, "red");
  EXPECT_EQ(copy.LastHitByID, "9");
  EXPECT_EQ(copy.hitDirection(), Vec3(0, 0, 3));
  EXPECT_EQ(client().system<Audio>().CountPlays("pain_a"), 0);  // a forwarded hit is silent

  // A client's own damage call changes nothing there but is heard.
  On(client(), [](DamageManager& dm) { dm.ApplyDamage(50, {0, 0, 1}, "9", "blue"); });
  EXPECT_EQ(copy.HP, 70);
  EXPECT_EQ(client().system<Audio>().CountPlays("pain_a"), 1);

  // The earlier hit left 70, so this one brings the host to exactly 0. The reference copy must not
  // be used after the steps that follow, since the client's object goes too.
  On(host(), [](DamageManager& dm) { dm.ApplyDamage(70, {0, 0, 1}, "9", "blue"); });
  session_->Step(3);
  EXPECT_EQ(host().Find("Target"), nullptr);
  EXPECT_EQ(client().Find("Target"), nullptr);
  EXPECT_EQ(hostDeaths_, 1);
  EXPECT_EQ(clientDeaths_, 0);  // only the host decides death
  EXPECT_NE(host().Find("Ragdoll(Clone)"), nullptr);
  EXPECT_NE(client().Find("Ragdoll(Clone)"), nullptr);
  EXPECT_EQ(host().system<Network>().bufferedCount(), 0u);
}

// HP is written directly because ApplyDamage on a client leaves it unchanged. A value of -10 would
// be fatal in a world that decides death for itself.
TEST_F(DamageNetworkTest, AClientNeverDecidesDeathItself) {
  On(client(), [](DamageManager& dm) { dm.HP = -10; });
  session_->Step(3);
  DamageManager* copy = Target(client());
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->isAlive);
  EXPECT_EQ(copy->HP, -10);
  EXPECT_EQ(clientDeaths_, 0);
}

TEST_F(DamageNetworkTest, HealthCallsFromAClientAreDroppedAndLogged) {
  struct Case {
    const RemoteCall& call;
    ValueList args;
  };
  // The arguments differ from the target's starting state, so an accepted call would show at the
  // end: 60 damage, for instance, would leave 40 instead of 100.
  const Case cases[] = {
      {DamageManager::kApplyDamageRpc,
       {Value(int32_t{60}), Value(Vec3(0, 0, 1)), Value(std::string("1")), Value(std::string(""))}},
      {DamageManager::kUpdateDataRpc, {Value(std::string("1")), Value(std::string("cheat")), Value(int32_t{5000})}},
      {DamageManager::kInitializeDataRpc, {Value(int32_t{5000})}},
  };
  for (const Case& c : cases) {
    const std::string name(c.call.name.text);
    SCOPED_TRACE(name);
    On(client(), [&](DamageManager& dm) { dm.networkView()->RPCWithArgs(c.call, RpcTarget::Others, c.args); });
    session_->Step(2);
    EXPECT_TRUE(host().log().ContainsFragment("dropped call '" + name + "' from peer 1"));
  }
  DamageManager& original = *Target(host());
  EXPECT_EQ(original.HP, 100);
  EXPECT_EQ(original.Team, "");
  EXPECT_FALSE(original.isInitialized());
}

}  // namespace
}  // namespace gorrim
