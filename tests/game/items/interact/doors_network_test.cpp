#include <gtest/gtest.h>

#include <memory>

#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/items/InteractNames.h"
#include "tests/game/items/interact/InteractTestTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/DoorFrame.h"

namespace gorrim {
namespace {

// A host and one client, each with the same networked door built in the same order (so
// both copies share a view id).
class DoorNetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::RegisterInteractTestTypes();
    session_ = std::make_unique<LoopbackSession>(1);
    for (World* w : {&session_->host(), &session_->client(0)}) {
      World::Scope scope(*w);
      GameObject& go = w->CreateObject("Door");
      go.AddComponent<NetworkView>();
      go.AddComponent<DoorFrame>()->DoorKey = "Hall";
      // The client's player, two units from the door.
      GameObject& player = w->CreateObject("Player");
      player.transform().SetPosition({0, 0, 2});
      player.AddComponent<NetworkView>();
      player.AddComponent<CharacterSystem>();
    }
    ASSERT_TRUE(session_->Start());
    host().system<Network>().SetAuthority(*host().Find("Player")->GetComponent<NetworkView>(), 1);
    session_->Step(40);  // past the cooldown that runs from the start
  }
  static DoorFrame& Door(World& w) { return *w.Find("Door")->GetComponent<DoorFrame>(); }
  void UseOn(World& w) {
    World::Scope scope(w);
    Door(w).Access(nullptr);
  }
  World& host() { return session_->host(); }
  World& client() { return session_->client(0); }

  std::unique_ptr<LoopbackSession> session_;
};

TEST_F(DoorNetworkTest, AClientsUseTogglesTheHostsDoorAndTheClientFollows) {
  UseOn(client());
  EXPECT_FALSE(Door(client()).IsOpen);  // the client waits for the host's word
  ASSERT_TRUE(session_->StepUntil([&] { return Door(client()).IsOpen; }, 10));
  EXPECT_TRUE(Door(host()).IsOpen);

  // The host's cooldown also holds back a second client use at once.
  UseOn(client());
  session_->Step(5);
  EXPECT_TRUE(Door(host()).IsOpen);
  EXPECT_TRUE(Door(client()).IsOpen);

  // The host's own use closes it everywhere.
  session_->Step(30);
  UseOn(host());
  EXPECT_FALSE(Door(host()).IsOpen);
  ASSERT_TRUE(session_->StepUntil([&] { return !Door(client()).IsOpen; }, 10));

  // A player out of reach of the door cannot use it.
  session_->Step(30);
  host().Find("Player")->transform().SetPosition({0, 0, 40});
  UseOn(client());
  session_->Step(5);
  EXPECT_FALSE(Door(host()).IsOpen);
  EXPECT_TRUE(host().log().ContainsFragment("not within reach of the door"));
}

TEST_F(DoorNetworkTest, AClientCannotSetTheDoorStateOfOtherPeers) {
  {
    World::Scope scope(client());
    client().Find("Door")->GetComponent<NetworkView>()->RPC(kDoorUpdateRpc, RpcTarget::Others, 1);
  }
  session_->Step(3);
  EXPECT_FALSE(Door(host()).IsOpen);
  EXPECT_FALSE(Door(client()).IsOpen);  // the host's mirror keeps it shut
}

TEST(DoorUpdateTest, OnlyOneAndZeroChangeTheState) {
  test::RegisterInteractTestTypes();
  World world;
  World::Scope scope(world);
  auto* door = world.CreateObject("Door").AddComponent<DoorFrame>();
  door->doorUpdate(1);
  EXPECT_TRUE(door->IsOpen);
  door->doorUpdate(7);
  EXPECT_TRUE(door->IsOpen);
  door->doorUpdate(0);
  EXPECT_FALSE(door->IsOpen);
  door->doorUpdate(-1);
  EXPECT_FALSE(door->IsOpen);
}

}  // namespace
}  // namespace gorrim
