/*
 * Runs a host world and a client world side by side in one process and checks which character
 * state crosses between them, and which calls the host turns down. The fixture builds the same
 * objects in both worlds, starts the session, and then each test changes one copy, steps the
 * session and reads the other copy. Work on a world goes through On, which makes that world the
 * scoped one, while the stepping happens outside it. Several tests hand a body to peer 1, the
 * client, and need a few steps afterwards for that to reach the client.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "game/characters/CharacterDriver.h"
#include "game/characters/CharacterLiving.h"
#include "game/characters/Seat.h"
#include "game/characters/HumanCharacter.h"
#include "game/characters/PlayerCharacter.h"
#include "tests/game/characters/player/PlayerTestSupport.h"

namespace gorrim {
namespace {

// A host and one client, each holding the same body and target, built in the same order so
// that both copies share their view ids. The body is the host's (scene identity, owner 0).
class CharacterNetworkTest : public ::testing::Test {
 protected:
  // Both worlds must be complete before Start, because the bodies are matched by view id and not
  // sent over. The two steps let the session settle before a test touches anything.
  void SetUp() override {
    test::RegisterCharacterTestTypes();
    session_ = std::make_unique<LoopbackSession>(1);
    Build(host());
    Build(client());
    ASSERT_TRUE(session_->Start());
    session_->Step(2);
  }
  // An object with a NetworkView added here lands in both worlds at the same place in the order,
  // which keeps the ids paired. Adding one to a single world before Start would shift the ids
  // after it.
  static void Build(World& w) {
    World::Scope scope(w);
    std::string error;
    // The clip is a generated 0.1 second tone, so plays of "hit" can be counted without a sound
    // file.
    EXPECT_TRUE(w.system<Audio>().clips().Define("hit", {{"tone", {{"duration", 0.1}}}}, error)) << error;
    GameObject& ground = w.CreateObject("Ground");
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.transform().SetLocalScale({40, 1, 40});
    ground.AddComponent<BoxCollider>();
    GameObject& body = w.CreateObject("Body");
    body.transform().SetPosition({0, 1, 0});
    body.AddComponent<NetworkView>();
    body.AddComponent<AudioSource>();
    body.AddComponent<CharacterController>()->height = 1.8f;
    body.AddComponent<CharacterMotor>();
    body.AddComponent<FPSRayActive>();
    body.AddComponent<Animator>();  // a human body runs its update only with an animator
    auto* c = body.AddComponent<HumanCharacter>();
    c->DamageSound = {"hit"};
    body.AddComponent<CharacterLiving>();
    // The target has no NetworkView, so a hit on the client's copy shows that the shot itself was
    // run there. It stands 3 units ahead of the body along z.
    GameObject& target = w.CreateObject("Target");
    target.transform().SetPosition({0, 2, 3});
    target.AddComponent<BoxCollider>();
    target.AddComponent<test::MessageProbe>();
    GameObject& lamp = w.CreateObject("Lamp");
    lamp.transform().SetPosition({5, 1, 0});
    lamp.AddComponent<NetworkView>();
    lamp.AddComponent<PlayerCharacter>();
  }
  World& host() { return session_->host(); }
  World& client() { return session_->client(0); }
  // These look objects up by the names given in Build and dereference the result unchecked, so the
  // names must stay in step.
  static CharacterSystem& Body(World& w) { return *w.Find("Body")->GetComponent<CharacterSystem>(); }
  static PlayerCharacter& Lamp(World& w) { return *w.Find("Lamp")->GetComponent<PlayerCharacter>(); }
  static CharacterLiving& Living(World& w) { return *w.Find("Body")->GetComponent<CharacterLiving>(); }
  static test::MessageProbe& Target(World& w) { return *w.Find("Target")->GetComponent<test::MessageProbe>(); }
  template <class F>
  void On(World& w, F f) {
    // The scope closes when f returns, before the caller steps the session.
    World::Scope scope(w);
    f();
  }

  std::unique_ptr<LoopbackSession> session_;
};

TEST_F(CharacterNetworkTest, AClientTakesOnlyTheIdAndKeyOfTheHostsPlayerInfo) {
  On(client(), [&] {
    CharacterSystem& c = Body(client());
    // These values differ from what the host is about to send, so an overwrite on the client would
    // show.
    c.Team = "blue";
    c.UserName = "Local";
    c.UserID = "u-local";
  });
  On(host(), [&] { Body(host()).ReceivePlayerInfo("1", "red", "key7", "Bo", "u-bo"); });
  session_->Step(2);
  const CharacterSystem& copy = Body(client());
  EXPECT_EQ(copy.ID, "1");
  EXPECT_EQ(copy.CharacterKey, "key7");
  EXPECT_EQ(copy.Team, "blue");
  EXPECT_EQ(copy.UserName, "Local");
  EXPECT_EQ(copy.UserID, "u-local");
  EXPECT_EQ(Body(host()).Team, "red");
  EXPECT_EQ(Body(host()).UserID, "u-bo");
}

TEST_F(CharacterNetworkTest, TheShooterHearsItsHitAtOnceAndAgainWhenItsShotArrives) {
  On(host(), [&] {
    CharacterSystem& c = Body(host());
    // The length is set on the host's copy alone, yet the client's copy of the target must be hit
    // too.
    c.DamageLength = 5;
    c.DoDamage();
    // Its own call runs here at once, and the prediction adds its sound as well.
    EXPECT_EQ(host().system<Audio>().CountPlays("hit"), 2);
  });
  session_->Step(3);
  // Still 2: the shot does not come back to the host as a further play. Damage is counted apart
  // from sound, with one hit in each world.
  EXPECT_EQ(host().system<Audio>().CountPlays("hit"), 2);
  EXPECT_EQ(client().system<Audio>().CountPlays("hit"), 1);
  EXPECT_EQ(Target(host()).hits.size(), 1u);
  EXPECT_EQ(Target(client()).hits.size(), 1u);
}

TEST_F(CharacterNetworkTest, TheOwnersTransformIsFollowedHalfwayAndOthersAreRefused) {
  On(host(), [&] { Body(host()).gameObject().transform().SetPosition({8, 1, 0}); });
  session_->Step(1);
  On(host(), [&] { Body(host()).gameObject().transform().SetPosition({8, 1, 0}); });
  session_->Step(6);
  // The gap of 8 shrinks to 4, 2, 1 and then 0.5, so passing 7 takes at least four updates, and
  // halving does not quite reach 8.
  const float x = Body(client()).transform().position().x;
  EXPECT_GT(x, 7.0f);  // halving the gap every frame
  EXPECT_LT(x, 8.0f);

  // The client does not control the host's body: its transform and shots are dropped.
  On(client(), [&] {
    // The calls go straight through the view, so it is the host's own check that has to stop them.
    NetworkView* view = Body(client()).networkView();
    view->RPC(CharacterSystem::kUpdateTransformRpc, RpcTarget::Others, Vec3(-9, 1, 0), math::kIdentity, Vec3(0.0f));
    view->RPC(CharacterSystem::kDoDamageRpc, RpcTarget::Others, Vec3(0, 2, 0), std::string("0,0,1"), int32_t(99), 5.0f,
              int32_t(1), std::string(""), std::string(""));
  });
  session_->Step(3);
  // One accepted update would already fail this: halfway from 8 to -9 is -0.5.
  EXPECT_GT(Body(host()).transform().position().x, 0.0f);
  EXPECT_TRUE(Target(host()).hits.empty());
  EXPECT_TRUE(host().log().ContainsFragment("dropped call 'UpdateTransform' from peer 1"));
  EXPECT_TRUE(host().log().ContainsFragment("dropped call 'doDamage' from peer 1"));
}

TEST_F(CharacterNetworkTest, APlayersStepIsFollowedAndItsTeleportRefused) {
  On(host(), [&] { host().system<Network>().SetAuthority(*Body(host()).networkView(), 1); });
  session_->Step(2);
  // Moves the client's own copy as well as reporting the position, so if that copy is later found
  // near the start, the host must have sent it back.
  auto report = [&](Vec3 p) {
    On(client(), [&] {
      Body(client()).transform().SetPosition(p);
      Body(client()).networkView()->RPC(CharacterSystem::kUpdateTransformRpc, RpcTarget::Others, p, math::kIdentity, Vec3(0.0f));
    });
    session_->Step(2);
  };
  const Vec3 start = Body(host()).transform().position();
  report(start + Vec3(0.05f, 0, 0));  // a step: followed halfway
  // Half of 0.05 is 0.025, which clears the 0.01 margin.
  EXPECT_GT(Body(host()).transform().position().x, start.x + 0.01f);
  report(start + Vec3(40, 0, 0));  // 40 units in one update
  // Following this report halfway would put the body about 20 units off, far outside the 0.1
  // allowed.
  EXPECT_LT(Body(host()).transform().position().x, start.x + 0.1f) << "the host keeps the body where it was";
  EXPECT_TRUE(host().log().ContainsFragment("dropped call 'UpdateTransform' from peer 1 to view"));
  EXPECT_TRUE(host().log().ContainsFragment("the character cannot move that fast"));
  EXPECT_LT(Body(client()).transform().position().x, start.x + 0.1f) << "the player's copy is sent back to the host's";

  // A flood of refused reports (a third of a second) is answered at most once.
  int answered = 0;
  // Ten reports of two steps make 20 frames. Every round puts the client's copy 40 units away
  // again, so a copy near the start counts as one fresh answer.
  for (int i = 0; i < 10; ++i) {
    report(start + Vec3(40, 0, 0));
    if (Body(client()).transform().position().x < start.x + 0.1f) ++answered;
  }
  EXPECT_LE(answered, 1);
}

TEST_F(CharacterNetworkTest, TheHostKeepsFoodAndWaterAndAnswersItsPlayersRequests) {
  On(host(), [&] {
    Body(host()).ReceivePlayerInfo("1", "", "", "", "");
    host().system<Network>().SetAuthority(*Body(host()).networkView(), 1);
  });
  session_->Step(2);
  On(client(), [&] {
    // Negative amounts take away: 100 - 30 leaves 70 food and 100 - 20 leaves 80 water. The few
    // steps here stay well short of a second, so the normal running down does not disturb the
    // numbers.
    Living(client()).Eating(-30);
    Living(client()).Drinking(-20);
    EXPECT_EQ(Living(client()).Hungry, 100);  // a client only asks
  });
  session_->Step(3);
  EXPECT_EQ(Living(host()).Hungry, 70);
  EXPECT_EQ(Living(host()).Water, 80);
  EXPECT_EQ(Living(client()).Hungry, 70);
  EXPECT_EQ(Living(client()).Water, 80);

  On(host(), [&] {
    Body(host()).HP = 50;
    Living(host()).Healing(10);
  });
  session_->Step(3);
  EXPECT_EQ(Body(host()).HP, 60);
}

TEST_F(CharacterNetworkTest, ASeatHoldingAnotherPeersCharacterReadsFreeHere) {
  Seat* seat = nullptr;
  // The car and the driver exist on the client alone, so what the seat reports depends on who
  // controls the body, not on a seat on the host.
  On(client(), [&] {
    GameObject& car = client().CreateObject("Car");
    seat = car.AddComponent<Seat>();
    auto* driver = Body(client()).gameObject().AddComponent<CharacterDriver>();
    seat->GetIn(driver);
    EXPECT_TRUE(seat->Active);
  });
  session_->Step(2);
  // Active was true right after GetIn and has turned false within two steps, so a reading taken at
  // once does not show the lasting state.
  EXPECT_FALSE(seat->Active);                                          // the body's identity is the host's
  EXPECT_EQ(Body(client()).transform().parent(), &seat->transform());  // still carried along

  // Once the host hands the body to this peer's player, the seat is that player's to drive.
  On(host(), [&] { host().system<Network>().SetAuthority(*Body(host()).networkView(), 1); });
  session_->Step(2);
  On(client(), [&] { seat->GetIn(Body(client()).gameObject().GetComponent<CharacterDriver>()); });
  session_->Step(2);
  EXPECT_TRUE(seat->Active) << "driven by the player who controls the body";
}

// The host owns every body it spawns; the player it hands a body to is the one whose
// flashlight switch the others see.
TEST_F(CharacterNetworkTest, ThePlayerControllingABodySendsItsFlashlightSwitch) {
  // The lamp body has its own view, so handing it over leaves the control of "Body" as it was.
  On(host(), [&] { host().system<Network>().SetAuthority(*Lamp(host()).networkView(), 1); });
  session_->Step(2);
  On(client(), [&] {
    Lamp(client()).ToggleFlashlight = true;
    Lamp(client()).ToggleFlash();
  });
  session_->Step(3);
  EXPECT_TRUE(Lamp(host()).ToggleFlashlight);
}

}  // namespace
}  // namespace gorrim
