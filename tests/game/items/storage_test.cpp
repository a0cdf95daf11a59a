/*
 * Checks how items are kept, traded, dropped and spawned, against an in-memory world holding two
 * scenes and a few extra templates. The storage tests write or read the box record under "mybox"
 * in the prefs and compare inventories through their text form, four columns split by "|":
 * identifiers, counts, a per-slot number such as the rifle's 30, and shortcuts. The spawner tests
 * advance simulated time and count live clones. Most effects show only after a frame, so a Step
 * stands between an action and the check of its result.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/Prefs.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/DamageManager.h"
#include "game/characters/FPSRayActive.h"
#include "game/items/CharacterInventory.h"
#include "game/items/CharacterItemDroper.h"
#include "game/items/EnemySpawner.h"
#include "game/items/ItemBackpack.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemSpawner.h"
#include "game/items/ItemStocker.h"
#include "game/items/TreasureBox.h"
#include "tests/game/items/ItemsContent.h"

namespace gorrim {
namespace {

// Positions in the item catalog; the records write these items as FL0, FL1 and FL2 in the same
// order.
constexpr int kFlask = 0, kKey = 1, kRifle = 2;

// The item content plus a backpack, a storage box, a ground plate and a crowd character.
class StorageTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseMemoryContent(R"({"scenes": ["landing", "level"]})");
    test::AddItemsContent(*content);
    AddTemplate("Backpack", R"({"components": [{"type": "NetworkView"}, {"type": "ItemBackpack", "ItemName": "Backpack"}]})");
    AddTemplate("Box", R"({"components": [{"type": "CharacterInventory"}, {"type": "ItemStocker", "ActiveText": "Box"}]})");
    AddTemplate("Walker", R"({"tag": "Enemy", "components": [{"type": "DamageManager"}]})");
    test::DefinePickupSound(world());
    Load("landing");
    Load("level");
    Step();
    scope_ = std::make_unique<World::Scope>(world());
    // Looked up last, since the items come with the scenes loaded above.
    catalog = ItemManager::Of(world());
  }
  void TearDown() override { scope_.reset(); }
  ItemData* Item(int index) { return catalog->GetItem(index); }
  // The collider is 1 high and centred at -0.5, so its top face lies at y = 0, and it reaches 50
  // to each side in x and z. The heights expected by the spawning tests and the "hole" at 500 rest
  // on these numbers.
  GameObject& Ground(Vec3 at = {0, -0.5f, 0}) {
    GameObject& g = world().CreateObject("Ground");
    g.transform().SetPosition(at);
    g.AddComponent<BoxCollider>()->SetSize({100, 1, 100});
    return g;
  }
  void Seconds(float s) {
    // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number does
    // not lose one: 0.6 s gives 36 frames at 60 a second.
    const int frames = static_cast<int>(s * 60.0f + 0.5f);
    Step(frames);
  }
  int LiveCopiesOf(const std::string& name) {
    int n = 0;
    // An object marked for destruction can still be listed, so it is left out; the "(Clone)"
    // suffix keeps the scene's own objects of that name out of the count.
    for (GameObject* go : world().AllObjects())
      if (go->name == name + "(Clone)" && !go->destroyPending()) ++n;
    return n;
  }

  ItemManager* catalog = nullptr;
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(StorageTest, ANewBoxStoresAnEmptyListAndUnplacedBoxesShareTheirKey) {
  ItemStocker* first = world().Instantiate("Box", Vec3(0, 0, 1))->GetComponent<ItemStocker>();
  Step();
  // Merely existing for a frame must not write a record; the first opening does.
  ASSERT_FALSE(prefs::HasKey("mybox"));
  first->OpenStock();
  EXPECT_EQ(prefs::GetString("mybox"), "|||");
  // The item goes straight into the inventory and not through a method of the box, so the next
  // frame has to notice the change and store it.
  first->inventory->AddItemByItemData(Item(kFlask), 4, -1, -1);
  Step();
  EXPECT_EQ(prefs::GetString("mybox"), "FL0,|4,|-1,|-1,") << "saved after the change";

  ItemStocker* second = world().Instantiate("Box", Vec3(3, 0, 1))->GetComponent<ItemStocker>();
  Step();
  second->OpenStock();
  // The second box stands elsewhere and was never filled: it shows the four flasks because both
  // boxes read the same key.
  EXPECT_EQ(second->inventory->GetItemDataText(), "FL0,|4,|-1,|-1,");
  EXPECT_EQ(second->StockID, "mybox");
}

// A trade between the box and the bag is stored at once: a box emptied into the bag must not
// refill on the next start, nor a bag's record put away come back.
TEST_F(StorageTest, ATradeWithTheBoxExchangesTheSlotsAndIsStoredAtOnce) {
  prefs::SetString("mybox", "FL0,|5,|-1,|-1,");
  ItemStocker* box = world().Instantiate("Box", Vec3(2, 0, 4))->GetComponent<ItemStocker>();
  auto* bag = Find("Hero")->GetComponent<CharacterInventory>();
  bag->RemoveAllItem();
  ASSERT_TRUE(bag->AddItemByItemData(Item(kKey), 1, -1, 2));
  Step();
  // The second argument is the box's slot and the third the bag's. Five flasks and one key change
  // places whole, counts included.
  box->TradeStock(bag, 0, 0);
  Step();
  EXPECT_EQ(bag->GetItemDataText(), "FL0,|5,|-1,|-1,");
  EXPECT_EQ(box->inventory->GetItemDataText(), "FL1,|1,|-1,|-1,") << "the key's shortcut stays behind with the bag";
  EXPECT_EQ(prefs::GetString("mybox"), "FL1,|1,|-1,|-1,");

  box->TradeStock(bag, 3, 0);  // no such box slot: nothing moves
  Step();
  EXPECT_EQ(bag->GetItemDataText(), "FL0,|5,|-1,|-1,");

  box->TradeStock(bag, 0, 0);  // and back: the key takes its shortcut again
  Step();
  EXPECT_EQ(bag->GetItemDataText(), "FL1,|1,|-1,|2,");
  EXPECT_EQ(box->inventory->GetItemDataText(), "FL0,|5,|-1,|-1,");
}

// The flasks on shortcut 1 (index 0) go into the box, whose rifle and then the flasks come
// out again into free places of the bag. The shortcut waits for the flasks, not for the
// rifle, and only on the same trip and while the player has not bound it to another record.
TEST_F(StorageTest, AShortcutWaitsInTheBagForItsOwnItemToComeBackFromTheBox) {
  struct Case {
    const char* what;
    bool keyBoundMeanwhile;
    bool boxClosedAndOpenedAgain;
    // Here -1 means the item is in the bag without a shortcut.
    int flasks, key;  // their shortcuts at the end
  };
  const Case cases[] = {
      {"back on the same trip", false, false, 0, -1},
      {"the key bound to shortcut 1 meanwhile", true, false, -1, 0},
      {"on a new trip", false, true, -1, -1},
  };
  ItemStocker* box = world().Instantiate("Box", Vec3(2, 0, 4))->GetComponent<ItemStocker>();
  CharacterSystem* hero = Get<CharacterSystem>("Hero");
  auto* bag = Find("Hero")->GetComponent<CharacterInventory>();
  auto shortcutOf = [&](int item) {
    for (const ItemCollectorPtr& slot : bag->Items)
      if (slot->Index == item) return slot->Shortcut;
    // Kept apart from -1, so that an item missing from the bag cannot pass for one without a
    // shortcut.
    return -100;  // not in the bag
  };
  Step();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The box and the bag are shared by the cases, so each case first puts back the same record,
    // one rifle, for the opening below to load.
    prefs::SetString("mybox", "FL2,|1,|30,|-1,");
    bag->RemoveAllItem();
    ASSERT_TRUE(bag->AddItemByItemData(Item(kFlask), 3, -1, 0));
    ASSERT_TRUE(bag->AddItemByItemData(Item(kKey), 1, -1, -1));
    box->gameObject().SendMessage(FPSRayActive::kPickup, hero);  // opens the box
    ASSERT_EQ(box->inventory->GetItemDataText(), "FL2,|1,|30,|-1,");

    // An empty slot on the box's side makes this a one-way move: the flasks are appended behind
    // the rifle.
    box->TradeStock(bag, ItemStocker::kEmptySlot, 0);
    Step();  // stored, so a box opened again holds the flasks
    EXPECT_EQ(box->inventory->GetItemDataText(), "FL2,FL0,|1,3,|30,-1,|-1,-1,") << "the box stores no shortcut";
    EXPECT_EQ(bag->GetItemByShortCutIndex(0), nullptr);
    // With the flasks gone the key is record 0 of the bag. This call binds it to shortcut 0, which
    // the flasks must then not take back.
    if (c.keyBoundMeanwhile) bag->DeleteShortcut(bag->Items[0].get(), 0);
    // The first use closes the box and the second opens it, which ends the trip and with it the
    // wait for the shortcut.
    if (c.boxClosedAndOpenedAgain)
      for (int use = 0; use < 2; ++use) box->gameObject().SendMessage(FPSRayActive::kPickup, hero);

    box->TradeStock(bag, 0, ItemStocker::kEmptySlot);  // the rifle
    EXPECT_EQ(shortcutOf(kRifle), -1) << "another item does not take the flasks' shortcut";
    // Slot 0 again: once the rifle has left, the flasks move up into its place.
    box->TradeStock(bag, 0, ItemStocker::kEmptySlot);  // the flasks
    EXPECT_EQ(shortcutOf(kFlask), c.flasks);
    EXPECT_EQ(shortcutOf(kKey), c.key);
    EXPECT_EQ(box->inventory->GetItemDataText(), "|||");
  }
}

TEST_F(StorageTest, UsingABoxOpensItForItsOwnPlayerAndLoadsTheStoredContents) {
  prefs::SetString("mybox", "FL2,|1,|30,|-1,");
  ItemStocker* box = world().Instantiate("Box", Vec3(2, 0, 4))->GetComponent<ItemStocker>();
  Step();
  CharacterSystem* hero = Get<CharacterSystem>("Hero");
  box->gameObject().SendMessage(FPSRayActive::kPickup, hero);
  EXPECT_TRUE(box->stockLoaded());
  EXPECT_EQ(box->inventory->GetItemDataText(), "FL2,|1,|30,|-1,");
  EXPECT_EQ(box->user(), hero);
}

TEST_F(StorageTest, ADeathLeavesABackpackOfCopiesAndAFullPickerKeepsOnlyWhatStacks) {
  GameObject& hero = *Find("Hero");
  auto* heroInventory = hero.GetComponent<CharacterInventory>();
  heroInventory->RemoveAllItem();
  heroInventory->AddItemByItemData(Item(kFlask), 2, -1, -1);
  heroInventory->AddItemByItemData(Item(kKey), 1, -1, -1);
  heroInventory->AddItemByItemData(Item(kRifle), 1, 30, -1);
  ASSERT_EQ(heroInventory->GetItemDataText(), "FL0,FL1,FL2,|2,1,1,|-1,-1,30,|-1,-1,-1,");
  auto* droper = hero.AddComponent<CharacterItemDroper>();
  droper->Backpack = world().Template("Backpack");
  // Setting the field only marks the death; the following frames act on it and drop the backpack.
  hero.GetComponent<CharacterSystem>()->HP = 0;
  Step(2);
  ASSERT_EQ(LiveCopiesOf("Backpack"), 1);
  ItemBackpack* pack = nullptr;
  for (GameObject* go : world().AllObjects())
    if (go->name == "Backpack(Clone)") pack = go->GetComponent<ItemBackpack>();
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->Items.size(), 3u);
  // A backpack's text has three columns, since shortcuts are not carried over.
  EXPECT_EQ(pack->ContentText(), "FL0,FL1,FL2,|2,1,1,|-1,-1,30,");

  // The guest's bag is full: only the flasks stack onto its own flask slot.
  auto* guest = Get<CharacterSystem>("Guest");
  CharacterInventory* bag = CharacterInventory::Of(guest);
  bag->RemoveAllItem();
  bag->AddItemByItemData(Item(kFlask), 2, -1, -1);
  bag->AddItemByItemData(Item(kKey), 1, -1, -1);
  bag->Limited = true;
  // The limit equals the slots in use, so no new record fits. The flasks stack to 2 + 2 = 4, while
  // the key stays at 1 and the rifle finds no place.
  bag->LimitedSlot = bag->OccupiedSlots();
  pack->gameObject().SendMessage(FPSRayActive::kPickup, guest);
  EXPECT_EQ(bag->GetItemDataText(), "FL0,FL1,|4,1,|-1,-1,|-1,-1,");
  Step();
  EXPECT_EQ(LiveCopiesOf("Backpack"), 0) << "the backpack goes, with what did not fit";
}

TEST_F(StorageTest, AMalformedBackpackTextIsRefusedWhole) {
  ItemBackpack* pack = world().Instantiate("Backpack", Vec3(0, 0, 0))->GetComponent<ItemBackpack>();
  struct Case {
    const char* text;
    bool accepted;
    size_t slots;
  };
  // A text is accepted when it has all three columns with equally many entries. The refused ones
  // lack a column, have one count or one number for two identifiers, or are empty.
  for (const Case& c :
       {Case{"FL0,FL1,|3,1,|-1,-1,", true, 2}, Case{"FL0,FL9,|3,x,|-1,-1,", true, 2}, Case{"FL0,FL1,|3,1,", false, 0},
        Case{"FL0,FL1,|3,|-1,-1,", false, 0}, Case{"FL0,FL1,|3,1,|-1,", false, 0}, Case{"", false, 0}}) {
    // Starting from nothing makes a size of 0 prove that a refused text left no partial slots
    // behind.
    pack->Items.clear();
    EXPECT_EQ(pack->GetItem(c.text), c.accepted) << c.text;
    EXPECT_EQ(pack->Items.size(), c.slots) << c.text;
  }
  // An unknown identifier gives a slot without an item (skipped at pick-up), "x" reads 0.
  pack->Items.clear();
  ASSERT_TRUE(pack->GetItem("FL0,FL9,|3,x,|-1,-1,"));
  ASSERT_EQ(pack->Items.size(), 2u);
  EXPECT_FALSE(pack->Items[1]->Item);
  EXPECT_EQ(pack->Items[1]->Num, 0);
}

TEST_F(StorageTest, AnItemSpawnerKeepsItsMaximumAndRespawns120SecondsAfterATake) {
  Ground();
  GameObject& area = world().CreateObject("Spawner");
  area.transform().SetPosition({10, 2, -4});
  auto* spawner = area.AddComponent<ItemSpawner>();
  // With a single candidate the choice of item is fixed.
  spawner->Item = {Item(kFlask)};
  Step();
  ASSERT_EQ(spawner->ObjectsNumber, 1);
  GameObject* first = nullptr;
  for (GameObject* go : world().AllObjects())
    if (go->name == "Flask(Clone)") first = go;
  ASSERT_TRUE(first);
  EXPECT_NEAR(first->transform().position().x, 10, 1e-4f) << "scale 1 spawns at its own x and z";
  EXPECT_NEAR(first->transform().position().z, -4, 1e-4f);
  EXPECT_NEAR(first->transform().position().y, 0.1f, 1e-3f) << "on the ground, lifted by the offset";

  // One item came at the start and others follow at about 120 and 240 s, so 245 s are enough for
  // three.
  Seconds(245);
  EXPECT_EQ(spawner->ObjectsNumber, 3);
  Seconds(200);
  EXPECT_EQ(spawner->ObjectsNumber, 3) << "nothing beyond the maximum";
  first->GetComponent<ItemData>()->RemoveItem();
  Step(2);
  EXPECT_EQ(spawner->ObjectsNumber, 2);
  // The wait counts from the take, although far more than 120 s have passed since the last spawn:
  // 119 s are too few, and the 2 s after them pass the mark.
  Seconds(119);
  EXPECT_EQ(spawner->ObjectsNumber, 2);
  Seconds(2);
  EXPECT_EQ(spawner->ObjectsNumber, 3);
}

TEST_F(StorageTest, ATreasureBoxDropsItsLootOnTheGroundOrAboveItselfOverAHole) {
  Ground();
  for (bool hole : {false, true}) {
    GameObject& boxObject = world().CreateObject(hole ? "HoleBox" : "GroundBox");
    boxObject.transform().SetPosition(hole ? Vec3(500, 3, 500) : Vec3(5, 0.5f, 5));
    // The loot is expected at 0.1, just above the ground, so the box's own collider must not count
    // as the ground beneath it.
    boxObject.AddComponent<BoxCollider>();
    auto* box = boxObject.AddComponent<TreasureBox>();
    box->Item = {Item(kKey)};
    Step();
    GameObject* loot = box->Spawn();
    ASSERT_TRUE(loot);
    // The ground ends at 50, so nothing lies under (500, 3, 500) and the loot appears 1 above the
    // box, at y = 4.
    const Vec3 expected = hole ? Vec3(500, 4, 500) : Vec3(5, 0.1f, 5);
    EXPECT_NEAR(glm::distance(loot->transform().position(), expected), 0, 1e-3f) << (hole ? "hole" : "ground");
  }
  // Death is what spawns it.
  GameObject& crate = world().CreateObject("Crate");
  crate.transform().SetPosition({-5, 0.5f, -5});
  auto* box = crate.AddComponent<TreasureBox>();
  box->Item = {Item(kFlask)};
  // Counted beforehand, so that flasks already in the world do not matter.
  const int before = LiveCopiesOf("Flask");
  box->HP = 0;
  Step(2);
  EXPECT_EQ(LiveCopiesOf("Flask"), before + 1);
}

TEST_F(StorageTest, AnEnemySpawnerWaitsForAPlayerWithinItsScaleThenSpawnsEvery3SecondsUpTo10) {
  Ground();
  GameObject& nest = world().CreateObject("Nest");
  // The scale sets both the distance that wakes the spawner, 20 here (25 is too far, 19 is near
  // enough), and the area of the spawns, 10 to each side of the centre.
  nest.transform().SetLocalScale({20, 1, 20});
  nest.transform().SetPosition({0, 1, 0});
  auto* spawner = nest.AddComponent<EnemySpawner>();
  spawner->Objectman = {world().Template("Walker")};
  GameObject& player = world().CreateObject("Visitor");
  // The tag is enough to count as a player; the object has no character component.
  player.tag = "Player";
  player.transform().SetPosition({0, 0, 25});
  Seconds(10);
  EXPECT_FALSE(spawner->OnActive);
  EXPECT_EQ(LiveCopiesOf("Walker"), 0);
  player.transform().SetPosition({0, 0, 19});
  Step(2);
  EXPECT_TRUE(spawner->OnActive);
  EXPECT_EQ(LiveCopiesOf("Walker"), 1) << "at once: more than 3 s have passed since the spawner started";
  Seconds(2.5f);
  EXPECT_EQ(LiveCopiesOf("Walker"), 1);
  Seconds(0.6f);
  EXPECT_EQ(LiveCopiesOf("Walker"), 2);
  // About 9.1 s after the first spawn, others have come at 3, 6 and 9 s, which makes four.
  Seconds(6);
  EXPECT_EQ(LiveCopiesOf("Walker"), 4);
  // Time enough for some twenty more, so the count of 10 comes from the limit and not from the
  // clock.
  Seconds(60);
  EXPECT_EQ(LiveCopiesOf("Walker"), 10);
  for (GameObject* go : world().AllObjects())
    if (go->name == "Walker(Clone)") {
      EXPECT_NEAR(go->transform().position().y, 0, 1e-3f) << "dropped onto the ground";
      EXPECT_LE(std::abs(go->transform().position().x), 10.0f);
    }
  // One dies: a replacement comes within 3 s.
  for (GameObject* go : world().AllObjects())
    if (go->name == "Walker(Clone)") {
      go->GetComponent<DamageManager>()->HP = 0;
      // Only one walker may die, so that a single interval is enough to be back at 10.
      break;
    }
  Seconds(3.5f);
  EXPECT_EQ(LiveCopiesOf("Walker"), 10);
}

}  // namespace
}  // namespace gorrim
