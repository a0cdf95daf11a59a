#include <gtest/gtest.h>

#include <string>

#include "engine/anim/AnimationEvent.h"
#include "engine/audio/Audio.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSController.h"
#include "game/items/CharacterInventory.h"
#include "game/items/FPSItemPlacing.h"
#include "game/items/FPSItemThrow.h"
#include "game/items/FPSItemUsing.h"
#include "game/items/FPSWeaponEquipment.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemSticker.h"
#include "game/items/ObjectPlacing.h"
#include "tests/game/items/interact/HeldItemsContent.h"
#include "tests/game/items/interact/InteractTestTypes.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

enum Catalog { kAmmo = 0, kRifle = 1, kFlask = 2, kGrenade = 3, kCrate = 4, kBinoculars = 5 };

class HeldItemTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    test::RegisterInteractTestTypes();
    UseMemoryContent(R"({"scenes": ["landing", "level"]})");
    test::AddHeldItemsContent(*content);
    std::string error;
    for (const char* clip : {"shot", "reload"})
      ASSERT_TRUE(world().system<Audio>().clips().Define(clip, {{"tone", {{"duration", 0.05}}}}, error)) << error;
    world().system<Physics>().SetGravity({0, 0, 0});
    Load("landing");
    Load("level");
    Step();
  }
  CharacterInventory& Bag() { return *Find("Hero")->GetComponent<CharacterInventory>(); }
  ItemData* Catalogue(int i) { return ItemManager::Of(world())->GetItem(i); }
  // Puts `num` of catalog item `index` in the bag, equips it and runs its first frame.
  template <class T>
  T& Equip(int index, int num = 1) {
    EXPECT_TRUE(Bag().AddItemByIndex(index, num, -1));
    for (const ItemCollectorPtr& slot : Bag().Items)
      if (slot->Index == index) Bag().EquipItemByCollector(slot);
    Step();
    T* item = dynamic_cast<T*>(Bag().FPSEquipment.get());
    EXPECT_NE(item, nullptr);
    return *item;
  }
  // Holds the primary control for `frames` frames, then releases it.
  template <class T>
  void Hold(T& item, int frames) {
    for (int i = 0; i < frames; ++i) {
      item.Trigger();
      Step();
    }
    item.OnTriggerRelease();
  }
};

TEST_F(HeldItemTest, WithoutHoldFireAHeldControlUsesOncePerPress) {
  auto& flask = Equip<FPSItemUsing>(kFlask, 3);
  Advance(0.6f);
  Hold(flask, 60);  // a whole second held: one use
  EXPECT_EQ(log().Count("Use item"), 1);
  EXPECT_EQ(Bag().GetItemNum(Catalogue(kFlask)), 2);
  EXPECT_NE(Find("Hero")->transform().Find("Sip(Clone)"), nullptr);  // the action's copy joins the holder

  Hold(flask, 1);  // a new press after FireRate: used again
  EXPECT_EQ(Bag().GetItemNum(Catalogue(kFlask)), 1);
  Hold(flask, 1);  // a new press within FireRate: refused
  EXPECT_EQ(Bag().GetItemNum(Catalogue(kFlask)), 1);

  flask.HoldFire = true;  // held, it repeats at FireRate
  Advance(0.6f);
  Bag().AddItemByIndex(kFlask, 5, -1);
  Hold(flask, 61);  // a little over a second: at once and after 0.5 s
  EXPECT_EQ(Bag().GetItemNum(Catalogue(kFlask)), 6 - 2);
}

TEST_F(HeldItemTest, AnAnimatedUseActsOnlyAtTheAnimationsActionFrame) {
  auto& flask = Equip<FPSItemUsing>(kFlask, 2);
  flask.OnAnimationEvent = true;
  Advance(0.6f);
  Hold(flask, 1);
  EXPECT_EQ(Bag().GetItemNum(Catalogue(kFlask)), 2);
  DispatchAnimationEvent(flask.gameObject(), AnimationEvent{0.5f, "OnAction", {}, 0, 0});
  EXPECT_EQ(Bag().GetItemNum(Catalogue(kFlask)), 1);

  // Without the consumed item the use is refused before anything happens.
  flask.ItemUsed = Catalogue(kAmmo);  // none of it in the bag
  flask.OnAnimationEvent = false;
  Advance(0.6f);
  Hold(flask, 1);
  EXPECT_EQ(Find("Hero")->transform().childCount(), 2);  // the camera and the one earlier sip

  // The last flask gone from the bag, the held one leaves the hands.
  Bag().RemoveItem(Catalogue(kFlask), 1);
  Step();
  ASSERT_TRUE(Bag().FPSItemView);
  EXPECT_FALSE(Bag().FPSItemView->gameObject().GetComponentInChildren<FPSItemUsing>(true));
}

// A usable item whose action creates nothing (binoculars: no Item template) still sounds.
TEST_F(HeldItemTest, AUseWithNothingToCreateStillPlaysItsSound) {
  auto& binoculars = Equip<FPSItemUsing>(kBinoculars);
  Advance(0.2f);
  Hold(binoculars, 1);
  EXPECT_EQ(log().Count("Use item"), 1);
  EXPECT_EQ(world().system<Audio>().CountPlays("shot"), 1);
}

TEST_F(HeldItemTest, PrimaryAndSecondaryThrowsUseTheirForces) {
  auto& grenade = Equip<FPSItemThrow>(kGrenade);
  for (bool primary : {true, false}) {
    Advance(0.2f);
    primary ? grenade.Trigger() : grenade.Trigger2();
    EXPECT_EQ(grenade.throwType(), primary ? 0 : 1);
    GameObject* thrown = nullptr;
    for (GameObject* go : world().AllObjects())
      if (go->name == "Thrown(Clone)" && !go->destroyPending()) thrown = go;
    ASSERT_NE(thrown, nullptr);
    Step(2);
    Vec3 v = thrown->GetComponent<Rigidbody>()->velocity();
    EXPECT_NEAR(v.z, primary ? 15.0f : 5.0f, 1e-3f) << (primary ? "Force1" : "Force2");
    world().Destroy(thrown);
    grenade.OnTriggerRelease();
    grenade.OnTrigger2Release();
    Step();
  }
}

TEST_F(HeldItemTest, APlaceableNeedsAnAreaThatAcceptsItsKeys) {
  auto& crate = Equip<FPSItemPlacing>(kCrate);
  GameObject& camera = Find("Hero")->transform().Find("Camera")->gameObject();
  ASSERT_NE(crate.indicator(), nullptr);

  // Facing the lamp table: no ghost, nothing placed.
  camera.transform().SetRotation(math::Euler(0, 90, 0));
  Step(2);
  EXPECT_FALSE(crate.indicator()->activeSelf());
  crate.OnAction();
  EXPECT_EQ(world().Find("CratePlaced(Clone)"), nullptr);

  // Facing the crate shelf: the ghost and the placed crate snap to the shelf.
  camera.transform().SetRotation(math::kIdentity);
  Step(2);
  EXPECT_TRUE(crate.indicator()->activeSelf());
  GameObject& shelf = *Find("Shelf");
  EXPECT_TRUE(math::NearlyEqual(crate.indicator()->transform().position(), shelf.transform().position()));
  crate.OnAction();
  GameObject* placed = world().Find("CratePlaced(Clone)");
  ASSERT_NE(placed, nullptr);
  EXPECT_TRUE(math::NearlyEqual(placed->transform().position(), shelf.transform().position()));
  EXPECT_TRUE(math::NearlyEqual(placed->transform().rotation(), shelf.transform().rotation()));
  EXPECT_EQ(placed->GetComponent<ObjectPlacing>()->ItemID, "FL4");

  // Dropping the placeable takes its ghost with it.
  Ref<GameObject> ghost = crate.indicator();
  world().Destroy(&crate.gameObject());
  Step(2);
  EXPECT_FALSE(ghost);
}

class FirearmTest : public HeldItemTest {
 protected:
  int Shots() { return world().system<Audio>().CountPlays("shot"); }
  int Reloads() { return world().system<Audio>().CountPlays("reload"); }
};

TEST_F(FirearmTest, AnEmptyWeaponWithNoAmmunitionNeitherFiresNorReloads) {
  auto& rifle = Equip<FPSWeaponEquipment>(kRifle);
  rifle.Ammo = 0;
  Step(2);
  EXPECT_EQ(rifle.AmmoHave, 0);
  Advance(0.2f);
  Hold(rifle, 5);
  rifle.Reload();
  Step();
  EXPECT_EQ(Shots(), 0);
  EXPECT_EQ(Reloads(), 0);
  EXPECT_FALSE(rifle.reloading());
  EXPECT_EQ(rifle.Ammo, 0);
}

TEST_F(FirearmTest, AReloadStepTakesOnlyTheRoundsTheInventoryHolds) {
  auto& rifle = Equip<FPSWeaponEquipment>(kRifle);
  Bag().AddItemByIndex(kAmmo, 3, -1);
  rifle.Ammo = 25;
  Step();
  EXPECT_EQ(rifle.AmmoHave, 3);
  rifle.Reload();
  EXPECT_TRUE(rifle.reloading());
  EXPECT_EQ(Reloads(), 1);
  rifle.ReloadComplete();
  EXPECT_EQ(rifle.Ammo, 28);
  EXPECT_EQ(Bag().GetItemNum(Catalogue(kAmmo)), 0);
  // Still short of a full clip, but nothing is left to load: the reload ends here.
  EXPECT_FALSE(rifle.reloading());
  Step();
  EXPECT_EQ(rifle.AmmoHave, 0);
  EXPECT_EQ(Bag().collectorAttachedTemp->NumTag, 28);  // the clip is kept in the slot

  // A step that still arrives finds nothing left and changes nothing.
  rifle.ReloadComplete();
  EXPECT_EQ(rifle.Ammo, 28);
  EXPECT_FALSE(rifle.reloading());
}

TEST_F(FirearmTest, AfterAReloadRunsOutAnEmptyClipStillReloadsByItself) {
  auto& rifle = Equip<FPSWeaponEquipment>(kRifle);
  Bag().AddItemByIndex(kAmmo, 3, -1);
  rifle.Ammo = 25;
  Step();
  rifle.Reload();
  rifle.ReloadComplete();  // takes the last 3 rounds; the animation is not started again
  EXPECT_FALSE(rifle.reloading());

  // The clip is emptied and more ammunition is picked up: the weapon reloads on its own.
  rifle.Ammo = 0;
  Bag().AddItemByIndex(kAmmo, 10, -1);
  Step(2);
  EXPECT_TRUE(rifle.reloading());
  EXPECT_EQ(Reloads(), 2);
  rifle.ReloadComplete();
  EXPECT_EQ(rifle.Ammo, 10);
}

struct SpreadCase {
  int pellets;
  float panicBefore;
  float expectedShift;  // added to each axis of the camera's forward direction, before Force
};

class FirearmSpreadTest : public FirearmTest, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(FirearmSpreadTest, PanicFireShiftsTheSpreadRange) {
  const SpreadCase& c = GetParam();
  auto& rifle = Equip<FPSWeaponEquipment>(kRifle);
  rifle.Spread = 0;  // the range collapses to its shift
  rifle.Force = 2;
  rifle.BulletNum = c.pellets;
  rifle.InfinityAmmo = true;
  rifle.panicfire = c.panicBefore;
  rifle.OnAction();
  ASSERT_EQ(rifle.lastDirections().size(), static_cast<size_t>(std::max(1, c.pellets)));
  const Vec3 expected = (math::kForward + Vec3(c.expectedShift) * 0.001f) * 2.0f;
  for (const Vec3& d : rifle.lastDirections()) EXPECT_TRUE(math::NearlyEqual(d, expected)) << ToString(d);
  EXPECT_EQ(rifle.Ammo, 30);  // infinite ammunition takes nothing
}

INSTANTIATE_TEST_SUITE_P(Pellets, FirearmSpreadTest,
                         ::testing::Values(SpreadCase{1, 0.0f, 1.0f},    // one pellet: always panicfire 1
                                           SpreadCase{0, 0.0f, 1.0f},    // below one pellet is one pellet
                                           SpreadCase{3, 0.0f, 0.0f},    // a shotgun starts unshifted
                                           SpreadCase{3, 2.7f, 2.0f}));  // and shifts by the whole part

TEST_F(FirearmTest, ShotsUseTheClipKickMuzzleAndLabel) {
  auto& rifle = Equip<FPSWeaponEquipment>(kRifle);
  Bag().AddItemByIndex(kAmmo, 5, -1);
  rifle.KickPower = {0.5f, 1.0f};
  Advance(0.2f);
  Hold(rifle, 3);  // automatic: 3 frames of 1/60 s at a rate of 0.09 s give one shot
  EXPECT_EQ(Shots(), 1);
  EXPECT_EQ(rifle.Ammo, 29);
  EXPECT_GT(rifle.panicfire, 0.5f);  // 1 + PanicFireMult after the shot, decaying since
  EXPECT_LT(rifle.panicfire, 1.1f);
  EXPECT_NE(rifle.transform().Find("Flash(Clone)"), nullptr);
  const GuiCommand* label = world().system<Gui>().FindText("29/5");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->style.fontSize, 35);

  // Aiming with HideWhenZoom hides the weapon and narrows the spread.
  rifle.HideWhenZoom = true;
  rifle.SpreadZoomMult = 0.5f;
  rifle.Trigger2();
  Step();
  EXPECT_FLOAT_EQ(rifle.spreadMultiplier(), 0.5f);
  EXPECT_FALSE(rifle.transform().Find("Body")->gameObject().GetComponent<Renderer>()->enabled());
}

}  // namespace
}  // namespace gorrim
