// The repository's item and door templates: the landing scene's catalog, every template
// copied into a level and started, and the wiring of keys, locks and boards.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/CharacterSystem.h"
#include "game/GameTypes.h"
#include "game/characters/Explosion.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/Projectile.h"
#include "game/items/DoorFrame.h"
#include "game/items/DoorOpen.h"
#include "game/items/DoorOpener.h"
#include "game/items/FPSItemPlacing.h"
#include "game/items/FPSItemThrow.h"
#include "game/items/FPSItemUsing.h"
#include "game/items/FPSWeaponEquipment.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/items/ItemToggleEquipment.h"
#include "game/items/ItemWeaponEquipment.h"
#include "game/items/ObjectPlacing.h"
#include "game/items/ObjectSpawn.h"
#include "game/items/OpenDraw.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

class ItemTemplatesTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    Load("landing");
    AddScene("room", R"({"objects": [{"name": "Ground", "layer": "Scene", "position": [0, -0.5, 0],
        "scale": [60, 1, 60], "components": [{"type": "BoxCollider"}]}]})");
    Load("room");
    catalog = ItemManager::Of(world());
    ASSERT_TRUE(catalog);
  }
  void TearDown() override {
    world_.reset();
    scope_.reset();
  }
  GameObject* Place(const std::string& name, Vec3 position) {
    GameObject* go = world().Instantiate(name, position);
    EXPECT_TRUE(go) << name;
    return go;
  }
  template <class T>
  T* ViewOf(int index) {
    ItemData* item = catalog->GetItem(index);
    return item && item->ItemFPS ? dynamic_cast<T*>(item->ItemFPS.get()) : nullptr;
  }

  ItemManager* catalog = nullptr;
  std::unique_ptr<World::Scope> scope_;
};

// The catalog order is what saves store: these identifiers must not move.
TEST_F(ItemTemplatesTest, TheLandingCatalogNumbersTheGameItemsAndStampsTheirParts) {
  const std::vector<std::string> expected{"Key1_Drop",  "flask",     "Chair_Drop",  "Granade_Drop", "Crate_Drop",
                                          "Rifle_Drop", "Ammo_Drop", "Hammer_Drop", "Shovel_Drop",  "Flashlight_Drop"};
  ASSERT_EQ(catalog->Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < catalog->Count(); ++i) {
    SCOPED_TRACE(expected[static_cast<size_t>(i)]);
    ItemData* item = catalog->GetItem(i);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->gameObject().name, expected[static_cast<size_t>(i)]);
    EXPECT_EQ(item->ItemID, "FL" + std::to_string(i));
    if (i != 6) {  // ammunition is never held
      ASSERT_TRUE(item->ItemFPS);
      EXPECT_EQ(item->ItemFPS->ItemID, item->ItemID);
    }
  }

  // The held kinds, and what each use takes from the inventory.
  EXPECT_TRUE(ViewOf<FPSItemThrow>(0));
  ASSERT_TRUE(ViewOf<FPSItemUsing>(1));
  EXPECT_EQ(ViewOf<FPSItemUsing>(1)->ItemUsed.get(), catalog->GetItem(1));
  ASSERT_TRUE(ViewOf<FPSItemThrow>(2));
  EXPECT_EQ(ViewOf<FPSItemThrow>(2)->Item.get(), &catalog->GetItem(2)->gameObject());  // thrown as itself
  ASSERT_TRUE(ViewOf<FPSItemThrow>(3));
  EXPECT_EQ(ViewOf<FPSItemThrow>(3)->ItemUsed.get(), catalog->GetItem(3));
  ASSERT_TRUE(ViewOf<FPSWeaponEquipment>(5));
  EXPECT_EQ(ViewOf<FPSWeaponEquipment>(5)->ItemUsed.get(), catalog->GetItem(6));
  EXPECT_FALSE(ViewOf<FPSWeaponEquipment>(5)->InfinityAmmo);
  for (int tool : {7, 8}) {
    auto* weapon = ViewOf<FPSWeaponEquipment>(tool);
    ASSERT_TRUE(weapon) << tool;
    EXPECT_TRUE(weapon->InfinityAmmo);
    EXPECT_FALSE(weapon->HoldFire);
    EXPECT_TRUE(dynamic_cast<ItemWeaponEquipment*>(catalog->GetItem(tool)->ItemEquip.get()));
  }
  EXPECT_TRUE(dynamic_cast<ItemToggleEquipment*>(catalog->GetItem(9)->ItemEquip.get()));

  // The crate's placing chain carries its identifier to the object it puts down.
  auto* placer = ViewOf<FPSItemPlacing>(4);
  ASSERT_TRUE(placer && placer->Item);
  auto* spawn = placer->Item->GetComponent<ObjectSpawn>();
  ASSERT_TRUE(spawn && spawn->Item);
  EXPECT_EQ(spawn->ItemID, "FL4");
  ASSERT_TRUE(spawn->Item->GetComponent<ObjectPlacing>());
  EXPECT_EQ(spawn->Item->GetComponent<ObjectPlacing>()->ItemID, "FL4");
  EXPECT_EQ(placer->KeyPair, std::vector<std::string>{"crate"});
}

TEST_F(ItemTemplatesTest, EveryTemplateCopiesAndRunsWithoutErrors) {
  const std::vector<std::string> names{
      "Door",        "Door_Locked", "Door_Boarded", "Drawer",          "Key1_Drop",      "Key1_FPS",         "Key1_Thrown",
      "flask",       "Flask_FPS",   "Chair_Drop",   "Chair_FPS",       "Granade_Drop",   "Granade_FPS",      "Granade_Thrown",
      "Crate_Drop",  "Crate_FPS",   "Crate_Ghost",  "Crate_Spawn",     "Crate_Placed",   "Crate_Area",       "Rifle_Drop",
      "Rifle_FPS",   "Rifle_Model", "Rifle_Muzzle", "Ammo_Drop",       "Hammer_Drop",    "Hammer_FPS",       "Hammer_Model",
      "Shovel_Drop", "Shovel_FPS",  "Shovel_Model", "Flashlight_Drop", "FlashLight_FPS", "Flashlight_Model", "Granade_Explosion"};
  float x = -20.0f;
  for (const std::string& name : names) {
    Place(name, {x, 0.5f, 10.0f});
    x += 1.2f;
  }
  Step(5);
  for (const LogLine& line : log().Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
  // The crate's spawn marker replaces itself by the placed crate on its first frame.
  for (const std::string& name : names) EXPECT_EQ(Find(name + "(Clone)") != nullptr, name != "Crate_Spawn") << name;
}

// The box a template's drawn parts fill, in its root's own space: what a player sees of it.
struct Extent {
  Vec3 min{1e9f}, max{-1e9f};
  void Add(Vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
};

// A primitive's own half size: the cube and the sphere span one unit, the cylinder and the
// capsule two units along y.
Vec3 PrimitiveHalf(const std::string& mesh) {
  if (mesh == "cylinder" || mesh == "capsule") return {0.5f, 1.0f, 0.5f};
  return Vec3{0.5f};
}

Extent DrawnExtent(GameObject& root) {
  Extent e;
  const glm::mat4 toRoot = root.transform().worldToLocalMatrix();
  for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    const glm::mat4 m = toRoot * r->transform().localToWorldMatrix();
    const Vec3 h = PrimitiveHalf(r->mesh);
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
      e.Add(Vec3(m * glm::vec4(local, 1.0f)));
    }
  }
  return e;
}

// What lies in the world looks like what the player picks up or bumps into: every world
// object's drawn model lies inside its collider (within 2 cm) and fills at least half of it
// along its two longer axes, so a rifle on the rack is a rifle-sized thing and not a metre cube.
TEST_F(ItemTemplatesTest, EveryWorldObjectIsDrawnTheSizeOfItsCollider) {
  const std::vector<std::string> names{
      "Key1_Drop", "flask",       "Chair_Drop",     "Granade_Drop",         "Crate_Drop", "Rifle_Drop",
      "Ammo_Drop", "Hammer_Drop", "Shovel_Drop",    "Flashlight_Drop",      "Flashlight", "Hammer",
      "KeyItem1",  "Key1_Thrown", "Granade_Thrown", "Crate_Placed",         "Crate_Area", "Drawer",
      "Backpack",  "Storage_Box", "Treasure_Box",   "Character_Salary_Dead"};
  constexpr float kSlack = 0.02f;
  float x = -20.0f;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    GameObject* go = Place(name, {x += 2.0f, 20.0f, 0.0f});
    ASSERT_TRUE(go);
    Vec3 lo, hi;
    if (auto* box = go->GetComponent<BoxCollider>()) {
      lo = box->center() - box->size() * 0.5f;
      hi = box->center() + box->size() * 0.5f;
    } else if (auto* ball = go->GetComponent<SphereCollider>()) {
      lo = ball->center() - Vec3{ball->radius()};
      hi = ball->center() + Vec3{ball->radius()};
    } else {
      FAIL() << "no collider on the root";
    }
    const Extent drawn = DrawnExtent(*go);
    ASSERT_LT(drawn.min.x, drawn.max.x) << "nothing is drawn";
    const Vec3 size = hi - lo;
    const int thinnest = size.x <= size.y && size.x <= size.z ? 0 : (size.y <= size.z ? 1 : 2);
    for (int axis = 0; axis < 3; ++axis) {
      SCOPED_TRACE("axis " + std::to_string(axis));
      EXPECT_GE(drawn.min[axis], lo[axis] - kSlack);
      EXPECT_LE(drawn.max[axis], hi[axis] + kSlack);
      // A key or a shovel lies flatter than the box it is picked up by.
      if (axis != thinnest) {
        EXPECT_GE(drawn.max[axis] - drawn.min[axis], 0.5f * size[axis]);
      }
    }
  }
}

TEST_F(ItemTemplatesTest, TheLockedDoorWaitsForKeyOneOnItsLockObject) {
  GameObject* door = Place("Door_Locked", {0, 0, 5});
  ASSERT_TRUE(door);
  Step();
  GameObject* lock = Find("Door_Locked(Clone)/DoorKey1");
  ASSERT_TRUE(lock);
  auto* opener = lock->GetComponent<DoorOpener>();
  ASSERT_TRUE(opener);
  DoorFrame* leaf = door->GetComponentInChildren<DoorFrame>();
  ASSERT_TRUE(leaf);
  EXPECT_TRUE(opener->locked);
  EXPECT_FALSE(opener->Door);
  EXPECT_EQ(opener->IceDoor.get(), leaf);
  EXPECT_EQ(opener->zamok.get(), Find("Door_Locked(Clone)/DoorKey1/Lock"));

  // Key 1's thrown model fits exactly this lock.
  const auto* thrower = dynamic_cast<FPSItemThrow*>(catalog->GetItem(0)->ItemFPS.get());
  ASSERT_TRUE(thrower && thrower->Item);
  EXPECT_EQ(thrower->ItemUsed.get(), catalog->GetItem(0));  // throwing it gives the key up
  const auto* key = thrower->Item->GetComponent<DoorOpen>();
  ASSERT_TRUE(key);
  EXPECT_TRUE(key->Key1);
  EXPECT_FALSE(key->Key2 || key->Key3 || key->Key4 || key->Key5 || key->Key6);

  Advance(0.6f);
  lock->SendMessage(FPSRayActive::kPickup, static_cast<CharacterSystem*>(nullptr));
  Step();
  EXPECT_FALSE(leaf->IsOpen);  // locked: nothing happens
  opener->KeyEnter();
  lock->SendMessage(FPSRayActive::kPickup, static_cast<CharacterSystem*>(nullptr));
  Step();
  EXPECT_TRUE(leaf->IsOpen);
  EXPECT_TRUE(log().Contains("key"));
}

TEST_F(ItemTemplatesTest, ThePlainDoorTheBoardedDoorAndTheDrawerAnswerTheirUsePoints) {
  GameObject* plain = Place("Door", {-4, 0, 5});
  GameObject* boarded = Place("Door_Boarded", {4, 0, 5});
  GameObject* drawer = Place("Drawer", {0, 0.5f, -3});
  ASSERT_TRUE(plain && boarded && drawer);
  Step();
  Advance(0.6f);
  auto use = [](GameObject* go) { go->SendMessage(FPSRayActive::kPickup, static_cast<CharacterSystem*>(nullptr)); };

  use(Find("Door(Clone)/Handle"));
  Step();
  EXPECT_TRUE(plain->GetComponentInChildren<DoorFrame>()->IsOpen);

  GameObject* handle = Find("Door_Boarded(Clone)/Handle");
  ASSERT_TRUE(handle);
  auto* opener = handle->GetComponent<DoorOpener>();
  EXPECT_EQ(opener->wood.get(), Find("Door_Boarded(Clone)/Board A"));
  EXPECT_EQ(opener->wood2.get(), Find("Door_Boarded(Clone)/Board B"));
  use(handle);
  Step();
  EXPECT_TRUE(log().Contains("border"));
  EXPECT_FALSE(boarded->GetComponentInChildren<DoorFrame>()->IsOpen);

  auto* draw = drawer->GetComponent<OpenDraw>();
  ASSERT_TRUE(draw);
  use(drawer);
  EXPECT_EQ(draw->isOpen, 1);
  EXPECT_FALSE(draw->Drawer->enabled());  // the inside is reachable while open
}

TEST_F(ItemTemplatesTest, TheThrownGrenadeLeavesAnExplosion) {
  const auto* thrower = dynamic_cast<FPSItemThrow*>(catalog->GetItem(3)->ItemFPS.get());
  ASSERT_TRUE(thrower && thrower->Item);
  const auto* projectile = thrower->Item->GetComponent<Projectile>();
  ASSERT_TRUE(projectile && projectile->Spawn);
  EXPECT_TRUE(projectile->Spawn->GetComponent<Explosion>());

  ASSERT_TRUE(Place("Granade_Thrown", {0, 3, 0}));
  Step();
  Advance(projectile->Duration + 0.1f);
  EXPECT_FALSE(Find("Granade_Thrown(Clone)"));
  EXPECT_TRUE(Find("Granade_Explosion(Clone)"));
}

}  // namespace
}  // namespace gorrim
