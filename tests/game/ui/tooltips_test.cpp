// The item details card and the item action menu on the repository's HUD, reached by the
// pointer as a player reaches them: over a grid slot or a list row, a click on it, a click on
// the menu's buttons where they are drawn, and a click anywhere else.
#include <gtest/gtest.h>

#include "engine/core/ScreenState.h"
#include "engine/ui/Text.h"
#include "game/ui/TooltipDetails.h"
#include "game/ui/TooltipTrigger.h"
#include "game/ui/TooltipUsing.h"
#include "tests/game/ui/InventoryWindowFixture.h"

namespace gorrim {
namespace {

using test::kChair;
using test::kFlask;
using test::kKey;

class TooltipsTest : public test::InventoryWindowTest {
 protected:
  TooltipUsing* Menu() { return TooltipUsing::Instance(); }
  TooltipDetails* Card() { return TooltipDetails::Instance(); }
  void Click(Vec2 p) {
    PointerTo(p);
    Step();
    input().PressPointer();
    Step();
    input().ReleasePointer();
    Step(2);
  }
  Vec2 Corner(const GameObject& go) {
    const Rect r = ui().ScreenRect(go);
    return {r.x, r.y};
  }
  Vec2 MenuButton(const char* name) { return Centre(*Find(std::string("HUD/Tooltip Canvas/Item Menu/") + name)); }
};

TEST_F(TooltipsTest, ASlotShowsTheCardWhileHoveredAndAClickOpensTheMenuBelowThePointer) {
  Add(kFlask, 3);
  OpenInventory();
  ASSERT_TRUE(Menu() && Card());
  EXPECT_FALSE(Menu()->shown());
  EXPECT_FALSE(Card()->shown());
  GameObject* slot = GridSlots().at(0);
  const Vec2 over = Centre(*slot);
  PointerTo(over);
  Step(2);
  ASSERT_TRUE(Card()->shown()) << "the pointer over the slot shows the card";
  EXPECT_EQ(Card()->Header->text, "Flask");
  EXPECT_EQ(Card()->Content->text, "Drink to feel better.");
  EXPECT_EQ(Corner(Card()->gameObject()), Vec2(over.x, over.y + 18));
  PointerTo({over.x + 10, over.y + 5});
  Step(2);
  EXPECT_EQ(Corner(Card()->gameObject()), Vec2(over.x + 10, over.y + 23)) << "it follows the pointer";

  Click(over);
  ASSERT_TRUE(Menu()->shown()) << "the click that opened the menu does not close it";
  EXPECT_EQ(Menu()->Item, bag->Items[0]);
  EXPECT_EQ(Corner(Menu()->gameObject()), Vec2(over.x, over.y + 18));
  EXPECT_FALSE(Card()->shown()) << "the menu takes the card's place";

  // Away from the slot and back: no card while the menu is open.
  PointerTo({700, 80});
  Step(2);
  PointerTo(over);
  Step(3);
  EXPECT_FALSE(Card()->shown());

  // A press and release anywhere else closes the menu; leaving the slot ends the card.
  Click({900, 80});
  EXPECT_FALSE(Menu()->shown());
  EXPECT_FALSE(Card()->shown());
}

TEST_F(TooltipsTest, TheMenuButtonsUseUnequipAndDeleteTheWholeStack) {
  Add(kChair, 1);
  Add(kFlask, 4);
  OpenInventory();
  const Vec2 chair = Centre(*GridSlots().at(0));
  Click(chair);
  ASSERT_TRUE(Menu()->shown());
  Click(MenuButton("Use"));
  EXPECT_FALSE(Menu()->shown());
  ASSERT_TRUE(bag->FPSEquipment) << "Use holds the chair";

  Click(chair);
  ASSERT_TRUE(Menu()->shown()) << "a button's use does not keep the next menu from closing";
  Click(MenuButton("Unequip"));
  EXPECT_FALSE(Menu()->shown());

  Click(Centre(*GridSlots().at(1)));
  ASSERT_TRUE(Menu()->shown());
  ASSERT_EQ(Menu()->Item->Num, 4);
  Click(MenuButton("Delete"));
  EXPECT_FALSE(Menu()->shown());
  EXPECT_EQ(bag->GetItemNum(Catalog(kFlask)), 0) << "all four dropped, not one";
  EXPECT_EQ(bag->GetItemNum(Catalog(kChair)), 1);
}

// Without a playing character "Use" leaves the menu open; "Unequip" and "Delete" close it.
TEST_F(TooltipsTest, WithoutAPlayingCharacterOnlyUseKeepsTheMenuOpen) {
  Add(kKey, 1);
  OpenInventory();
  const ItemCollectorPtr record = bag->Items[0];
  struct Case {
    const char* button;
    bool staysOpen;
  } cases[] = {{"Use", true}, {"Unequip", false}, {"Delete", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Fendrel::playerManager()->playingCharacter = character;
    Step(2);
    Click(Centre(*GridSlots().at(0)));
    ASSERT_TRUE(Menu()->shown());
    Fendrel::playerManager()->playingCharacter.reset();
    const std::string b = c.button;
    if (b == "Use") Menu()->Use();
    else if (b == "Unequip") Menu()->Unequip();
    else Menu()->Delete();
    Step();
    EXPECT_EQ(Menu()->shown(), c.staysOpen);
    EXPECT_EQ(bag->GetItemNum(Catalog(kKey)), 1) << "nothing happened to the bag";
    Menu()->HideTooltip();
  }
}

// On a touch screen: a tap on a slot opens the menu and it stays (the lifted finger holds
// nothing); a tap on "Delete" drops the stack; a tap elsewhere closes a menu.
TEST_F(TooltipsTest, FingersOpenTheMenuUseItsButtonsAndCloseIt) {
  Add(kFlask, 2);
  Add(kKey, 1);
  OpenInventory();
  auto tap = [&](Vec2 p) {
    input().BeginTouch(0, Gui::ToInputPosition(p));
    Step(2);
    input().EndTouch(0);
    Step(3);
  };
  tap(Centre(*GridSlots().at(0)));
  ASSERT_TRUE(Menu()->shown()) << "the tap that opened it does not close it";
  tap(MenuButton("Delete"));
  EXPECT_FALSE(Menu()->shown());
  EXPECT_EQ(bag->GetItemNum(Catalog(kFlask)), 0);
  tap(Centre(*GridSlots().at(0)));
  ASSERT_TRUE(Menu()->shown());
  tap({1000, 100});
  EXPECT_FALSE(Menu()->shown());
  EXPECT_EQ(bag->GetItemNum(Catalog(kKey)), 1);
}

TEST_F(TooltipsTest, AClickOnASlotWithoutARecordOpensNoMenuButHidesTheCard) {
  Add(kFlask, 1);
  OpenInventory();
  PointerTo(Centre(*GridSlots().at(0)));
  Step(2);
  ASSERT_TRUE(Card()->shown());
  GameObject& empty = world().CreateObject("Empty Slot");
  empty.AddComponent<GUIItemCollector>();
  auto* trigger = empty.AddComponent<TooltipTrigger>();
  trigger->Select({10, 10});
  EXPECT_FALSE(Menu()->shown());
  EXPECT_FALSE(Card()->shown());
}

TEST_F(TooltipsTest, CapturingTheCursorClosesBoth) {
  Add(kFlask, 2);
  OpenInventory();
  const Vec2 over = Centre(*GridSlots().at(0));
  Click(over);
  ASSERT_TRUE(Menu()->shown());
  Tap(KeyCode::E);  // the inventory closes: the cursor is captured again
  EXPECT_TRUE(MouseLock::MouseLocked());
  EXPECT_FALSE(Menu()->shown());
  Menu()->ShowTooltip(bag->Items[0], {0, 0});
  Card()->ShowTooltip(bag->Items[0], {0, 0});
  EXPECT_FALSE(Menu()->shown()) << "no tooltip while the cursor is captured";
  EXPECT_FALSE(Card()->shown());
}

// The immediate-mode list: the pointer over a row's name shows the card, a click on it opens
// the menu, and the menu's own buttons, drawn over other rows, never reopen it for them.
TEST_F(TooltipsTest, TheListsRowNamesShowTheCardAndOpenTheMenu) {
  Add(kFlask, 2);
  Add(kChair, 1);
  Add(kKey, 1);
  OpenListWithoutPanel();
  const Vec2 flaskName{415 + 60, 185 + 15}, keyName{415 + 60, 185 + 2 * 35 + 15};
  PointerTo(keyName);
  Step(2);
  ASSERT_TRUE(Card()->shown());
  EXPECT_EQ(Card()->Header->text, "Key 1");
  PointerTo({640, 600});
  Step(2);
  EXPECT_FALSE(Card()->shown()) << "off the list, the card goes";

  Click(flaskName);
  ASSERT_TRUE(Menu()->shown());
  EXPECT_EQ(Menu()->Item, bag->Items[0]);
  EXPECT_EQ(Corner(Menu()->gameObject()), Vec2(flaskName.x, flaskName.y + 18));
  const Vec2 use = MenuButton("Use");
  ASSERT_LT(use.y, 185 + 2 * 35 + 30) << "the menu's Use lies over another row's name";
  Click(use);
  EXPECT_FALSE(Menu()->shown());
  EXPECT_TRUE(bag->FPSEquipment) << "the flask is held";
}

// The card is as tall as its text: no blank lines under a short description, one more line
// for a longer one; and near the corner of a small screen it is still whole.
TEST_F(TooltipsTest, TheCardIsAsTallAsItsTextAndStaysWholeOnASmallScreen) {
  Add(kFlask, 1);
  Add(kKey, 1);
  Catalog(kKey)->Description = "Opens the door with lock 1. Throw it at the lock.";
  OpenInventory();
  const int line = Card() ? Card()->Content->fontSize : 0;
  ASSERT_GT(line, 0);
  struct Case {
    size_t slot;
    const char* description;
    int lines;
  };
  for (const Case& c : {Case{0, "Drink to feel better.", 1}, Case{1, "Opens the door with lock 1. Throw it at the lock.", 2}}) {
    SCOPED_TRACE(c.description);
    PointerTo(Centre(*GridSlots().at(c.slot)));
    Step(2);
    ASSERT_TRUE(Card()->shown());
    ASSERT_EQ(Card()->Content->text, c.description);
    const Rect text = ui().ScreenRect(Card()->Content->gameObject());
    EXPECT_GE(text.height, c.lines * line) << "room for every line";
    EXPECT_LT(text.height, (c.lines + 1) * line) << "and no blank line under them";
  }
  world().system<ScreenState>().SetSize(480, 270);
  Card()->ShowTooltip(bag->Items[1], {470, 262});
  Step();
  const Rect card = ui().ScreenRect(Card()->gameObject());
  EXPECT_GE(card.x, 0);
  EXPECT_GE(card.y, 0);
  EXPECT_LE(card.xMax(), 480);
  EXPECT_LE(card.yMax(), 270);
}

}  // namespace
}  // namespace gorrim
