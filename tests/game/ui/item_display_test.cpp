// The item displays: the plain one shows a definition's picture and name; the requirement
// display also tells, in colour, whether an inventory holds the number needed.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameTypes.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/net/FirstScene.h"
#include "game/ui/GUIItemDataNeed.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

class ItemDisplayTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    Load("landing");
    // The landing scene would go on to the menu on its second frame; these displays stay.
    for (FirstScene* f : world().FindObjectsOfType<FirstScene>()) f->SetEnabled(false);
    bag = world().CreateObject("Box").AddComponent<CharacterInventory>();
  }
  void TearDown() override {
    world_.reset();
    scope_.reset();
  }
  // A display with its three parts, held back so that fields are set before it is created.
  template <class T>
  T* Display() {
    GameObject& go = world().CreateObjectHeld("Display");
    auto* d = go.AddComponent<T>();
    d->Icon = world().CreateObjectHeld("Icon", &go.transform()).AddComponent<Image>();
    d->Name = world().CreateObjectHeld("Name", &go.transform()).AddComponent<Text>();
    d->Num = world().CreateObjectHeld("Num", &go.transform()).AddComponent<Text>();
    d->Num->text = "kept";
    world().Activate(go);
    return d;
  }
  std::unique_ptr<World::Scope> scope_;
  CharacterInventory* bag = nullptr;
};

TEST_F(ItemDisplayTest, ShowsNothingUntilAnItemIsSetThenItsPictureAndName) {
  auto* d = Display<GUIItemData>();
  EXPECT_FALSE(d->Icon->enabled());
  EXPECT_FALSE(d->Name->enabled());
  EXPECT_FALSE(d->Num->enabled());
  Step();
  EXPECT_FALSE(d->Icon->enabled());
  d->Item = ItemManager::Of(world())->GetItem(1);
  Step();
  EXPECT_TRUE(d->Icon->enabled());
  EXPECT_EQ(d->Icon->texture.name(), "items/flask");
  EXPECT_EQ(d->Name->text, "Flask");
  EXPECT_TRUE(d->Num->enabled());
  EXPECT_EQ(d->Num->text, "kept");
}

TEST_F(ItemDisplayTest, ARequirementReadsReadyInGreenOnceEnoughIsHeld) {
  auto* d = Display<GUIItemDataNeed>();
  ItemData* flask = ItemManager::Of(world())->GetItem(1);
  d->Item = flask;
  d->Need = 3;
  Step();
  EXPECT_EQ(d->Num->text, "kept");  // no inventory: the count is left alone
  d->Inventory = bag;
  ASSERT_TRUE(bag->AddItemByItemData(flask, 2, -1, -1));
  Step();
  EXPECT_EQ(d->Num->text, "X 3");
  EXPECT_EQ(d->Num->color, Color(1, 0, 0, 1));
  ASSERT_TRUE(bag->AddItemByItemData(flask, 1, -1, -1));
  Step();
  EXPECT_EQ(d->Num->text, "X 3 Ready");
  EXPECT_EQ(d->Num->color, Color(0, 1, 0, 1));
}

}  // namespace
}  // namespace gorrim
