// The inventory window on the repository's HUD, driven by pointer and keyboard input through
// the Input system: the grid of the "Inventory" panel, drags between its slots, drops outside
// any slot, the shortcut bar and its keys, and the immediate-mode list opened with the panel.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "game/items/ItemStocker.h"
#include "tests/game/ui/InventoryWindowFixture.h"

namespace gorrim {
namespace {

using test::InventoryWindowTest;
using test::kChair;
using test::kFlask;
using test::kGrid;
using test::kKey;

TEST_F(InventoryWindowTest, TheGridIsRebuiltWhenTheInventoryChanges) {
  OpenInventory();
  // The grid's own layout, without the free places the HUD shows after the records.
  Get<GUIPlayerItemLoader>("HUD/HUD Canvas/Inventory")->ShowEmptySlots = false;
  EXPECT_TRUE(GridSlots().empty());
  EXPECT_FALSE(MouseLock::MouseLocked());
  Add(kFlask, 3);
  Add(kKey, 4);  // four slots of one
  Step(2);
  std::vector<GameObject*> slots = GridSlots();
  ASSERT_EQ(slots.size(), 5u);
  const Rect first = ui().ScreenRect(*slots[0]);
  const Rect grid = ui().ScreenRect(*Find(kGrid));
  EXPECT_EQ(first.x, grid.x + 3);
  EXPECT_EQ(first.y, grid.y + 3);
  EXPECT_EQ(ui().ScreenRect(*slots[4]).x, grid.x + 3 + 4 * (first.width + 3));
  // Five slots fill the first row; the panel is already sized for two.
  EXPECT_EQ(grid.height, (first.height + 3) * 2);
  Step(3);  // the slots' own refresh
  auto* flask = slots[0]->GetComponent<GUIItemCollector>();
  EXPECT_EQ(flask->Num->text, "3");
  EXPECT_EQ(flask->Name->text, "Flask");
  EXPECT_EQ(flask->Icon->texture.name(), "items/flask");
  EXPECT_EQ(flask->Type, "Inventory");

  // The sixth record starts the second row; the old slot objects are gone.
  Add(kChair, 1);
  Step(2);
  slots = GridSlots();
  ASSERT_EQ(slots.size(), 6u);
  EXPECT_EQ(ui().ScreenRect(*slots[5]).x, first.x);
  EXPECT_EQ(ui().ScreenRect(*slots[5]).y, first.y + first.height + 3);
  EXPECT_EQ(Find(kGrid)->transform().childCount(), 6);

  // Records without units, without an item or without a catalog index get no slot.
  bag->Items[0]->Num = 0;
  bag->Items[1]->Index = -1;
  bag->Items[2]->Item.reset();
  ++bag->UpdateCount;
  Step(2);
  EXPECT_EQ(GridSlots().size(), 3u);
}

TEST_F(InventoryWindowTest, TheGridFollowsThePlayingCharacter) {
  Add(kFlask, 2);
  OpenInventory();
  ASSERT_EQ(GridSlots().size(), 1u);
  // A new body takes over (a respawn): its bag shows from the next change on.
  GameObject* next = world().Instantiate("Character_Salary", Vec3(3, 1, 0));
  ASSERT_TRUE(next);
  auto* nextBag = next->GetComponent<CharacterInventory>();
  auto* loader = Get<GUIPlayerItemLoader>("HUD/HUD Canvas/Inventory");
  ASSERT_TRUE(nextBag && loader);
  ASSERT_TRUE(nextBag->AddItemByItemData(Catalog(kChair), 1, -1, -1));
  ASSERT_TRUE(nextBag->AddItemByItemData(Catalog(kKey), 2, -1, -1));
  Fendrel::playerManager()->playingCharacter = next->GetComponent<CharacterSystem>();
  Step(2);
  EXPECT_EQ(loader->currentInventory.get(), nextBag);
  EXPECT_EQ(GridSlots().size(), 3u);
  // Without a playing character the grid stays as it was.
  Fendrel::playerManager()->playingCharacter.reset();
  Step(2);
  EXPECT_EQ(loader->currentInventory.get(), nextBag);
}

TEST_F(InventoryWindowTest, DraggingASlotOntoAnotherSwapsTheirRecords) {
  Add(kFlask, 5);
  Add(kChair, 1);
  Add(kKey, 1);
  OpenInventory();
  std::vector<GameObject*> slots = GridSlots();
  ASSERT_EQ(slots.size(), 3u);
  EXPECT_EQ(Order(), (std::vector<std::string>{"FL1x5", "FL2x1", "FL0x1"}));

  Drag(Centre(*slots[0]), Centre(*slots[2]), [&] {
    // The floating icon is the canvas's last child, follows the pointer and lets it through.
    GameObject* icon = Icon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon, &Find("HUD/HUD Canvas")->transform().children().back()->gameObject());
    const Rect r = ui().ScreenRect(*icon);
    EXPECT_NEAR(r.x + r.width / 2, Centre(*slots[2]).x, 0.01);
    EXPECT_NEAR(r.y + r.height / 2, Centre(*slots[2]).y, 0.01);
    EXPECT_EQ(r.width, ui().ScreenRect(*slots[0]).width);
    EXPECT_EQ(slots[0]->GetComponent<DragItem>()->draggingPlane(), slots[2]);
    ASSERT_EQ(icon->transform().childCount(), 1);  // the flask's picture over the slot's image
    EXPECT_EQ(icon->transform().GetChild(0)->gameObject().GetComponent<Image>()->texture.name(), "items/flask");
  });
  EXPECT_FALSE(Icon());
  EXPECT_EQ(Order(), (std::vector<std::string>{"FL0x1", "FL2x1", "FL1x5"}));
  Step(3);
  slots = GridSlots();
  EXPECT_EQ(slots[0]->GetComponent<GUIItemCollector>()->Name->text, "Key 1");
  EXPECT_EQ(slots[2]->GetComponent<GUIItemCollector>()->Num->text, "5");

  // A slot dropped onto itself changes nothing.
  Drag(Centre(*slots[1]), {Centre(*slots[1]).x + 12, Centre(*slots[1]).y + 12});
  EXPECT_EQ(Order(), (std::vector<std::string>{"FL0x1", "FL2x1", "FL1x5"}));
}

TEST_F(InventoryWindowTest, ADropOutsideAnySlotChangesNothing) {
  Add(kFlask, 2);
  Add(kChair, 1);
  OpenInventory();
  std::vector<GameObject*> slots = GridSlots();
  ASSERT_EQ(slots.size(), 2u);
  const int32_t changes = bag->UpdateCount;
  // Onto the panel's background below the grid, then onto the bare screen.
  for (Vec2 to : {Vec2{Centre(*slots[0]).x, ui().ScreenRect(*Find("HUD/HUD Canvas/Inventory")).y + 505}, Vec2{1000, 80}}) {
    Drag(Centre(*slots[0]), to, [&] { EXPECT_TRUE(Icon()); });
    EXPECT_FALSE(Icon());
    EXPECT_EQ(Order(), (std::vector<std::string>{"FL1x2", "FL2x1"}));
    EXPECT_EQ(bag->UpdateCount, changes);
    EXPECT_EQ(GridSlots().size(), 2u);
  }
  // Without dragOnSurfaces the icon stays in the canvas's plane whatever it passes over.
  slots[0]->GetComponent<DragItem>()->dragOnSurfaces = false;
  Drag(Centre(*slots[0]), Centre(*slots[1]),
       [&] { EXPECT_EQ(slots[0]->GetComponent<DragItem>()->draggingPlane(), Find("HUD/HUD Canvas")); });
}

// The bag's free places are drawn after its records, up to its slot limit, as bare slot
// frames; a record dragged onto one moves to the end of the bag, and the free place it left
// is drawn where the record was.
TEST_F(InventoryWindowTest, EmptySlotsAreDrawnUpToTheLimitAndTakeADraggedRecord) {
  ASSERT_TRUE(bag->Limited);
  Add(kFlask, 5);
  ASSERT_TRUE(bag->AddItemByItemData(Catalog(kChair), 1, -1, 2));
  Add(kKey, 1);
  OpenInventory();
  ASSERT_EQ(GridSlots().size(), 3u);
  std::vector<GameObject*> empty = EmptySlots();
  ASSERT_EQ(empty.size(), static_cast<size_t>(bag->LimitedSlot - 3));
  Step(3);  // the slots' own refresh
  auto* frame = empty[0]->GetComponent<GUIItemCollector>();
  EXPECT_TRUE(empty[0]->GetComponent<Image>()->isActiveAndEnabled()) << "drawn as a slot";
  EXPECT_FALSE(frame->Icon->enabled());
  EXPECT_FALSE(frame->Num->enabled());
  EXPECT_EQ(ui().ScreenRect(*empty[0]).x, ui().ScreenRect(*GridSlots()[2]).x + ui().ScreenRect(*empty[0]).width + 3);
  // Lifting an empty slot lifts nothing.
  Drag(Centre(*empty[0]), Centre(*GridSlots()[0]), [&] { EXPECT_FALSE(Icon()); });
  EXPECT_EQ(Order(), (std::vector<std::string>{"FL1x5", "FL2x1", "FL0x1"}));

  // The chair onto the eighth place: it moves to the end of the bag with its shortcut.
  Drag(Centre(*GridSlots()[1]), Centre(*empty[4]));
  EXPECT_EQ(Order(), (std::vector<std::string>{"FL1x5", "FL0x1", "FL2x1"}));
  EXPECT_EQ(bag->Items[2]->Shortcut, 2);
  Step(2);
  EXPECT_EQ(GridSlots().size(), 3u);
  EXPECT_EQ(EmptySlots().size(), static_cast<size_t>(bag->LimitedSlot - 3));
  Step(3);
  EXPECT_EQ(GridSlots()[2]->GetComponent<GUIItemCollector>()->Name->text, "Chair");

  // A full bag shows no free place.
  bag->LimitedSlot = 3;
  ++bag->UpdateCount;
  Step(2);
  EXPECT_TRUE(EmptySlots().empty());
}

// A bag that never changed since the character was given it still shows its free places: the
// grid is built for the inventory it is handed, not only when that inventory's count moves.
TEST_F(InventoryWindowTest, AnEmptyBagShowsItsFreePlaces) {
  ASSERT_TRUE(bag->Limited);
  ASSERT_TRUE(bag->Items.empty());
  OpenInventory();
  EXPECT_TRUE(GridSlots().empty());
  EXPECT_EQ(EmptySlots().size(), static_cast<size_t>(bag->LimitedSlot));
}

// A storage box's grid with its free places: the bag's record moves into the box and back,
// each time into an empty slot of the other side, and the box is stored after each move.
TEST_F(InventoryWindowTest, ARecordMovesBetweenTheBagAndEmptySlotsOfAStorageBox) {
  Add(kFlask, 4);
  Add(kKey, 1);
  GameObject& boxObject = world().CreateObject("Box");
  CharacterInventory* box = boxObject.AddComponent<CharacterInventory>();
  box->Limited = true;
  box->LimitedSlot = 20;
  boxObject.AddComponent<ItemStocker>();
  Step();
  GameObject& grid = SecondGrid(box, "Stock", true);
  OpenInventory();
  ASSERT_EQ(Slots(grid, true).size(), 0u);
  ASSERT_EQ(Slots(grid, false).size(), 20u);
  Drag(Centre(*GridSlots()[0]), Centre(*Slots(grid, false)[7]));
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"FL0x1"}));
  EXPECT_EQ(box->GetItemDataText(), "FL1,|4,|-1,|-1,");
  EXPECT_EQ(prefs::GetString("mybox"), box->GetItemDataText()) << "stored after the move";
  Step(2);
  ASSERT_EQ(Slots(grid, true).size(), 1u);
  EXPECT_EQ(Slots(grid, false).size(), 19u);

  // And back into the bag's first free place, after the key.
  Drag(Centre(*Slots(grid, true)[0]), Centre(*EmptySlots()[0]));
  Step();
  EXPECT_EQ(Order(), (std::vector<std::string>{"FL0x1", "FL1x4"}));
  EXPECT_EQ(box->GetItemDataText(), "|||");
  EXPECT_EQ(prefs::GetString("mybox"), "|||");
}

TEST_F(InventoryWindowTest, TheShortcutBarTakesASlotAndItsKeyEquipsIt) {
  Add(kFlask, 1);
  ASSERT_TRUE(bag->AddItemByItemData(Catalog(kChair), 1, -1, 1));  // the chair answers to key 2
  Add(kKey, 1);
  Step(2);
  auto* second = Shortcut(2)->GetComponent<GUIItemCollector>();
  EXPECT_EQ(second->Item, bag->Items[1]);  // shown before the bar was touched

  OpenInventory();
  std::vector<GameObject*> slots = GridSlots();
  ASSERT_EQ(slots.size(), 3u);
  Drag(Centre(*slots[2]), Centre(*Shortcut(2)));
  EXPECT_EQ(bag->Items[2]->Shortcut, 1);   // the key answers to index 1 (key 2) now
  EXPECT_EQ(bag->Items[1]->Shortcut, -1);  // the chair took the key's former index
  EXPECT_EQ(second->Item, bag->Items[2]);
  Step(3);
  EXPECT_EQ(second->Name->text, "Key 1");
  EXPECT_TRUE(second->Icon->enabled());

  // Keys of empty slots do nothing; key 2 puts the key 1 in the player's hands.
  Tap(KeyCode::E);
  EXPECT_TRUE(MouseLock::MouseLocked());
  const int32_t changes = bag->UpdateCount;
  Tap(KeyCode::Alpha1);
  Tap(KeyCode::Alpha5);
  EXPECT_EQ(bag->UpdateCount, changes);
  EXPECT_FALSE(dynamic_cast<FPSItemThrow*>(bag->FPSEquipment.get()));
  Tap(KeyCode::Alpha2);
  EXPECT_TRUE(dynamic_cast<FPSItemThrow*>(bag->FPSEquipment.get()));
  EXPECT_EQ(bag->collectorAttachedTemp, bag->Items[2]);
}

TEST_F(InventoryWindowTest, ShortcutSlotsExchangeTheirRecordsByDragging) {
  ASSERT_TRUE(bag->AddItemByItemData(Catalog(kFlask), 2, -1, 0));
  ASSERT_TRUE(bag->AddItemByItemData(Catalog(kChair), 1, -1, 3));
  OpenInventory();
  Drag(Centre(*Shortcut(1)), Centre(*Shortcut(4)), [&] {
    GameObject* icon = Icon();
    ASSERT_TRUE(icon);  // showing the slot's own picture
    EXPECT_EQ(icon->GetComponent<Image>()->texture.name(), "items/flask");
  });
  EXPECT_EQ(bag->Items[0]->Shortcut, 3);
  EXPECT_EQ(bag->Items[1]->Shortcut, 0);
  Step();
  EXPECT_EQ(Shortcut(1)->GetComponent<GUIItemCollector>()->Item, bag->Items[1]);
  EXPECT_EQ(Shortcut(4)->GetComponent<GUIItemCollector>()->Item, bag->Items[0]);
  // Onto an empty shortcut slot: the record moves there.
  Drag(Centre(*Shortcut(1)), Centre(*Shortcut(3)));
  EXPECT_EQ(bag->Items[1]->Shortcut, 2);
  Step();
  EXPECT_FALSE(Shortcut(1)->GetComponent<GUIItemCollector>()->Item);
}

// E opens one inventory front end: the HUD's panel where the HUD has an "Inventory" page,
// and the immediate-mode list only where it has none.
TEST_F(InventoryWindowTest, EOpensThePanelAloneWhereTheHudHasOne) {
  Add(kFlask, 10);
  OpenInventory();
  Step();
  EXPECT_FALSE(bag->Toggle);
  EXPECT_FALSE(world().system<Gui>().FindText("Flask x 10")) << "no list over the panel";
  EXPECT_FALSE(MouseLock::MouseLocked());
}

TEST_F(InventoryWindowTest, WithoutAnInventoryPageTheListOpensAndItsButtonsUseAndDrop) {
  Add(kFlask, 10);
  Add(kChair, 1);
  Add(kKey, 1);
  bag->Items[1]->Index = -1;  // not listed: its row stays empty
  OpenListWithoutPanel();
  EXPECT_FALSE(MouseLock::MouseLocked()) << "the open list frees the cursor";
  Gui& gui = world().system<Gui>();
  const GuiCommand* flask = gui.FindText("Flask x 10");
  ASSERT_TRUE(flask);
  const float top = 360 - 175;  // the list's group, centred on the 1280 x 720 screen
  EXPECT_EQ(flask->rect, Rect(640 - 225 + 20, top, 200, 30));
  EXPECT_EQ(flask->style.fontSize, 19);
  const GuiCommand* key = gui.FindText("Key 1 x 1");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->rect.y, top + 2 * 35);
  EXPECT_FALSE(gui.FindText("Chair"));

  // "X" drops the definition's Quantity (1) of the ten flasks at the player's feet.
  gui.ClickRect(Rect(640 - 225 + 400, top, 30, 30));
  Step(3);
  EXPECT_EQ(bag->Items[0]->Num, 9);
  EXPECT_TRUE(Find("flask(Clone)"));
  // "Use" on the key's row puts it in the player's hands.
  gui.ClickRect(Rect(640 - 225 + 340, top + 2 * 35, 50, 30));
  Step(3);
  EXPECT_TRUE(dynamic_cast<FPSItemThrow*>(bag->FPSEquipment.get()));

  Tap(KeyCode::E);
  EXPECT_FALSE(bag->Toggle);
  Step();
  EXPECT_FALSE(gui.FindText("Flask x"));
}

// A second grid beside the player's (as a storage box or a shop shows one), filled through
// OpenInventory: which drags between the two grids exchange records.
struct TypeCase {
  const char* second;  // the second grid's slot type
  bool fromSecond;     // dragged from the second grid onto the player's, else the reverse
  bool exchanged;
};

class SecondGridTest : public InventoryWindowTest, public ::testing::WithParamInterface<TypeCase> {};

TEST_P(SecondGridTest, DropsExchangeRecordsUnlessTheyComeFromAShopOrGoToAnotherType) {
  const TypeCase c = GetParam();
  Add(kFlask, 4);
  CharacterInventory* box = world().CreateObject("Box").AddComponent<CharacterInventory>();
  ASSERT_TRUE(box->AddItemByItemData(Catalog(kChair), 1, -1, -1));
  GameObject& grid = SecondGrid(box, c.second);
  OpenInventory();
  ASSERT_EQ(GridSlots().size(), 1u);
  ASSERT_EQ(grid.transform().childCount(), 1);
  GameObject* mine = GridSlots()[0];
  GameObject* theirs = &grid.transform().GetChild(0)->gameObject();
  if (c.fromSecond) Drag(Centre(*theirs), Centre(*mine));
  else Drag(Centre(*mine), Centre(*theirs));
  EXPECT_EQ(bag->Items[0]->ItemID(), c.exchanged ? "FL2" : "FL1") << c.second;
  EXPECT_EQ(box->Items[0]->ItemID(), c.exchanged ? "FL1" : "FL2") << c.second;
}

INSTANTIATE_TEST_SUITE_P(Types, SecondGridTest,
                         ::testing::Values(TypeCase{"Stock", true, true},      // a storage slot onto the player's: exchanged
                                           TypeCase{"Stock", false, true},     // and back
                                           TypeCase{"Shop", true, false},      // never dragged out of a shop
                                           TypeCase{"Shop", false, false},     // a shop slot takes no drop
                                           TypeCase{"Trade", false, false}));  // nor does a slot of another type

// A storage box's grid: the drag is the box's trade, so the box is stored at once.
TEST_F(InventoryWindowTest, ADragIntoAStorageBoxTradesAndStoresTheBox) {
  Add(kFlask, 4);
  GameObject& boxObject = world().CreateObject("Box");
  CharacterInventory* box = boxObject.AddComponent<CharacterInventory>();
  boxObject.AddComponent<ItemStocker>();
  ASSERT_TRUE(box->AddItemByItemData(Catalog(kChair), 1, -1, -1));
  Step();
  GameObject& grid = SecondGrid(box, "Stock");
  OpenInventory();
  ASSERT_EQ(GridSlots().size(), 1u);
  ASSERT_EQ(grid.transform().childCount(), 1);
  Drag(Centre(*GridSlots()[0]), Centre(grid.transform().GetChild(0)->gameObject()));
  Step();
  EXPECT_EQ(bag->Items[0]->ItemID(), "FL2");
  EXPECT_EQ(box->Items[0]->ItemID(), "FL1");
  EXPECT_EQ(prefs::GetString("mybox"), box->GetItemDataText()) << "stored after the trade";
}

// The storage box's caption is up exactly where the use key opens the box: the look ray and
// the use ray are one ray, and the box stays open only within its DistanceLimit of the
// player. Just beyond that the ray still finds the box, yet neither the caption nor the key
// answers; farther on the ray misses it.
TEST_F(InventoryWindowTest, TheStorageBoxCaptionShowsExactlyWhereTheUseKeyOpensIt) {
  auto* fps = character->gameObject().GetComponent<FPSController>();
  ASSERT_TRUE(fps && fps->FPSCamera);
  const Transform& eye = fps->FPSCamera->transform();
  const Vec3 ahead = math::Normalized(Vec3(eye.forward().x, 0.0f, eye.forward().z));
  struct Case {
    float distance;  // of the box's centre, ahead at eye height (its near face 0.35 closer)
    bool found;      // the look ray reaches it
    bool opens;
  };
  for (const Case c : {Case{1.5f, true, true}, Case{3.1f, true, false}, Case{3.6f, false, false}}) {
    SCOPED_TRACE(c.distance);
    GameObject* box = world().Instantiate("Storage_Box", eye.position() + ahead * c.distance);
    ASSERT_TRUE(box);
    Step(2);
    EXPECT_EQ(box->GetComponent<ItemStocker>()->showingInfo(), c.found) << "the look ray";
    EXPECT_EQ(world().system<Gui>().FindText("Storage box") != nullptr, c.opens) << "the caption";
    Tap(KeyCode::F);
    Step(2);
    EXPECT_EQ(Fendrel::Hud()->IsPanelOpened("InventoryTrade"), c.opens) << "the use key";
    world().Destroy(box);
    Fendrel::Hud()->CloseSecondInventory();
    Advance(1.0f);
    ASSERT_FALSE(Fendrel::Hud()->IsPanelOpened("InventoryTrade"));
  }
}

// The whole road with the controls alone: take key 1 with the use key, bind it to shortcut 1
// in the inventory window by dragging, hold it with key 1 and throw it at its lock (Fire1).
TEST_F(InventoryWindowTest, ThePlayerTakesAKeyBindsItToAShortcutAndThrowsItAtItsLock) {
  auto* fps = character->gameObject().GetComponent<FPSController>();
  ASSERT_TRUE(fps && fps->FPSCamera);
  const Transform& eye = fps->FPSCamera->transform();
  const Vec3 ahead = math::Normalized(Vec3(eye.forward().x, 0.0f, eye.forward().z));
  ASSERT_TRUE(world().Instantiate("Key1_Drop", eye.position() + ahead * 1.2f));
  Tap(KeyCode::F);
  Step(5);
  ASSERT_EQ(bag->GetItemNum(Catalog(kKey)), 1);

  OpenInventory();
  std::vector<GameObject*> slots = GridSlots();
  ASSERT_EQ(slots.size(), 1u);
  Drag(Centre(*slots[0]), Centre(*Shortcut(1)));
  Tap(KeyCode::E);
  Tap(KeyCode::Alpha1);
  ASSERT_TRUE(dynamic_cast<FPSItemThrow*>(bag->FPSEquipment.get()));

  // The locked door 2 units on, its lock where the thrown key flies (as in the locked door run).
  const Vec3 view = bag->FPSEquipment->transform().position();
  const Vec3 lockAt = (eye.position() + view) * 0.5f + ahead * 2.0f;
  ASSERT_TRUE(world().Instantiate("Door_Locked", lockAt - Vec3(1.15f, 1.0f, 0.1f)));
  auto* opener = Get<DoorOpener>("Door_Locked(Clone)/DoorKey1");
  ASSERT_TRUE(opener && opener->locked);
  Advance(0.5f);  // the key comes up into the view
  input().PressKey(KeyCode::LeftControl);
  Step(6);
  input().ReleaseKey(KeyCode::LeftControl);
  Advance(1.5f);
  EXPECT_FALSE(opener->locked);
  EXPECT_EQ(opener->ActiveText, "Door") << "the caption no longer says the door is locked";
  EXPECT_EQ(bag->GetItemNum(Catalog(kKey)), 0);
  Step(3);
  EXPECT_FALSE(Shortcut(1)->GetComponent<GUIItemCollector>()->Item);  // the key is gone from the bar
}

}  // namespace
}  // namespace gorrim
