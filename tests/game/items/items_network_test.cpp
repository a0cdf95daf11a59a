/*
 * Runs a host and one client as two worlds joined by a LoopbackSession and checks that they agree
 * on item pickups, drops, equipment and placement, with the host deciding. A test acts inside a
 * World::Scope of one world, steps the session so that the calls cross, then reads the other
 * world. Accepted changes are awaited with StepUntil; refused ones get a fixed number of steps and
 * are then checked through unchanged state and the host's log. Inventories are compared as text
 * with four lists split by bars: ids, counts, tags and shortcuts, so "FL0,|4,|3,|-1," is four of
 * FL0 with tag 3 and shortcut -1.
 */
#include <gtest/gtest.h>

#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "game/core/FendrelManager.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemNames.h"
#include "game/items/ItemSticker.h"
#include "game/items/ObjectPlacing.h"
#include "game/net/GameManager.h"
#include "tests/game/items/ItemsContent.h"

namespace gorrim {
namespace {

// Indices into the ItemManager's list. They line up with the ids in the inventory text: 0 is FL0,
// 1 is FL1 and 2 is FL2.
constexpr int kFlask = 0, kKey = 1, kRifle = 2;

// A host and one client on the same content. "Hero" is the host's character (player "0"),
// "Guest" the client's (player "1"); both are scene objects whose identities the host owns.
class ItemsNetTest : public ::testing::Test {
 protected:
  ItemsNetTest() : s(1) {}
  void SetUp() override {
    RegisterAllTypes();
    // Both worlds have their content and scenes before the session starts, so Hero, Guest and the
    // floor items already exist on both sides when networking begins.
    for (World* w : {&H(), &C()}) {
      std::string error;
      ASSERT_TRUE(ContentLibrary::Attach(*w, test::MakeItemsContent(), error)) << error;
      test::DefinePickupSound(*w);
      ASSERT_TRUE(w->LoadSceneNow("landing"));
      ASSERT_TRUE(w->LoadSceneNow("level"));
    }
    ASSERT_TRUE(s.Start());
    for (World* w : {&H(), &C()}) {
      World::Scope scope(*w);
      GameObject* managers = w->Find("Managers");
      // The PlayerID tells a world which character it plays. It has to match the CharacterSystem
      // ID given below: "0" for Hero on the host, "1" for Guest on the client.
      managers->AddComponent<GameManager>()->PlayerID = w == &H() ? "0" : "1";
      managers->GetComponent<FendrelManager>()->Publish();
      w->Find("Hero")->GetComponent<CharacterSystem>()->ID = "0";
      w->Find("Guest")->GetComponent<CharacterSystem>()->ID = "1";
    }
    // The client plays "Guest": the host hands it the authority of its identity.
    H().system<Network>().SetAuthority(*H().Find("Guest")->GetComponent<NetworkView>(), 1);
    // Lets the authority change reach the client before a test acts as Guest.
    s.Step(2);
  }
  World& H() { return s.host(); }
  World& C() { return s.client(0); }
  // Assumes that the named character exists in the world and has an inventory; a misspelled name
  // crashes here instead of failing an expectation.
  static CharacterInventory& Inv(World& w, const char* who) { return *w.Find(who)->GetComponent<CharacterInventory>(); }
  static CharacterSystem* Char(World& w, const char* who) { return w.Find(who)->GetComponent<CharacterSystem>(); }
  static ItemData* Template(World& w, int index) { return ItemManager::Of(w)->GetItem(index); }
  // Objects already marked for destruction are left out, so a removed item stops counting even
  // while it is still listed in the world.
  static int CountNamed(World& w, const std::string& name) {
    int n = 0;
    for (GameObject* o : w.AllObjects()) n += o->name == name && !o->destroyPending();
    return n;
  }

  LoopbackSession s;
};

TEST_F(ItemsNetTest, AClientsPickupReachesItsInventoryOnceAndTheHostRemovesTheCopyEverywhere) {
  {
    World::Scope scope(C());
    GameObject* key = C().Find("KeyOnFloor");
    key->SendMessage(FPSRayActive::kPickup, Char(C(), "Guest"));
    key->SendMessage(FPSRayActive::kPickup, Char(C(), "Guest"));  // pressed again before the host's removal arrives
    // Two pickups gave one key: the count is 1, not 2, although the object is still in the
    // client's world at this point.
    EXPECT_EQ(Inv(C(), "Guest").GetItemDataText(), "FL1,|1,|-1,|-1,");
  }
  ASSERT_TRUE(s.StepUntil([&] { return !C().Find("KeyOnFloor"); }, 20));
  EXPECT_EQ(H().Find("KeyOnFloor"), nullptr);
  // Read again after the removal, to show that the host's answer neither adds a second key nor
  // takes the first one back.
  World::Scope scope(C());
  EXPECT_EQ(Inv(C(), "Guest").GetItemDataText(), "FL1,|1,|-1,|-1,");
}

TEST_F(ItemsNetTest, TheHostsPickupRemovesTheCopyOnTheClient) {
  {
    World::Scope scope(H());
    H().Find("FlaskOnTable")->SendMessage(FPSRayActive::kPickup, Char(H(), "Hero"));
  }
  ASSERT_TRUE(s.StepUntil([&] { return !C().Find("FlaskOnTable"); }, 20));
  World::Scope scope(H());
  EXPECT_EQ(Inv(H(), "Hero").GetItemNum(Template(H(), kFlask)), 1);
}

TEST_F(ItemsNetTest, ADroppedItemCarriesTheDroppersCountAndTagToEveryPeer) {
  {
    World::Scope scope(H());
    // Five flasks with tag 3. A tag other than the -1 used elsewhere makes it visible whether the
    // drop carries the tag along.
    ItemCollector flasks{Template(H(), kFlask), kFlask, 5, 3, false, -1, 0};
    Inv(H(), "Guest").AddItemByCollectorSync(&flasks);
  }
  // The client must hold its five flasks before it can drop four of them, so the drop waits for
  // the host's add to arrive.
  ASSERT_TRUE(s.StepUntil([&] {
    World::Scope scope(C());
    return Inv(C(), "Guest").GetItemNum(Template(C(), kFlask)) == 5;
  }));
  {
    World::Scope scope(C());
    CharacterInventory& guest = Inv(C(), "Guest");
    guest.DropItemByCollector(guest.Items[0], 4);
    EXPECT_EQ(guest.GetItemNum(Template(C(), kFlask)), 1);
  }
  ASSERT_TRUE(s.StepUntil([&] {
    // Find returns null until the host has created the copy, hence the test of the pointer first.
    // The quantity belongs to the condition so that the wait cannot end on a copy whose count is
    // not yet 4.
    GameObject* o = H().Find("Flask(Clone)");
    return o && o->GetComponent<ItemData>()->Quantity == 4;
  }));
  ItemData* onHost = H().Find("Flask(Clone)")->GetComponent<ItemData>();
  EXPECT_EQ(onHost->NumTag, 3);
  EXPECT_EQ(onHost->gameObject().transform().position(), H().Find("Guest")->transform().position());
  {
    World::Scope scope(H());
    EXPECT_EQ(Inv(H(), "Guest").GetItemNum(Template(H(), kFlask)), 1) << "the host took the units out of its copy";
  }
  // A second drop of units the host's copy no longer holds creates nothing.
  {
    World::Scope scope(C());
    // Sent straight through the view, past the client's own inventory. The host's Guest has 5 - 4
    // = 1 flask left, so a request for 3 must fail there.
    C().Find("Guest")->GetComponent<NetworkView>()->RPC(kDropItem, RpcTarget::Server, std::string("FL0"), int32_t(3), int32_t(3));
  }
  // A refusal leaves no new object to wait for, so a fixed number of steps gives the call time to
  // arrive before the count is checked.
  s.Step(4);
  EXPECT_EQ(CountNamed(H(), "Flask(Clone)"), 1);
  EXPECT_TRUE(H().log().ContainsFragment("dropped call 'dropItem' from peer 1 to view "));

  // The host picks it up: four units, and the copy goes on the client too.
  {
    World::Scope scope(H());
    onHost->gameObject().SendMessage(FPSRayActive::kPickup, Char(H(), "Hero"));
    EXPECT_EQ(Inv(H(), "Hero").GetItemDataText(), "FL0,|4,|3,|-1,");
  }
  ASSERT_TRUE(s.StepUntil([&] { return CountNamed(C(), "Flask(Clone)") == 0; }));
}

TEST_F(ItemsNetTest, TheClientsCopyFollowsTheHostsInventory) {
  {
    World::Scope scope(H());
    CharacterInventory& hero = Inv(H(), "Hero");
    ItemCollector rifle{Template(H(), kRifle), kRifle, 1, 20, false, 0, 0};
    ItemCollector flask{Template(H(), kFlask), kFlask, 6, -1, false, 1, 0};
    hero.AddItemByCollectorSync(&rifle);
    hero.AddItemByCollectorSync(&flask);
    EXPECT_EQ(hero.GetItemDataText(), "FL2,FL0,|1,6,|20,-1,|0,1,") << "the sender's own copy changes at once";
    // Items[1] is the flask record, added second; 6 - 2 leaves the 4 in the text expected below.
    // Equipping the rifle does not alter that text, which is why the attachment is checked
    // separately.
    hero.RemoveItemByCollectorSync(hero.Items[1], 2);
    hero.EquipItemByCollector(hero.Items[0]);
  }
  const char* kExpected = "FL2,FL0,|1,4,|20,-1,|0,1,";
  ASSERT_TRUE(s.StepUntil([&] {
    World::Scope scope(C());
    return Inv(C(), "Hero").GetItemDataText() == kExpected;
  }));
  // The attachments follow every frame: the rifle hangs in the client's copy of the hero's hand.
  ASSERT_TRUE(s.StepUntil([&] { return C().Find("Hero")->transform().Find("Hand")->childCount() == 1; }));
  Transform* hand = C().Find("Hero")->transform().Find("Hand");
  EXPECT_EQ(hand->GetChild(0)->gameObject().name, "RifleModel(Clone)");
  EXPECT_EQ(hand->gameObject().GetComponent<ItemSticker>()->ItemIndex, kRifle);
  World::Scope scope(C());
  // One entry for each of four attachment places. The 2 is kRifle and stands second, the place of
  // the hand; the other places show -1.
  EXPECT_EQ(Inv(C(), "Hero").StickerTextData, "-1,2,-1,-1,");
}

TEST_F(ItemsNetTest, AClientsPickupIsKeptByTheHostAndItsOwnAddsAreRefused) {
  {
    World::Scope scope(C());
    C().Find("KeyOnFloor")->SendMessage(FPSRayActive::kPickup, Char(C(), "Guest"));
    // Adding to its own inventory on its own say changes nothing on the host.
    ItemCollector rifle{Template(C(), kRifle), kRifle, 1, 20, false, -1, 0};
    Inv(C(), "Guest").AddItemByCollectorSync(&rifle);
  }
  ASSERT_TRUE(s.StepUntil([&] { return !H().Find("KeyOnFloor"); }));
  // The key's removal only proves that the pickup arrived. Two more steps make sure that the add
  // sent after it has been handled too, so its absence below means something.
  s.Step(2);
  World::Scope scope(H());
  EXPECT_EQ(Inv(H(), "Guest").GetItemDataText(), "FL1,|1,|-1,|-1,") << "the host keeps what its player picked up, nothing else";
  EXPECT_TRUE(H().log().ContainsFragment("dropped call 'addItemSync' from peer 1 to view "));
}

TEST_F(ItemsNetTest, WhatAClientUsesUpIsGoneFromTheHostsCopyAndCannotBeDroppedAfter) {
  {
    World::Scope scope(H());
    ItemCollector flasks{Template(H(), kFlask), kFlask, 2, -1, false, -1, 0};
    Inv(H(), "Guest").AddItemByCollectorSync(&flasks);
  }
  // Brings the two flasks to the client, which otherwise would have nothing to use up.
  s.Step(3);
  {
    World::Scope scope(C());
    // Unlike an add, a removal from the player's own peer is accepted by the host: it can only
    // make the inventory smaller.
    Inv(C(), "Guest").RemoveItemSync(Template(C(), kFlask), 2);  // drunk, both
    EXPECT_EQ(Inv(C(), "Guest").GetItemNum(Template(C(), kFlask)), 0) << "at once on the player's own peer";
    // Sent directly, since the client's copy is already empty. The removal went out first, so the
    // host holds 2 - 2 = 0 flasks when this request for one arrives.
    C().Find("Guest")->GetComponent<NetworkView>()->RPC(kDropItem, RpcTarget::Server, std::string("FL0"), int32_t(1),
                                                        int32_t(-1));
  }
  s.Step(4);
  World::Scope scope(H());
  EXPECT_EQ(Inv(H(), "Guest").GetItemNum(Template(H(), kFlask)), 0);
  EXPECT_EQ(CountNamed(H(), "Flask(Clone)"), 0);
}

TEST_F(ItemsNetTest, AClientCannotCreateAWorldItem) {
  // Taken before the attempt, so the last check can show that a refused creation adds no buffered
  // entry on the host.
  const size_t buffered = H().system<Network>().bufferedCount();
  {
    World::Scope scope(C());
    Network& net = C().system<Network>();
    EXPECT_EQ(net.Instantiate("Rifle", Vec3(0.0f), math::kIdentity, 0), nullptr) << "refused on the client at once";
    net.allowClientInstantiate = true;  // a modified client
    // With the local refusal switched off the request really travels, and it is the host's own
    // check that has to stop it.
    net.Instantiate("Rifle", Vec3(0.0f), math::kIdentity, 0);
  }
  s.Step(4);
  EXPECT_EQ(CountNamed(H(), "Rifle(Clone)"), 0);
  EXPECT_TRUE(H().log().ContainsFragment("clients may not create 'Rifle'"));
  EXPECT_EQ(H().system<Network>().bufferedCount(), buffered);
}

TEST_F(ItemsNetTest, CallsFromAPeerThatDoesNotPlayTheCharacterAreDropped) {
  {
    World::Scope scope(C());
    NetworkView* heroView = C().Find("Hero")->GetComponent<NetworkView>();
    // The client sends these on Hero's view, while its authority covers only Guest. The host
    // judges the sender by the view's authority, whatever the arguments say.
    heroView->RPC(kAddItemSync, RpcTarget::All, std::string("FL0"), int32_t(3), int32_t(-1), int32_t(-1));
    heroView->RPC(kRemoveItemSync, RpcTarget::All, int32_t(0), int32_t(1));
    heroView->RPC(kPutCollector, RpcTarget::Server, std::string("FL0"), int32_t(0), int32_t(9), int32_t(-1));
    heroView->RPC(kUpdateOtherInventory, RpcTarget::Others, std::string("-1,2,-1,-1,"));
    // The world item's values may come only from its owner (the host).
    C().Find("FlaskOnTable")->GetComponent<NetworkView>()->RPC(kGetData, RpcTarget::Others, int32_t(1), int32_t(50));
  }
  {
    World::Scope scope(H());
    // Gives the host's copy a known content before the calls are processed. The text expected
    // afterwards is this one key alone, so an accepted add of FL0 would show.
    ASSERT_TRUE(Inv(H(), "Hero").AddItemByIndex(kKey, 1, -1));
  }
  s.Step(4);
  World::Scope scope(H());
  EXPECT_EQ(Inv(H(), "Hero").GetItemDataText(), "FL1,|1,|-1,|-1,");
  EXPECT_EQ(H().Find("Hero")->transform().Find("Hand")->childCount(), 0);
  EXPECT_EQ(H().Find("FlaskOnTable")->GetComponent<ItemData>()->Quantity, 1);
  for (const char* call : {"addItemSync", "removeItemSync", "putCollector", "UpdateOtherInventory"})
    EXPECT_TRUE(H().log().ContainsFragment(std::string("dropped call '") + call + "' from peer 1")) << call;
  EXPECT_TRUE(H().log().ContainsFragment("GetData"));
}

TEST_F(ItemsNetTest, EquippingAnnouncesTheAttackOnlyForTheCharacterThisPeerPlays) {
  {
    // A player's record arriving equips every peer's copy of its character: the client
    // equips its copy of the host's hero as well as its own guest.
    World::Scope scope(C());
    for (const char* who : {"Hero", "Guest"}) {
      CharacterInventory& inv = Inv(C(), who);
      // AddItemByIndex is used because a synchronised add from the client would be refused by the
      // host and spoil the zero refusals expected at the end.
      ASSERT_TRUE(inv.AddItemByIndex(kRifle, 1, -1));
      inv.EquipItemByCollector(inv.Items.back());
    }
  }
  s.Step(4);
  EXPECT_FALSE(H().log().ContainsFragment("dropped call 'updateAnimation'"))
      << "the client announced a character it does not play";
  // Broader than the log check: no call of any kind from peer 1 was refused, so equipping Guest
  // raised no objection either.
  EXPECT_EQ(H().system<Network>().refusals().total(1), 0);
}

TEST_F(ItemsNetTest, TheHostTurnsASpawnMarkerIntoAPlacedObjectOnEveryPeer) {
  {
    World::Scope scope(H());
    ItemManager::Of(H())->DirectPlacingObject("FL3", "", Vec3(4, 0, 4), math::kIdentity);
  }
  // Waits for both halves of the exchange, the chair present and its marker gone, since the client
  // could see one before the other.
  ASSERT_TRUE(
      s.StepUntil([&] { return CountNamed(C(), "ChairPlaced(Clone)") == 1 && CountNamed(C(), "ChairSpawn(Clone)") == 0; }));
  EXPECT_EQ(CountNamed(H(), "ChairSpawn(Clone)"), 0);
  ObjectPlacing* placed = H().Find("ChairPlaced(Clone)")->GetComponent<ObjectPlacing>();
  EXPECT_EQ(placed->ItemID, "FL3");
  EXPECT_FALSE(placed->ItemUID.empty()) << "the host gives the placed object its unique identifier";
  EXPECT_EQ(C().Find("ChairPlaced(Clone)")->transform().position(), Vec3(4, 0, 4));

  // PlacingObject works in network play, from a client too.
  {
    World::Scope scope(C());
    // A client may not create world items itself, so the chair has to come from the host.
    ItemManager::Of(C())->PlacingObject("FL3", Vec3(-3, 0, 0), Vec3(0, 0, -1));
  }
  // The first chair is still standing, so success is a count of two on the host, not one.
  ASSERT_TRUE(s.StepUntil([&] { return CountNamed(H(), "ChairPlaced(Clone)") == 2; }));
}

}  // namespace
}  // namespace gorrim
