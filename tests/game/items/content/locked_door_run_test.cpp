// A headless run of the locked door on the repository's content, played by the engine's
// scripted input through the player's keyboard controls: the player takes key 1 from a shelf
// (use key F), holds it, throws it at the lock "DoorKey1" (Fire1: left Ctrl), and the door
// opens on the next use. Equipping goes through the inventory, as the inventory window does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSController.h"
#include "game/characters/FPSInputController.h"
#include "game/items/CharacterInventory.h"
#include "game/items/DoorFrame.h"
#include "game/items/DoorOpener.h"
#include "game/items/FPSItemThrow.h"
#include "game/items/ItemData.h"
#include "game/items/ItemSticker.h"
#include "game/items/ItemManager.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

class LockedDoorRun : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    Load("landing");
    AddScene("hall", R"({"objects": [{"name": "Ground", "layer": "Scene", "position": [0, -0.5, 0],
        "scale": [60, 1, 60], "components": [{"type": "BoxCollider"}]}]})");
    Load("hall");
  }
  void TearDown() override {
    world_.reset();
    scope_.reset();
  }
  std::unique_ptr<World::Scope> scope_;
};

TEST_F(LockedDoorRun, ThePlayerTakesKeyOneThrowsItAtTheLockAndOpensTheDoor) {
  GameObject* player = world().Instantiate("Character_Salary", Vec3(0, 1, 0));
  ASSERT_TRUE(player);
  Step(3);  // standing on the ground
  auto* character = player->GetComponent<CharacterSystem>();
  auto* inventory = player->GetComponent<CharacterInventory>();
  auto* fps = player->GetComponent<FPSController>();
  ASSERT_TRUE(character && inventory && fps && fps->FPSCamera);
  EXPECT_TRUE(character->IsMine);
  ASSERT_TRUE(player->GetComponent<FPSInputController>()->enabled());
  const Transform& eye = fps->FPSCamera->transform();
  const Vec3 ahead = math::Normalized(Vec3(eye.forward().x, 0.0f, eye.forward().z));

  // The key on a shelf at eye height in front of the player.
  GameObject* key = world().Instantiate("Key1_Drop", eye.position() + ahead * 1.2f);
  ASSERT_TRUE(key);
  ItemData* keyItem = ItemManager::Of(world())->GetItem(0);
  ASSERT_TRUE(keyItem);

  ScriptedInput script;
  script.TapKey(0.2, KeyCode::F);               // take the key
  script.Key(1.0, KeyCode::LeftControl, true);  // throw it (the throw lands at the action frame)
  script.Key(1.1, KeyCode::LeftControl, false);
  script.TapKey(2.5, KeyCode::F);  // use the door
  std::string error;
  ASSERT_TRUE(world().system<Input>().Play(script, error)) << error;

  Advance(0.5f);
  EXPECT_FALSE(Find("Key1_Drop(Clone)"));
  EXPECT_EQ(inventory->GetItemNum(keyItem), 1);
  ASSERT_EQ(inventory->OccupiedSlots(), 1);
  for (const ItemCollectorPtr& slot : inventory->Items)
    if (slot && slot->Item) inventory->EquipItemByCollector(slot);
  Step();
  ASSERT_TRUE(dynamic_cast<FPSItemThrow*>(inventory->FPSEquipment.get()));

  // The locked door 2 units on, its lock plate where both the look ray (from the eye) and
  // the thrown key (from the held view, lower right of the eye) reach it. The lock sits
  // 1.15 to the right of and 1.0 above the door's hinge.
  const Vec3 view = inventory->FPSEquipment->transform().position();
  const Vec3 lockAt = (eye.position() + view) * 0.5f + ahead * 2.0f;
  GameObject* door = world().Instantiate("Door_Locked", lockAt - Vec3(1.15f, 1.0f, 0.1f));
  ASSERT_TRUE(door);
  GameObject* lock = Find("Door_Locked(Clone)/DoorKey1");
  ASSERT_TRUE(lock);
  auto* opener = lock->GetComponent<DoorOpener>();
  DoorFrame* leaf = door->GetComponentInChildren<DoorFrame>();
  ASSERT_TRUE(opener && leaf);

  Advance(1.5f);  // t = 2.0: thrown at the action frame, flown, struck
  EXPECT_TRUE(log().Contains("dd"));
  EXPECT_TRUE(log().Contains("key"));
  EXPECT_FALSE(opener->locked);
  EXPECT_EQ(opener->Door.get(), leaf);
  EXPECT_EQ(inventory->GetItemNum(keyItem), 0);  // the key was given up
  ASSERT_TRUE(inventory->FPSItemView);
  EXPECT_FALSE(inventory->FPSItemView->gameObject().GetComponentInChildren<FPSItemThrow>(true))
      << "the thrown key leaves the hands with the last one in the inventory";
  EXPECT_FALSE(Find("Key1_Thrown(Clone)"));  // gone on contact
  EXPECT_FALSE(leaf->IsOpen);                // unlocking alone opens nothing

  Advance(1.0f);  // t = 3.0: the use reached the door
  EXPECT_TRUE(leaf->IsOpen);
  EXPECT_TRUE(leaf->gameObject().GetComponent<Animator>()->GetBool("IsOpen"));
  Advance(3.0f);
  EXPECT_FALSE(Find("Door_Locked(Clone)/DoorKey1/Lock"));  // the dropped lock is cleared away
  EXPECT_GT(std::fabs(math::DeltaAngle(leaf->transform().eulerAngles().y, door->transform().eulerAngles().y)), 45.0f);
}

}  // namespace
}  // namespace gorrim
