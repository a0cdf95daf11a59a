/*
 * Checks a character's inventory: adding, removing, moving and dropping slots, equipping them on
 * attachment points, and the two text forms that carry its state. Slots are records in Items, and
 * most tests compare the whole list at once through GetItemDataText, which writes identifiers,
 * counts, tags and shortcuts as four sections. Equipping follows a slot to the models below the
 * ItemSticker points of the hero. Destruction and the return of the bare hands need a frame, so
 * tests step the world before checking them.
 */
#include <gtest/gtest.h>

#include "engine/net/Network.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/CharacterInventory.h"
#include "game/items/FPSWeaponEquipment.h"
#include "game/items/ItemData.h"
#include "game/items/ItemEquipment.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemSticker.h"
#include "tests/game/items/ItemsContent.h"

namespace gorrim {
namespace {

// Positions in the catalog, which the texts name FL0, FL1 and FL2. The flask stacks, the key takes
// a slot per unit, and the rifle can be equipped.
constexpr int kFlask = 0, kKey = 1, kRifle = 2;

class InventoryTest : public test::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    // The scope is opened after the base SetUp and held for the whole test, so the direct calls in
    // the test bodies run inside this world.
    scope_ = std::make_unique<World::Scope>(world());
    inv = Hero().GetComponent<CharacterInventory>();
    catalog = ItemManager::Of(world());
  }
  void TearDown() override { scope_.reset(); }
  ItemData* Item(int index) { return catalog->GetItem(index); }
  // The path is relative to the hero, such as "Camera/View", and must lead to an existing object,
  // because the result is used without a check.
  ItemSticker* Point(const char* path) { return Hero().transform().Find(path)->gameObject().GetComponent<ItemSticker>(); }
  // Names of the live objects directly below an attachment point.
  static std::vector<std::string> Below(ItemSticker* point) {
    // Equipping can leave the previous model waiting for destruction. Skipping it lets a test
    // check a point right after the call, without a Step.
    std::vector<std::string> names;
    for (Transform* c : point->transform().children())
      if (!c->gameObject().destroyPending()) names.push_back(c->gameObject().name);
    return names;
  }

  CharacterInventory* inv = nullptr;
  ItemManager* catalog = nullptr;
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(InventoryTest, StackableItemsShareOneSlotAndOthersTakeOnePerUnit) {
  int before = inv->UpdateCount;
  EXPECT_TRUE(inv->AddItemByItemData(Item(kFlask), 3, -1, -1));
  EXPECT_TRUE(inv->AddItemByItemData(Get<ItemData>("FlaskOnTable"), 3, 9, 4));  // a world copy stacks onto its template
  EXPECT_TRUE(inv->AddItemByItemData(Item(kKey), 3, 5, 2));
  // The flasks, 3 and 3, make one slot of 6 that keeps the tag -1 and shortcut -1 of the first
  // add; the 9 and 4 of the second are dropped. The 3 keys make three slots, each with tag 5 and
  // shortcut 2.
  EXPECT_EQ(inv->GetItemDataText(), "FL0,FL1,FL1,FL1,|6,1,1,1,|-1,5,5,5,|-1,2,2,2,");
  // The counter rises once per successful call, not per slot: three adds made four slots.
  EXPECT_EQ(inv->UpdateCount, before + 3);

  for (int num : {0, -2}) EXPECT_FALSE(inv->AddItemByItemData(Item(kFlask), num, -1, -1)) << num;
  GameObject& stray = world().CreateTemplateObject("Stray");
  // This is a complete ItemData whose identifier the catalog lacks, so the refusal depends on the
  // catalog and not on a missing component.
  auto* unknown = stray.AddComponent<ItemData>();
  unknown->ItemID = "FL77";
  EXPECT_FALSE(inv->AddItemByItemData(unknown, 1, -1, -1)) << "not in the catalog";
  EXPECT_FALSE(inv->AddItemByItemData(nullptr, 1, -1, -1));
  EXPECT_EQ(inv->Items.size(), 4u);
  Step();
  for (size_t i = 0; i < inv->Items.size(); ++i) EXPECT_EQ(inv->Items[i]->InventoryIndex, static_cast<int>(i));
}

TEST_F(InventoryTest, TheSlotLimitRefusesNewSlotsButNotStacking) {
  inv->Limited = true;
  // Keys take a slot per unit, so 29 keys and one flask stack fill all 30 slots. A rifle needs a
  // new slot and is refused, while more flasks only raise the count of an existing one.
  for (int i = 0; i < 29; ++i) ASSERT_TRUE(inv->AddItemByIndex(kKey, 1, -1));
  ASSERT_TRUE(inv->AddItemByIndex(kFlask, 1, -1));
  ASSERT_EQ(inv->OccupiedSlots(), 30);
  EXPECT_FALSE(inv->AddItemTest(Item(kRifle), 1));
  EXPECT_FALSE(inv->AddItemByItemData(Item(kRifle), 1, -1, -1));
  EXPECT_TRUE(inv->AddItemTest(Item(kFlask), 4));
  EXPECT_TRUE(inv->AddItemByItemData(Item(kFlask), 4, -1, -1));
  EXPECT_EQ(inv->GetItemNum(Item(kFlask)), 5);
  // This form skips the limit and brings the list to 31 slots.
  EXPECT_TRUE(inv->AddItemByItemDataNoLimit(Item(kRifle), 1, -1, -1));

  // The limit is tested once, before adding: several units of a non-stackable item may pass it.
  ASSERT_TRUE(inv->RemoveItemByIndex(kRifle, 1));
  // Without the rifle and one key, 29 of 30 slots are taken. The test for one free slot passes,
  // and the three keys then bring the list to 32.
  ASSERT_TRUE(inv->RemoveItemByIndex(kKey, 1));
  EXPECT_TRUE(inv->AddItemByItemData(Item(kKey), 3, -1, -1));
  EXPECT_EQ(inv->OccupiedSlots(), 32);
}

TEST_F(InventoryTest, AddsThatWouldOverflowAreRefused) {
  // Two such stacks would make 4000000000, beyond the 2147483647 a signed 32-bit count can hold.
  // Both the test and the add must refuse, leaving the first stack untouched.
  ASSERT_TRUE(inv->AddItemByIndex(kFlask, 2000000000, -1));
  EXPECT_FALSE(inv->AddItemTest(Item(kFlask), 2000000000));
  EXPECT_FALSE(inv->AddItemByItemData(Item(kFlask), 2000000000, -1, -1));
  EXPECT_EQ(inv->GetItemNum(Item(kFlask)), 2000000000);
  // This count fits in 32 bits, but the keys would need as many slots. The log line shows that the
  // cap on slots refused it, not the stack check.
  EXPECT_FALSE(inv->AddItemByItemData(Item(kKey), 2000000000, -1, -1)) << "one slot per unit";
  EXPECT_TRUE(log().ContainsFragment("more than 10000 slots"));
  EXPECT_EQ(inv->Items.size(), 1u);
}

TEST_F(InventoryTest, RemovingEmptiesAndDeletesSlots) {
  ASSERT_TRUE(inv->AddItemByIndex(kFlask, 2, -1));
  // The shared pointer keeps the record alive after it leaves the list, so its final count can
  // still be read and it can be offered for removal again.
  ItemCollectorPtr slot = inv->Items[0];
  // Asking for more than the slot holds succeeds and takes what is there: 2 less 5 ends at 0,
  // never below.
  EXPECT_TRUE(inv->RemoveItem(Item(kFlask), 5));
  EXPECT_TRUE(inv->Items.empty());
  EXPECT_EQ(slot->Num, 0);
  EXPECT_FALSE(inv->RemoveItem(Item(kFlask), 1));
  EXPECT_FALSE(inv->RemoveItemByCollector(slot, 1)) << "no longer in the inventory";

  ASSERT_TRUE(inv->AddItemByIndex(kFlask, 4, -1));
  EXPECT_FALSE(inv->RemoveItem(Item(kFlask), 0));
  EXPECT_TRUE(inv->RemoveItemByCollectorIndex(0, 3));
  EXPECT_EQ(inv->GetItemNumByIndex(kFlask), 1);
  EXPECT_FALSE(inv->RemoveItemByCollectorIndex(1, 1));
  EXPECT_FALSE(inv->RemoveItemByCollectorIndex(-1, 1));

  // A slot holding nothing refuses, with a log line for every form but the index one.
  inv->putCollector("FL0", 0, 0, -1);
  // The arguments of putCollector are identifier, position, count and tag, so position 0 now holds
  // a flask slot with count 0. The index form goes first, because the log must still lack the line
  // when it returns.
  EXPECT_FALSE(inv->RemoveItemByIndex(kFlask, 1));
  EXPECT_FALSE(log().Contains("Flask Is no more"));
  EXPECT_FALSE(inv->RemoveItem(Item(kFlask), 1));
  EXPECT_EQ(log().Count("Flask Is no more"), 1);
}

TEST_F(InventoryTest, QueriesAndShortcuts) {
  inv->SetupStarterItem();
  // The starter items are two flasks on shortcut 0 and one key on shortcut 1; the steps below
  // build on these values.
  EXPECT_EQ(inv->GetItemDataText(), "FL0,FL1,|2,1,|-1,-1,|0,1,");
  EXPECT_EQ(inv->GetItemByShortCutIndex(1)->Item.get(), Item(kKey));
  EXPECT_EQ(inv->GetItemByShortCutIndex(5), nullptr);
  EXPECT_TRUE(inv->CheckItem(Item(kFlask), 2));
  EXPECT_FALSE(inv->CheckItem(Item(kFlask), 3));
  // Asking for zero units is answered with false even though flasks are held.
  EXPECT_FALSE(inv->CheckItem(Item(kFlask), 0));
  EXPECT_TRUE(inv->CheckItemByIndex(kKey, 1));
  EXPECT_EQ(inv->GetItemNumByIndex(99), 0);

  // A shortcut belongs to one slot at a time.
  inv->DeleteShortcut(inv->Items[0].get(), 1);
  // The call gives shortcut 1 to the slot passed in, replacing its 0, and takes it from the key
  // that had it. The exchange that follows hands it back to the key and leaves the flask with -1.
  EXPECT_EQ(inv->Items[0]->Shortcut, 1);
  EXPECT_EQ(inv->Items[1]->Shortcut, -1);
  CharacterInventory::SwarpShortcut(inv->Items[0].get(), inv->Items[1].get());
  EXPECT_EQ(inv->Items[1]->Shortcut, 1);

  // Item, count, tag and shortcut change places between the two records, while InventoryIndex
  // stays with the place in the list.
  CharacterInventory::SwarpCollector(inv->Items[0].get(), inv->Items[1].get());
  EXPECT_EQ(inv->GetItemDataText(), "FL1,FL0,|1,2,|-1,-1,|1,-1,");
  EXPECT_EQ(inv->Items[0]->InventoryIndex, 0) << "positions are not exchanged";

  // putCollector replaces the item; its index follows so that equipping takes the new item.
  inv->putCollector("FL2", 1, 1, 17);
  EXPECT_EQ(inv->Items[1]->Index, kRifle);
  EXPECT_EQ(inv->Items[1]->Shortcut, -1);
  inv->putCollector("FL404", 0, 3, -1);
  EXPECT_EQ(inv->Items[0]->Item.get(), nullptr);
  EXPECT_EQ(inv->Items[0]->Index, -1);
  // The list still has two slots, but the text has one entry, so its entries need not line up with
  // positions in Items.
  EXPECT_EQ(inv->GetItemDataText(), "FL2,|1,|17,|-1,") << "a slot without an item is not written";
  inv->putCollector("FL0", 9, 1, -1);  // no such position
  EXPECT_EQ(inv->Items.size(), 2u);
}

TEST_F(InventoryTest, ItemListTextRoundTrips) {
  // Three bars alone stand for an empty list. In the last text the two keys stay separate slots
  // because they do not stack, and the shortcut -5 is kept as written.
  for (const char* text : {"|||", "FL0,FL2,|1,1,|-1,30,|0,-1,", "FL1,FL1,FL0,|1,1,7,|-1,-1,-1,|3,-1,-5,"}) {
    inv->SetItemsFromText(text);
    EXPECT_EQ(inv->GetItemDataText(), text);
    for (auto& slot : inv->Items) EXPECT_TRUE(slot->Active);
  }
}

struct TextCase {
  const char* text;
  const char* expected;  // nullptr: the inventory keeps what it had
  const char* why;
};

class ItemListTextTest : public InventoryTest, public ::testing::WithParamInterface<TextCase> {};

// The inventory starts with one key, so a refused text must leave exactly that key. An accepted
// text replaces the list, even when no entry of it survives.
TEST_P(ItemListTextTest, SavesAndPeersNeverHalfApply) {
  const char* kBefore = "FL1,|1,|-1,|-1,";
  inv->SetItemsFromText(kBefore);
  ASSERT_EQ(inv->GetItemDataText(), kBefore);
  const TextCase& c = GetParam();
  inv->SetItemsFromText(c.text);
  EXPECT_EQ(inv->GetItemDataText(), c.expected ? c.expected : kBefore) << c.why;
}

// A bad count or unknown identifier costs only its own entry, and a bad tag or shortcut reads as
// 0. Missing sections, lists shorter than the identifiers, too many slots or an overflowing stack
// refuse the whole text. When flasks of 2 and 3 merge into 5, the first entry's shortcut stays.
INSTANTIATE_TEST_SUITE_P(
    Inventory, ItemListTextTest,
    ::testing::Values(TextCase{"|||", "|||", "the empty inventory"},
                      TextCase{"FL0,FL0,|2,3,|-1,-1,|0,0,", "FL0,|5,|-1,|0,", "entries of one stackable item merge"},
                      TextCase{"FL0,FL1,|x,1,|-1,-1,|-1,-1,", "FL1,|1,|-1,|-1,", "a count that is not a number is 0 units: lost"},
                      TextCase{"FL0,|1,|t,|s,", "FL0,|1,|0,|0,", "a tag or shortcut that is not a number is 0"},
                      TextCase{"FL9,FL0,|1,1,|-1,-1,|-1,-1,", "FL0,|1,|-1,|-1,", "unknown identifiers are skipped"},
                      TextCase{"FL0,|99999999999,|-1,|-1,", "|||", "a count beyond 32 bits is not a number"},
                      TextCase{"FL0,|-4,|-1,|-1,", "|||", "a negative count adds nothing"},
                      TextCase{"FL0,|1 ,|-1,|+2,", "FL0,|1,|-1,|2,", "spaces and a plus sign are allowed"},
                      TextCase{"FL0,|1,|-1,|2,|extra", "FL0,|1,|-1,|2,", "sections beyond the fourth are ignored"},
                      TextCase{"FL1,|20000,|-1,|-1,", nullptr, "more slots than an inventory may hold"},
                      TextCase{"FL0,FL0,|2000000000,2000000000,|-1,-1,|-1,-1,", nullptr, "a stack beyond 32 bits"},
                      TextCase{"FL0,FL1,|1,|-1,-1,|-1,-1,", nullptr, "a count list shorter than the identifiers"},
                      TextCase{"FL0,FL1,|1,1,|-1,-1,|-1,", nullptr, "a shortcut list shorter than the identifiers"},
                      TextCase{"FL0,|1,|-1,", nullptr, "three sections"}, TextCase{"", nullptr, "nothing at all"},
                      TextCase{"garbage", nullptr, "one section"}));

TEST_F(InventoryTest, EquippingUsesThePrimaryPointElseTheFirstOfItsKind) {
  struct Case {
    bool handIsPrimary;
    const char* expectedPoint;
  };
  for (Case c : {Case{true, "Hand"}, Case{false, "Back"}}) {
    SCOPED_TRACE(c.expectedPoint);
    // Only the hand's Primary flag differs between the runs. With it cleared, the back wins
    // because it comes before the hand among the points.
    Point("Hand")->Primary = c.handIsPrimary;
    // Clears what the previous run equipped, so that each run finds only its own models.
    inv->RemoveAllItem();
    Step();
    ASSERT_TRUE(inv->AddItemByIndex(kRifle, 1, 12));
    ItemCollectorPtr slot = inv->Items[0];
    inv->EquipItemByCollector(slot);

    ItemSticker* point = Point(c.expectedPoint);
    ASSERT_EQ(Below(point), std::vector<std::string>{"RifleModel(Clone)"});
    EXPECT_EQ(point->ItemIndex, kRifle);
    GameObject& model = point->transform().GetChild(0)->gameObject();
    EXPECT_EQ(inv->TDEquipment.get(), model.GetComponent<ItemEquipment>());
    EXPECT_EQ(model.transform().position(), point->transform().position());
    // The offset is added to the point's Euler angles axis by axis, which in general differs from
    // multiplying two rotations.
    EXPECT_TRUE(
        math::NearlyEqual(model.transform().rotation(), math::Euler(point->transform().eulerAngles() + point->RotationOffset)));

    // The first-person view holds the firearm, whose clip comes from the slot's tag.
    ItemSticker* view = Point("Camera/View");
    EXPECT_EQ(Below(view), std::vector<std::string>{"RifleView(Clone)"});
    auto* weapon = dynamic_cast<FPSWeaponEquipment*>(inv->FPSEquipment.get());
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->Ammo, 12);
    // These compare the record itself, not equal contents: the weapon and the inventory must both
    // refer to the slot in the list, since its tag carries the clip.
    EXPECT_EQ(weapon->CollectorSlot, slot);
    EXPECT_EQ(inv->collectorAttachedTemp, slot);
  }
}

TEST_F(InventoryTest, EmptyHandsGetTheBareHandsInTheLateUpdate) {
  ItemSticker* view = Point("Camera/View");
  EXPECT_EQ(Below(view), std::vector<std::string>{"Hands(Clone)"});
  ASSERT_TRUE(inv->AddItemByIndex(kRifle, 1, -1));
  inv->EquipItemByCollector(inv->Items[0]);
  // The frame also runs the late update, which must not put the bare hands back while the rifle is
  // held.
  Step();
  EXPECT_EQ(Below(view), std::vector<std::string>{"RifleView(Clone)"});
  EXPECT_EQ(inv->FPSEquipment->ItemID, "FL2");

  // Dropping the equipped slot's last unit clears its equipment, and the hands come back.
  ASSERT_TRUE(inv->RemoveItemByCollector(inv->Items[0], 1));
  // The slot appears with x0 because its last unit has already been taken when the line is
  // written.
  EXPECT_TRUE(log().Contains("Remove ItemCollector(FL2 x0) Num 0/0"));
  Step();
  EXPECT_EQ(Below(view), std::vector<std::string>{"Hands(Clone)"});
  EXPECT_TRUE(Below(Point("Hand")).empty());
}

// Emptying the whole list must clear the hand as well: both the model and ItemIndex, which returns
// to -1, the value of a point with nothing on it.
TEST_F(InventoryTest, RemoveAllItemLeavesNoEquipmentOfItsItems) {
  ASSERT_TRUE(inv->AddItemByIndex(kRifle, 1, -1));
  inv->EquipItemByItemIndex(kRifle);
  ASSERT_EQ(Point("Hand")->ItemIndex, kRifle);
  inv->RemoveAllItem();
  Step();
  EXPECT_TRUE(inv->Items.empty());
  EXPECT_TRUE(Below(Point("Hand")).empty());
  EXPECT_EQ(Point("Hand")->ItemIndex, -1);
}

// A drop onto a grid's empty slot: the record moves whole, to the end of its own list or
// into another inventory, where it stacks, keeps its tag, loses its shortcut and respects the
// limit; a refused move leaves both sides as they were.
TEST_F(InventoryTest, MovingASlotToTheEndOrIntoAnotherInventory) {
  auto* other = Find("Guest")->GetComponent<CharacterInventory>();
  struct Case {
    const char* name;
    const char* mine;    // the hero's slots before, as item list text
    const char* theirs;  // the guest's
    // Position in the hero's list; the last case asks for 1 where only position 0 exists.
    int32_t position;
    int32_t guestLimit;  // 0: unlimited
    bool moved;
    const char* mineAfter;
    const char* theirsAfter;
  };
  // In the first case the hero's 3 flasks join the guest's 2 to make 5, under the guest's shortcut
  // 4, and the key stays behind. With a guest limit of 1 and one slot taken, the rifle is refused,
  // but 3 flasks still join 1 to make 4.
  const Case cases[] = {
      {"onto the other side's stack", "FL0,FL1,|3,1,|-1,-1,|0,-1,", "FL0,|2,|-1,|4,", 0, 0, true, "FL1,|1,|-1,|-1,",
       "FL0,|5,|-1,|4,"},
      {"a rifle keeps its clip", "FL2,|1,|12,|1,", "|||", 0, 0, true, "|||", "FL2,|1,|12,|-1,"},
      {"a full side refuses", "FL2,|1,|12,|1,", "FL1,|1,|-1,|-1,", 0, 1, false, "FL2,|1,|12,|1,", "FL1,|1,|-1,|-1,"},
      {"stacking is never limited", "FL0,|3,|-1,|-1,", "FL0,|1,|-1,|-1,", 0, 1, true, "|||", "FL0,|4,|-1,|-1,"},
      {"no such slot", "FL0,|3,|-1,|-1,", "|||", 1, 0, false, "FL0,|3,|-1,|-1,", "|||"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inv->SetItemsFromText(c.mine);
    other->SetItemsFromText(c.theirs);
    // A guestLimit of 0 switches the limit off, so the LimitedSlot of 0 set beside it refuses
    // nothing.
    other->Limited = c.guestLimit > 0;
    other->LimitedSlot = c.guestLimit;
    EXPECT_EQ(inv->MoveCollector(c.position, *other), c.moved);
    EXPECT_EQ(inv->GetItemDataText(), c.mineAfter);
    EXPECT_EQ(other->GetItemDataText(), c.theirsAfter);
  }
  EXPECT_FALSE(inv->MoveCollector(0, *inv)) << "not into its own list";

  // The rifle in the hands leaves them with its slot.
  inv->SetItemsFromText("FL2,|1,|12,|-1,");
  // The last case left the guest unlimited, so the move below has room.
  other->RemoveAllItem();
  inv->EquipItemByCollector(inv->Items[0]);
  ASSERT_EQ(Point("Hand")->ItemIndex, kRifle);
  ASSERT_TRUE(inv->MoveCollector(0, *other));
  Step();
  EXPECT_TRUE(Below(Point("Hand")).empty());

  // Within one list the slot goes to the end, its shortcut with it.
  inv->SetItemsFromText("FL0,FL1,FL2,|3,1,1,|-1,-1,7,|0,-1,-1,");
  EXPECT_TRUE(inv->MoveCollectorToEnd(0));
  // Only the order changes, from 0, 1, 2 to 1, 2, 0: the flask slot keeps count 3 and shortcut 0,
  // and the tag 7 stays with the rifle. With three slots, 3 is the first position past the end.
  EXPECT_EQ(inv->GetItemDataText(), "FL1,FL2,FL0,|1,1,3,|-1,7,-1,|-1,-1,0,");
  for (int32_t bad : {-1, 3}) EXPECT_FALSE(inv->MoveCollectorToEnd(bad)) << bad;
}

TEST_F(InventoryTest, TheAttachmentTextCopiesWhatACharacterCarries) {
  ASSERT_TRUE(inv->AddItemByIndex(kRifle, 1, -1));
  inv->EquipItemByCollector(inv->Items[0]);
  // Each entry is the catalog index on one attachment point, or -1 for none, so the 2 is the rifle
  // in the hand. The view's entry stays -1 although equipping a rifle fills the view too.
  const std::string text = inv->GenStickerTextData();
  EXPECT_EQ(text, "-1,2,-1,-1,");  // Back, Hand, Head, first-person view

  auto* other = Find("Guest")->GetComponent<CharacterInventory>();
  // The model appears from the text alone; this test never adds a rifle to the guest's list.
  other->UpdateOtherInventory(text);
  EXPECT_EQ(other->StickerTextData, text);
  EXPECT_EQ(other->GenStickerTextData(), text);
  Transform* guestHand = Find("Guest")->transform().Find("Hand");
  ASSERT_EQ(guestHand->childCount(), 1);
  EXPECT_EQ(guestHand->GetChild(0)->gameObject().name, "RifleModel(Clone)");

  other->UpdateOtherInventory("-1,-1,-1,-1,");
  // childCount, unlike Below, does not leave out objects waiting for destruction, so the frame
  // must pass first.
  Step();
  EXPECT_EQ(guestHand->childCount(), 0);
  EXPECT_EQ(other->GenStickerTextData(), "-1,-1,-1,-1,");
}

TEST_F(InventoryTest, ABadAttachmentTextChangesNothingAndIsLoggedOnce) {
  auto* other = Find("Guest")->GetComponent<CharacterInventory>();
  other->UpdateOtherInventory("-1,2,-1,-1,");
  // Most of these start with entries that are valid by themselves, so applying them one by one
  // would show. They fail on a word, an index of 99, a value below -1 and a number beyond 32 bits.
  for (const char* bad : {"-1,abc,-1,", "-1,2,99,", "7,2,-2,", "-1,2,99999999999,"}) {
    SCOPED_TRACE(bad);
    // Clearing the captured log makes the count below cover this text only: two calls, one refusal
    // line.
    log().ClearCapture();
    other->UpdateOtherInventory(bad);
    other->UpdateOtherInventory(bad);
    EXPECT_EQ(other->StickerTextData, "-1,2,-1,-1,");
    EXPECT_EQ(other->GenStickerTextData(), "-1,2,-1,-1,");
    int refusals = 0;
    for (const LogLine& l : log().Lines()) refusals += l.text.find("refused attachment text") != std::string::npos;
    EXPECT_EQ(refusals, 1);
  }
  other->UpdateOtherInventory("-1,2,-1,-1,3,");  // entries beyond the points are ignored
  // The text is stored as received, with its fifth entry, and not rebuilt from the four points.
  EXPECT_EQ(other->StickerTextData, "-1,2,-1,-1,3,");
}

TEST_F(InventoryTest, DroppingPutsTheUnitsAtTheFeetWithTheSlotsTag) {
  ASSERT_TRUE(inv->AddItemByIndex(kFlask, 2, 42));
  // Five are asked for and two are held, so the slot empties and a single object carries both
  // units.
  inv->DropItemByCollector(inv->Items[0], 5);
  EXPECT_TRUE(inv->Items.empty());
  GameObject* dropped = Find("Flask(Clone)");
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->transform().position(), Hero().transform().position());
  EXPECT_EQ(dropped->GetComponent<ItemData>()->NumTag, 42);
  EXPECT_EQ(dropped->GetComponent<ItemData>()->Quantity, 2) << "only the units the slot held reach the world";

  ASSERT_TRUE(inv->AddItemByIndex(kFlask, 6, 1));
  // This form takes its tag from the caller: the drop carries 8 although the slot's tag is 1. Of 6
  // flasks, 2 remain.
  inv->DropItem(Item(kFlask), 4, 8);
  EXPECT_TRUE(log().Contains("Flask (ItemData FL0)"));
  EXPECT_EQ(inv->GetItemNum(Item(kFlask)), 2);
  int found = 0;
  // The first dropped flask is still in the world under the same name, so the loop skips it by
  // address. Exactly one new object must hold all 4 units.
  for (GameObject* o : world().AllObjects())
    if (o->name == "Flask(Clone)" && o != dropped) {
      ++found;
      EXPECT_EQ(o->GetComponent<ItemData>()->Quantity, 4);
      EXPECT_EQ(o->GetComponent<ItemData>()->NumTag, 8);
    }
  EXPECT_EQ(found, 1);

  inv->DropItem(Item(kKey), 1, -1);  // not held: nothing appears
  EXPECT_EQ(Find("Key1(Clone)"), nullptr);
}

TEST_F(InventoryTest, OfflineSyncOperationsApplyHere) {
  // The record lists item, catalog index, count, tag, active flag and shortcut in that order, as
  // the text below confirms with 3, -1 and 2.
  ItemCollector flask{Item(kFlask), kFlask, 3, -1, false, 2, 0};
  inv->AddItemByCollectorSync(&flask);
  EXPECT_EQ(inv->GetItemDataText(), "FL0,|3,|-1,|2,");
  inv->RemoveItemByCollectorSync(inv->Items[0], 1);
  EXPECT_EQ(inv->GetItemNum(Item(kFlask)), 2);
  ItemCollector key{Item(kKey), kKey, 1, 5, false, -1, 0};
  // The second argument is a position: the key takes the place of the remaining 2 flasks instead
  // of joining the list as a new slot.
  inv->PutCollectorSync(&key, 0);
  EXPECT_EQ(inv->GetItemDataText(), "FL1,|1,|5,|-1,");
}

TEST_F(InventoryTest, WithoutACatalogEveryOperationDoesNothing) {
  ASSERT_TRUE(inv->AddItemByIndex(kFlask, 2, -1));
  // The flasks were added while the catalog existed, so there is something a later call could
  // wrongly change. From here on Item() must not be used, because the fixture's catalog pointer
  // still refers to the destroyed manager.
  world().Destroy(Find("Managers"));
  Step();
  ASSERT_EQ(ItemManager::Of(world()), nullptr);
  EXPECT_FALSE(inv->AddItemByIndex(kFlask, 1, -1));
  EXPECT_FALSE(inv->RemoveItemByCollectorIndex(0, 1));
  // The slot still holds 2 flasks, but without a catalog the index leads to no item and counts as
  // 0.
  EXPECT_EQ(inv->GetItemNumByIndex(kFlask), 0);
  // With a catalog this text would empty the list; here the slot and its count must stay.
  inv->SetItemsFromText("|||");
  EXPECT_EQ(inv->Items.size(), 1u);
  EXPECT_EQ(inv->Items[0]->Num, 2);
}

}  // namespace
}  // namespace gorrim
