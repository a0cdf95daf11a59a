/*
 * Exercises an item catalog from stamping identifiers to placing objects in the world. An
 * identifier is "FL" plus the list index, and it ties a world copy, an inventory slot and a placed
 * object back to one shared template. Most tests start from the world that ItemsTest prepares,
 * while one fixture loads a scene with a catalog of its own. A test enters a World::Scope, sends a
 * message or calls the catalog, and usually calls Step before checking, because removals, spawning
 * and label drawing show up only once frames have run.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/audio/Audio.h"
#include "engine/core/Screen.h"
#include "engine/gui/Gui.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/MouseLock.h"
#include "game/items/CharacterInventory.h"
#include "game/items/FPSItemPlacing.h"
#include "game/items/FPSWeaponEquipment.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemNames.h"
#include "game/items/ObjectPlacing.h"
#include "game/items/ObjectSpawn.h"
#include "tests/game/items/ItemsContent.h"

namespace gorrim {
namespace {

using test::ItemsTest;

// Sends "GetInfo" to its target every frame while `looking`, as the look ray does.
struct LookProbe : Component {
  // Empty until a test sets it, and OnUpdate sends nothing while it is.
  Ref<GameObject> target;
  bool looking = true;
  void OnUpdate() override {
    if (looking && target) target->SendMessage(FPSRayActive::kGetInfo);
  }
};

// The result of Of is dereferenced unchecked, so the world must already hold a catalog.
ItemManager& Catalog(World& w) { return *ItemManager::Of(w); }

TEST_F(ItemsTest, IdentifiersFollowTheListOrderAndReachEveryStampedPart) {
  World::Scope scope(world());
  ItemManager& catalog = Catalog(world());
  for (int i = 0; i < 4; ++i) EXPECT_EQ(catalog.GetItem(i)->ItemID, "FL" + std::to_string(i));
  // The list has four entries, so 4 is the first index past the end. Both out-of-range sides give
  // null instead of a wrapped or clamped entry.
  EXPECT_EQ(catalog.GetItem(4), nullptr);
  EXPECT_EQ(catalog.GetItem(-1), nullptr);

  ItemData* rifle = catalog.GetItemDataByID("FL2");
  ASSERT_TRUE(rifle && rifle->ItemFPS);
  EXPECT_EQ(rifle->ItemFPS->ItemID, "FL2");
  // Entry 3 is the placeable item, and its identifier has to travel down a chain: the template's
  // FPSItemPlacing, the ObjectSpawn marker that it points to, and the ObjectPlacing object that
  // the marker points to. A link left unstamped would produce a placed object that cannot be
  // traced back to FL3.
  auto* placer = dynamic_cast<FPSItemPlacing*>(catalog.GetItem(3)->ItemFPS.get());
  ASSERT_TRUE(placer && placer->Item);
  ObjectSpawn* spawn = placer->Item->GetComponent<ObjectSpawn>();
  ASSERT_TRUE(spawn && spawn->Item);
  EXPECT_EQ(placer->ItemID, "FL3");
  EXPECT_EQ(spawn->ItemID, "FL3");
  EXPECT_EQ(spawn->Item->GetComponent<ObjectPlacing>()->ItemID, "FL3");

  // A world copy maps back to the shared template itself.
  ItemData* worldFlask = Get<ItemData>("FlaskOnTable");
  ASSERT_NE(worldFlask, nullptr);
  EXPECT_EQ(catalog.CloneItemData(worldFlask), catalog.GetItem(0));
  EXPECT_EQ(catalog.GetItemIndexByItemData(worldFlask), 0);
}

// A level that brings its own catalog (started directly, without the landing scene): its
// placed copies were made before the catalog stamped the templates, and take the identifier
// from their template at their first frame, so the player can pick them up.
class OwnCatalogTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseMemoryContent(R"({"scenes": ["own"]})");
    test::AddItemsContent(*content);
    // List order decides the identifiers: Flask is entry 0 and becomes FL0, Key1 is entry 1 and
    // becomes FL1.
    AddScene("own", R"({"objects": [
      {"name": "Managers", "components": [
        {"type": "ItemManager", "ItemsList": [{"template": "Flask"}, {"template": "Key1"}]}, {"type": "FendrelManager"}]},
      {"template": "Player", "name": "Hero"},
      {"template": "Key1", "name": "KeyOnShelf", "position": [0, 1, 1]}]})");
    Load("own");
    // Gives the placed copies the first frame in which they take their identifier, so the tests
    // can read it straight away.
    Step();
  }
};

TEST_F(OwnCatalogTest, PlacedCopiesTakeTheIdentifierOfTheirTemplate) {
  World::Scope scope(world());
  auto* key = Get<ItemData>("KeyOnShelf");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->ItemID, "FL1");
  key->Pickup(Get<CharacterSystem>("Hero"));
  Step();
  EXPECT_FALSE(Find("KeyOnShelf"));
  // The count is asked for with the catalog's template, not with the copy, which is gone by now.
  EXPECT_EQ(Get<CharacterInventory>("Hero")->GetItemNum(Catalog(world()).GetItem(1)), 1);
}

TEST_F(ItemsTest, LookupsScanInOrderAndMissWithoutAResult) {
  World::Scope scope(world());
  GameObject& a = world().CreateTemplateObject("A");
  GameObject& b = world().CreateTemplateObject("B");
  GameObject& c = world().CreateTemplateObject("C");
  std::vector<Ref<ItemData>> list;
  for (GameObject* t : {&a, &b, &c}) list.emplace_back(t->AddComponent<ItemData>());
  list[0]->ItemName = "Lamp";
  list[1]->ItemName = "Rope";
  list[2]->ItemName = "Rope";
  auto* catalog = world().CreateObject("Catalog").AddComponent<ItemManager>();
  catalog->ItemsList = list;
  // Identifiers come from list positions, so stamping has to follow the filling of ItemsList.
  catalog->AssignIdentifiers();

  EXPECT_EQ(catalog->GetItem(2)->ItemID, "FL2");
  EXPECT_EQ(catalog->GetIndexByName("Rope"), 1) << "the lower index wins";
  EXPECT_EQ(catalog->GetItemDataByName("Rope"), list[1].get());
  EXPECT_EQ(catalog->GetIndexByName("Anvil"), -1);
  EXPECT_EQ(catalog->GetIndexByID("fl1"), -1) << "identifiers are case-sensitive";
  // Identifiers are matched as text, not as numbers, so a leading zero makes "FL01" a miss even
  // though FL1 exists.
  EXPECT_EQ(catalog->GetIndexByID("FL01"), -1);
  EXPECT_EQ(catalog->GetItemDataByID(""), nullptr);
  // Despite its name, this takes an identifier and returns the listed template itself, not a new
  // object.
  EXPECT_EQ(catalog->CloneItemDataByIndex("FL1"), list[1].get());
  EXPECT_EQ(catalog->CloneItemData(nullptr), nullptr);
  EXPECT_EQ(catalog->GetItemIndexByItemData(nullptr), -1);
}

struct PickupCase {
  const char* templateName;
  int quantity;
  // Expected Num of each slot, in slot order. A quantity of 5 gives {5} for an item that stacks
  // and {1, 1, 1, 1, 1} for one that does not.
  std::vector<int> slotCounts;
};

class PickupTest : public ItemsTest, public ::testing::WithParamInterface<PickupCase> {};

TEST_P(PickupTest, AWorldCopyJoinsTheInventoryAndVanishes) {
  World::Scope scope(world());
  const PickupCase& p = GetParam();
  GameObject* copy = world().Instantiate(p.templateName, Vec3(4, 0, 4));
  ASSERT_NE(copy, nullptr);
  // Set on the copy before the message goes out, so the slots must take quantity and tag from this
  // copy and not from its template.
  copy->GetComponent<ItemData>()->Quantity = p.quantity;
  copy->GetComponent<ItemData>()->NumTag = 7;
  auto* hero = Hero().GetComponent<CharacterSystem>();
  copy->SendMessage(FPSRayActive::kPickup, hero);
  Step();

  auto& inv = *Hero().GetComponent<CharacterInventory>();
  std::vector<int> counts;
  for (auto& slot : inv.Items) {
    counts.push_back(slot->Num);
    EXPECT_EQ(slot->NumTag, 7);
    EXPECT_EQ(slot->Shortcut, -1);
    // CloneItemData maps a world copy to its template and a template to itself, so equality here
    // proves that the slot does not point at the copy about to vanish.
    EXPECT_EQ(slot->Item.get(), Catalog(world()).CloneItemData(slot->Item.get())) << "slots hold the template";
  }
  EXPECT_EQ(counts, p.slotCounts);
  EXPECT_EQ(world().Find(std::string(p.templateName) + "(Clone)"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Items, PickupTest,
                         ::testing::Values(PickupCase{"Flask", 5, {5}}, PickupCase{"Key1", 5, {1, 1, 1, 1, 1}},
                                           PickupCase{"Key1", 1, {1}}));

TEST_F(ItemsTest, PickupPlaysTheSoundWhereTheCopyLayAndAnsweringTwiceGivesOnce) {
  World::Scope scope(world());
  ItemData* flask = Get<ItemData>("FlaskOnTable");
  auto* hero = Hero().GetComponent<CharacterSystem>();
  flask->gameObject().SendMessage(FPSRayActive::kPickup, hero);
  // Sent before any Step, while the copy still exists, so the copy itself has to remember that it
  // was already taken. Otherwise there would be two sounds and a count of 2.
  flask->gameObject().SendMessage(FPSRayActive::kPickup, hero);
  auto& audio = world().system<Audio>();
  ASSERT_EQ(audio.CountPlays("pickup"), 1);
  EXPECT_EQ(audio.played().back().kind, PlayKind::AtPoint);
  EXPECT_EQ(audio.played().back().position, Vec3(1, 1, 1));
  EXPECT_EQ(Hero().GetComponent<CharacterInventory>()->GetItemDataText(), "FL0,|1,|-1,|-1,");
  Step();
  EXPECT_EQ(Find("FlaskOnTable"), nullptr);
}

TEST_F(ItemsTest, AnIgnoredCopyVanishesWithItsSoundAndGivesNothing) {
  World::Scope scope(world());
  ItemData* flask = Get<ItemData>("FlaskOnTable");
  flask->ignore = true;
  flask->gameObject().SendMessage(FPSRayActive::kPickup, Hero().GetComponent<CharacterSystem>());
  Step();
  EXPECT_EQ(Find("FlaskOnTable"), nullptr);
  EXPECT_EQ(world().system<Audio>().CountPlays("pickup"), 1);
  EXPECT_TRUE(Hero().GetComponent<CharacterInventory>()->Items.empty());
}

TEST_F(ItemsTest, AFullInventoryLeavesTheCopyInPlaceUnlessItStacks) {
  World::Scope scope(world());
  auto& inv = *Hero().GetComponent<CharacterInventory>();
  inv.Limited = true;
  inv.LimitedSlot = 1;
  // A key fills the single slot. The flask then has no slot to join, and the second key does not
  // stack, so both pickups are refused and stay silent.
  ASSERT_TRUE(inv.AddItemByIndex(1, 1, -1));
  auto* hero = Hero().GetComponent<CharacterSystem>();
  Find("FlaskOnTable")->SendMessage(FPSRayActive::kPickup, hero);
  Find("KeyOnFloor")->SendMessage(FPSRayActive::kPickup, hero);
  Step();
  EXPECT_NE(Find("FlaskOnTable"), nullptr);
  EXPECT_NE(Find("KeyOnFloor"), nullptr);
  EXPECT_EQ(world().system<Audio>().CountPlays("pickup"), 0);
  EXPECT_EQ(inv.GetItemDataText(), "FL1,|1,|-1,|-1,");

  inv.LimitedSlot = 2;
  // The flask takes the second slot, so the inventory is full again. The pickup below still
  // succeeds because it raises that slot from 1 to 2 and needs no new one.
  ASSERT_TRUE(inv.AddItemByIndex(0, 1, -1));
  Find("FlaskOnTable")->SendMessage(FPSRayActive::kPickup, hero);
  Step();
  EXPECT_EQ(Find("FlaskOnTable"), nullptr) << "stacking onto a held slot is never limited";
  EXPECT_EQ(inv.GetItemNumByIndex(0), 2);
}

TEST_F(ItemsTest, PickupWithoutACharacterOrInventoryDoesNothing) {
  World::Scope scope(world());
  GameObject& bare = world().CreateObject("Bare");
  auto* noInventory = bare.AddComponent<CharacterSystem>();
  Find("FlaskOnTable")->SendMessage(FPSRayActive::kPickup, noInventory);
  // The cast keeps the argument's type as CharacterSystem*, the same as in a real pickup. A bare
  // nullptr would have a type of its own.
  Find("FlaskOnTable")->SendMessage(FPSRayActive::kPickup, static_cast<CharacterSystem*>(nullptr));
  Step();
  EXPECT_NE(Find("FlaskOnTable"), nullptr);
}

TEST_F(ItemsTest, TheNameShowsWhileLookedAtAndHidesFromTheNextFixedStep) {
  World::Scope scope(world());
  GameObject& camObject = world().CreateObject("Eye");
  camObject.tag = "MainCamera";
  // Same x and y as the flask at (1, 1, 1) and five units away along z.
  camObject.transform().SetPosition(Vec3(1, 1, -4));
  Camera* camera = camObject.AddComponent<Camera>();
  auto* probe = world().CreateObject("Looker").AddComponent<LookProbe>();
  probe->target = Find("FlaskOnTable");
  Gui& gui = world().system<Gui>();
  MouseLock::MouseLocked() = false;  // a panel or menu has the pointer: no name over it
  Step();
  for (const GuiCommand& c : gui.commands()) EXPECT_NE(c.text, "Flask") << "no name while a panel is open";
  MouseLock::MouseLocked() = true;  // playing
  Step();

  const GuiCommand* label = nullptr;
  for (const GuiCommand& c : gui.commands())
    if (c.text == "Flask") label = &c;
  ASSERT_NE(label, nullptr);
  Vec3 screen = camera->WorldToScreenPoint(Vec3(1, 1, 1));
  EXPECT_FLOAT_EQ(label->rect.x, screen.x);
  // Screen points count y up from the bottom and GUI rectangles count it down from the top. With a
  // height of 600, a screen y of 400 becomes a label y of 200.
  EXPECT_FLOAT_EQ(label->rect.y, static_cast<float>(Screen::height()) - screen.y);
  EXPECT_FLOAT_EQ(label->rect.width, 200.0f);
  EXPECT_FLOAT_EQ(label->rect.height, 60.0f);
  EXPECT_EQ(label->style.alignment, TextAnchor::MiddleCenter);
  EXPECT_EQ(gui.skin().label.alignment, TextAnchor::MiddleCenter) << "the shared label style keeps the change";

  probe->looking = false;
  Step(3);  // at least one fixed step
  for (const GuiCommand& c : gui.commands()) EXPECT_NE(c.text, "Flask");
  // The flag itself must be cleared, not just the label missing from this frame's commands.
  EXPECT_FALSE(Get<ItemData>("FlaskOnTable")->ShowInfo);
}

TEST_F(ItemsTest, ASpawnMarkerTurnsIntoItsPlacedObjectOffline) {
  World::Scope scope(world());
  GameObject* marker = world().Instantiate("ChairSpawn", Vec3(3, 0, 1), math::Euler(Vec3(0, 45, 0)));
  ASSERT_NE(marker, nullptr);
  // Must arrive before the frames run, because the marker hands its UID to the placed object and
  // then removes itself.
  marker->SendMessage(kSetItemUID, std::string("UID-1"));
  Step(2);
  EXPECT_EQ(Find("ChairSpawn(Clone)"), nullptr);
  GameObject* placed = Find("ChairPlaced(Clone)");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->transform().position(), Vec3(3, 0, 1));
  EXPECT_TRUE(math::NearlyEqual(placed->transform().rotation(), math::Euler(Vec3(0, 45, 0))));
  EXPECT_EQ(placed->GetComponent<ObjectPlacing>()->ItemID, "FL3");
  EXPECT_EQ(placed->GetComponent<ObjectPlacing>()->ItemUID, "UID-1");
  EXPECT_TRUE(placed->persistent());

  GameObject& empty = world().CreateObject("EmptyMarker");
  empty.AddComponent<ObjectSpawn>();
  Step(2);
  EXPECT_EQ(Find("EmptyMarker"), nullptr) << "a marker without an object still removes itself";
}

TEST_F(ItemsTest, UniqueIdentifiersHaveThreeHexParts) {
  World::Scope scope(world());
  auto* spawn = world().CreateObject("Marker").AddComponent<ObjectSpawn>();
  spawn->gameObject().SendMessage(kGenItemUID);
  std::smatch m;
  // An assertion, since the groups read below exist only after a match. The match also refers into
  // spawn->ItemUID, so that string must stay unchanged until the last use of m.
  ASSERT_TRUE(std::regex_match(spawn->ItemUID, m, std::regex("([0-9A-F]+)-([0-9A-F]+)-([0-9A-F]+)"))) << spawn->ItemUID;
  long long seconds = std::stoll(m[1].str(), nullptr, 16);
  // The first part counts seconds since the epoch, shifted back by eight hours, or 28800 seconds.
  // The tolerance of 5 below covers the time between generating the identifier and reading the
  // clock.
  long long now = static_cast<long long>(std::time(nullptr)) - 8 * 3600;
  EXPECT_NEAR(static_cast<double>(seconds), static_cast<double>(now), 5.0);
  EXPECT_LE(std::stoll(m[3].str(), nullptr, 16), 999999999LL);
  // Two calls in a row usually fall within the same second, so the other parts have to make the
  // difference.
  EXPECT_NE(spawn->GetUniqueID(), spawn->GetUniqueID());
}

TEST_F(ItemsTest, PlacingByIdentifierOfflineGoesOnlyThroughTheDirectForm) {
  World::Scope scope(world());
  ItemManager& catalog = Catalog(world());
  // Creates nothing offline. The single check below covers this call, the item that cannot be
  // placed and the unknown identifier together.
  catalog.PlacingObject("FL3", Vec3(1, 0, 1), Vec3(1, 0, 0));
  catalog.DirectPlacingObject("FL1", "", Vec3(0, 0, 0), math::kIdentity);  // not placeable
  catalog.DirectPlacingObject("FL99", "", Vec3(0, 0, 0), math::kIdentity);
  EXPECT_EQ(Find("ChairSpawn(Clone)"), nullptr);
  catalog.DirectPlacingObject("FL3", "kept-by-the-save", Vec3(5, 0, 5), math::Euler(Vec3(0, 30, 0)));
  // Looked up without a Step, since running frames would replace the marker with its placed
  // object.
  GameObject* marker = Find("ChairSpawn(Clone)");
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->transform().position(), Vec3(5, 0, 5));
  EXPECT_TRUE(math::NearlyEqual(marker->transform().rotation(), math::Euler(Vec3(0, 30, 0))));

  // A separate method from PlacingObject, differing only in the case of its first letter. This one
  // does create a marker offline and turns it towards the given normal.
  catalog.placingObject("FL3", Vec3(2, 0, 2), Vec3(1, 0, 0));
  std::vector<GameObject*> markers;
  for (GameObject* o : world().AllObjects())
    if (o->name == "ChairSpawn(Clone)") markers.push_back(o);
  // No frame has run, so the earlier marker still exists beside the new one. The size must be
  // checked before markers[1], the newer one, is read.
  ASSERT_EQ(markers.size(), 2u);
  EXPECT_NEAR(glm::distance(markers[1]->transform().forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f) << "faces the normal";
}

}  // namespace
}  // namespace gorrim
