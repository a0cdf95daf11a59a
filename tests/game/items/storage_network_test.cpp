#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/LoopbackSession.h"
#include "engine/net/Network.h"
#include "engine/net/NetworkView.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/ContentLibrary.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "game/core/FendrelManager.h"
#include "game/items/CharacterInventory.h"
#include "game/items/CharacterItemDroper.h"
#include "game/items/ItemBackpack.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemStocker.h"
#include "game/net/GameManager.h"
#include "game/ui/DropSwapItem.h"
#include "game/ui/GUIItemCollector.h"
#include "tests/game/items/ItemsContent.h"

namespace gorrim {
namespace {

constexpr int kFlask = 0, kKey = 1;

// The game's own storage box, as the levels place it (its layer is the project's, which this
// content does not name).
std::string StorageBoxTemplate() {
  std::ifstream in(ContentLibrary::DefaultRoot() / "templates" / "Storage_Box.json");
  nlohmann::json box = nlohmann::json::parse(in, nullptr, false);
  if (!box.is_object()) return "";
  box.erase("layer");
  return box.dump();
}

// A host and one client on the item content with the game's storage box in the level; both
// copies of the box share its scene identity, owned by the host.
class StorageNetTest : public ::testing::Test {
 protected:
  StorageNetTest() : s(1) {}
  void SetUp() override {
    RegisterAllTypes();
    const std::string box = StorageBoxTemplate();
    ASSERT_FALSE(box.empty());
    for (World* w : {&H(), &C()}) {
      std::string error;
      auto content = test::MakeItemsContent();
      content->AddTemplateText("Box", box);
      content->AddTemplateText("Backpack", R"({"components": [{"type": "NetworkView"},
          {"type": "ItemBackpack", "ItemName": "Backpack"}]})");
      content->AddSceneText("level", R"({"objects": [
        {"template": "Player", "name": "Hero", "position": [2, 0, 3]},
        {"template": "Player", "name": "Guest", "position": [-2, 0, 3]},
        {"template": "Box", "name": "Box", "position": [0, 0, 4]}]})");
      ASSERT_TRUE(ContentLibrary::Attach(*w, std::move(content), error)) << error;
      ASSERT_TRUE(w->LoadSceneNow("landing"));
      ASSERT_TRUE(w->LoadSceneNow("level"));
    }
    ASSERT_TRUE(s.Start());
    for (World* w : {&H(), &C()}) {
      World::Scope scope(*w);
      GameObject* managers = w->Find("Managers");
      managers->AddComponent<GameManager>()->PlayerID = w == &H() ? "0" : "1";
      managers->GetComponent<FendrelManager>()->Publish();
    }
    s.Step(2);
  }
  // The guest's body is the client's to control and carries one key; the client uses the
  // box, whose stored contents are `stored`, and gets them from the host.
  void GuestHoldsAKeyAndOpensTheBox(const char* stored) {
    On(H(), [&] {
      ASSERT_TRUE(prefs::SetString("mybox", stored));
      H().system<Network>().SetAuthority(*H().Find("Guest")->GetComponent<NetworkView>(), 1);
    });
    for (World* w : {&H(), &C()})
      On(*w, [&] {
        auto* bag = Bag(*w);
        bag->RemoveAllItem();
        ASSERT_TRUE(bag->AddItemByItemData(ItemManager::Of(*w)->GetItem(kKey), 1, -1, -1));
      });
    s.Step(2);
    On(C(),
       [&] { Box(C()).gameObject().SendMessage(FPSRayActive::kPickup, C().Find("Guest")->GetComponent<CharacterSystem>()); });
    s.Step(3);
  }
  static CharacterInventory* Bag(World& w) { return w.Find("Guest")->GetComponent<CharacterInventory>(); }
  World& H() { return s.host(); }
  World& C() { return s.client(0); }
  static ItemStocker& Box(World& w) { return *w.Find("Box")->GetComponent<ItemStocker>(); }
  template <class F>
  void On(World& w, F f) {
    World::Scope scope(w);
    f();
  }
  LoopbackSession s;
};

TEST_F(StorageNetTest, TheHostLoadsTheBoxAndSendsItsContentsToTheClientThatOpensItAndAfterEveryChange) {
  On(H(), [&] { ASSERT_TRUE(prefs::SetString("mybox", "FL0,|5,|-1,|-1,")); });
  On(C(), [&] { Box(C()).OpenStock(); });
  s.Step(3);
  EXPECT_TRUE(Box(H()).stockLoaded()) << "loaded on the host when a client asks";
  EXPECT_EQ(Box(C()).inventory->GetItemDataText(), "FL0,|5,|-1,|-1,");
  EXPECT_FALSE(Box(C()).stockLoaded()) << "a client never loads or saves";
  On(C(), [&] { EXPECT_FALSE(prefs::HasKey("mybox")); });

  // A change on the host reaches the client and the host's store.
  On(H(), [&] { Box(H()).inventory->AddItemByItemData(ItemManager::Of(H())->GetItem(kKey), 1, -1, -1); });
  s.Step(3);
  EXPECT_EQ(Box(C()).inventory->GetItemDataText(), "FL0,FL1,|5,1,|-1,-1,|-1,-1,");
  On(H(), [&] { EXPECT_EQ(prefs::GetString("mybox"), "FL0,FL1,|5,1,|-1,-1,|-1,-1,"); });

  // The host's contents cannot be replaced by a client's call.
  On(C(), [&] {
    Box(C()).gameObject().GetComponent<NetworkView>()->RPC(ItemStocker::kGetStockDataRpc, RpcTarget::Others, std::string("|||"));
  });
  s.Step(3);
  EXPECT_EQ(Box(H()).inventory->GetItemDataText(), "FL0,FL1,|5,1,|-1,-1,|-1,-1,");
}

// A client's drag between the box and its bag is carried out by the host on its own copies;
// the client's copies follow the host's. Out of reach, the host refuses and nothing moves.
TEST_F(StorageNetTest, AClientTradesWithTheBoxThroughTheHost) {
  // The player uses the box with its own character (the host owns that body, the player
  // controls it): the box opens and its contents come from the host.
  GuestHoldsAKeyAndOpensTheBox("FL0,|5,|-1,|-1,");
  EXPECT_EQ(Box(C()).inventory->GetItemDataText(), "FL0,|5,|-1,|-1,");
  auto bagText = [&](World& w) { return Bag(w)->GetItemDataText(); };

  On(C(), [&] { Box(C()).TradeStock(C().Find("Guest")->GetComponent<CharacterInventory>(), 0, 0); });
  s.Step(4);
  for (World* w : {&H(), &C()}) {
    EXPECT_EQ(Box(*w).inventory->GetItemDataText(), "FL1,|1,|-1,|-1,") << (w == &H() ? "host" : "client");
    EXPECT_EQ(bagText(*w), "FL0,|5,|-1,|-1,") << (w == &H() ? "host" : "client");
  }
  On(H(), [&] { EXPECT_EQ(prefs::GetString("mybox"), "FL1,|1,|-1,|-1,"); });

  On(H(), [&] { H().Find("Guest")->transform().SetPosition({0, 0, 40}); });
  On(C(), [&] { Box(C()).TradeStock(C().Find("Guest")->GetComponent<CharacterInventory>(), 0, 0); });
  s.Step(4);
  EXPECT_EQ(Box(H()).inventory->GetItemDataText(), "FL1,|1,|-1,|-1,") << "refused out of reach";
  EXPECT_EQ(bagText(C()), "FL0,|5,|-1,|-1,");
}

// A client's drag onto an empty slot is the same trade with an empty side: the host moves
// the record into the box (or into the bag) on its own copies, tells the player's peer what
// left or reached its bag, and sends the box to everyone. A trade that names no slot on
// either side is refused.
TEST_F(StorageNetTest, AClientMovesRecordsIntoEmptySlotsOfTheBoxAndOfItsBag) {
  GuestHoldsAKeyAndOpensTheBox("FL0,|5,|-1,|-1,");
  auto both = [&](const char* box, const char* bag) {
    for (World* w : {&H(), &C()}) {
      SCOPED_TRACE(w == &H() ? "host" : "client");
      EXPECT_EQ(Box(*w).inventory->GetItemDataText(), box);
      EXPECT_EQ(Bag(*w)->GetItemDataText(), bag);
    }
  };
  On(C(), [&] { Box(C()).TradeStock(Bag(C()), ItemStocker::kEmptySlot, 0); });
  s.Step(4);
  both("FL0,FL1,|5,1,|-1,-1,|-1,-1,", "|||");
  On(H(), [&] { EXPECT_EQ(prefs::GetString("mybox"), "FL0,FL1,|5,1,|-1,-1,|-1,-1,"); });

  On(C(), [&] { Box(C()).TradeStock(Bag(C()), 0, ItemStocker::kEmptySlot); });
  s.Step(4);
  both("FL1,|1,|-1,|-1,", "FL0,|5,|-1,|-1,");

  On(C(), [&] {
    Box(C()).gameObject().GetComponent<NetworkView>()->RPC(ItemStocker::kTradeStockRpc, RpcTarget::Server,
                                                           ItemStocker::kEmptySlot, ItemStocker::kEmptySlot);
  });
  s.Step(4);
  both("FL1,|1,|-1,|-1,", "FL0,|5,|-1,|-1,");
}

// The client's shortcuts are its own: the key bound to shortcut 1 leaves it for the box and
// takes it back when the host's answer brings the key back into the bag.
TEST_F(StorageNetTest, AClientsRecordTakesItsShortcutBackWhenItComesBackFromTheBox) {
  GuestHoldsAKeyAndOpensTheBox("FL0,|5,|-1,|-1,");
  On(C(), [&] { Bag(C())->Items[0]->Shortcut = 0; });
  On(C(), [&] { Box(C()).TradeStock(Bag(C()), ItemStocker::kEmptySlot, 0); });
  s.Step(4);
  On(C(), [&] {
    EXPECT_EQ(Bag(C())->GetItemDataText(), "|||");
    EXPECT_EQ(Box(C()).inventory->GetItemDataText(), "FL0,FL1,|5,1,|-1,-1,|-1,-1,");
  });
  On(C(), [&] { Box(C()).TradeStock(Bag(C()), 1, ItemStocker::kEmptySlot); });
  s.Step(4);
  On(C(), [&] { EXPECT_EQ(Bag(C())->GetItemDataText(), "FL1,|1,|-1,|0,"); });
  On(H(), [&] { EXPECT_EQ(Box(H()).inventory->GetItemDataText(), "FL0,|5,|-1,|-1,"); });
}

// The same moves as the player makes them in the trade panel on the client: a bag slot
// dropped onto an empty place of the box's grid, then the box's slot onto an empty place of
// the bag's. The host carries each out and every copy of the box and the bag agrees.
TEST_F(StorageNetTest, AClientsDropsOntoEmptySlotsMoveTheRecordsOnEveryPeer) {
  GuestHoldsAKeyAndOpensTheBox("FL0,|5,|-1,|-1,");
  // A grid slot of `inventory` on the client, showing `record` (none: a free place).
  auto slot = [&](CharacterInventory* inventory, ItemCollectorPtr record, const char* type) {
    GameObject& go = C().CreateObject("Slot");
    auto* s = go.AddComponent<GUIItemCollector>();
    s->Item = std::move(record);
    s->currentInventory = inventory;
    s->Type = type;
    go.AddComponent<DropSwapItem>();
    return &go;
  };
  auto drop = [&](GameObject* from, GameObject* onto) {
    On(C(), [&] {
      PointerEventData data;
      data.pointerDrag = from;
      onto->GetComponent<DropSwapItem>()->OnDrop(data);
    });
    s.Step(4);
  };
  auto both = [&](const char* box, const char* bag) {
    for (World* w : {&H(), &C()}) {
      SCOPED_TRACE(w == &H() ? "host" : "client");
      EXPECT_EQ(Box(*w).inventory->GetItemDataText(), box);
      EXPECT_EQ(Bag(*w)->GetItemDataText(), bag);
    }
  };
  CharacterInventory* box = Box(C()).inventory.get();
  drop(slot(Bag(C()), Bag(C())->Items[0], GUIItemCollector::kInventory), slot(box, nullptr, GUIItemCollector::kStock));
  both("FL0,FL1,|5,1,|-1,-1,|-1,-1,", "|||");
  drop(slot(box, box->Items[0], GUIItemCollector::kStock), slot(Bag(C()), nullptr, GUIItemCollector::kInventory));
  both("FL1,|1,|-1,|-1,", "FL0,|5,|-1,|-1,");
}

// The host owns every player's body and hands its control to the player's peer: the use key
// of that player (Pickup) opens the box on the player's peer, which asks the host for the
// contents.
TEST_F(StorageNetTest, TheUseKeyOpensTheBoxForThePlayerWhoControlsTheCharacter) {
  On(H(), [&] {
    ASSERT_TRUE(prefs::SetString("mybox", "FL0,|5,|-1,|-1,"));
    H().system<Network>().SetAuthority(*H().Find("Guest")->GetComponent<NetworkView>(), 1);
  });
  s.Step(2);
  On(C(), [&] { Box(C()).Pickup(C().Find("Guest")->GetComponent<CharacterSystem>()); });
  s.Step(3);
  EXPECT_TRUE(Box(H()).stockLoaded()) << "the client asked the host for the contents";
  EXPECT_EQ(Box(C()).inventory->GetItemDataText(), "FL0,|5,|-1,|-1,");
}

TEST_F(StorageNetTest, ABackpackLeftOnTheHostReachesTheClientWithItsContents) {
  On(H(), [&] {
    GameObject& hero = *H().Find("Hero");
    auto* inv = hero.GetComponent<CharacterInventory>();
    inv->RemoveAllItem();
    inv->AddItemByItemData(ItemManager::Of(H())->GetItem(kFlask), 3, -1, -1);
    auto* droper = hero.AddComponent<CharacterItemDroper>();
    droper->Backpack = H().Template("Backpack");
    ASSERT_TRUE(droper->DropItem());
  });
  s.Step(4);
  ItemBackpack* copy = nullptr;
  for (GameObject* go : C().AllObjects())
    if (go->name == "Backpack(Clone)") copy = go->GetComponent<ItemBackpack>();
  ASSERT_TRUE(copy) << "created on every peer";
  EXPECT_EQ(copy->ContentText(), "FL0,|3,|-1,");
}

}  // namespace
}  // namespace gorrim
