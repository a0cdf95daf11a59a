#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui/Gui.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/characters/FPSRayActive.h"
#include "game/characters/MouseLock.h"
#include "tests/game/items/interact/InteractTestTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/items/DestroyOnTrigger.h"
#include "game/items/ItemNames.h"
#include "game/items/MoveItemsInside.h"
#include "game/items/ObjectTrigger.h"
#include "game/items/PlacingArea.h"
#include "tests/support/WorldFixture.h"

namespace gorrim {
namespace {

// Sends "GetInfo" to its target every frame, as the look ray does.
struct Looker : Component {
  Ref<GameObject> target;
  void OnUpdate() override {
    if (GameObject* t = target.get()) t->SendMessage(FPSRayActive::kGetInfo);
  }
};

class UsePointTest : public test::WorldFixture {
 protected:
  void SetUp() override { test::RegisterInteractTestTypes(); }
};

TEST_F(UsePointTest, TheCaptionShowsWhileLookedAtAndTheUseEndsBeyondTheDistanceLimit) {
  world().system<Gui>();
  GameObject& cam = world().CreateObject("Camera");
  cam.tag = "MainCamera";
  auto* camera = cam.AddComponent<Camera>();
  GameObject& box = world().CreateObject("Box");
  box.transform().SetPosition({0, 0, 5});
  auto* point = box.AddComponent<ObjectTrigger>();
  point->ActiveText = "Open box";
  point->Offset = {0, 0.5f, 0};
  auto* looker = world().CreateObject("Eyes").AddComponent<Looker>();
  looker->target = &box;
  auto locked = [&](bool on) {  // the cursor lock of this world: true while playing, false with a panel open
    World::Scope scope(world());
    MouseLock::MouseLocked() = on;
  };
  locked(true);
  Step(3);

  const GuiCommand* caption = world().system<Gui>().FindText("Open box");
  ASSERT_NE(caption, nullptr);
  Vec3 screen = camera->WorldToScreenPoint({0, 0.5f, 5});
  EXPECT_FLOAT_EQ(caption->rect.x, screen.x);
  EXPECT_FLOAT_EQ(caption->rect.y, static_cast<float>(gui::ScreenHeight()) - screen.y);
  EXPECT_FLOAT_EQ(caption->rect.width, 200.0f);
  EXPECT_FLOAT_EQ(caption->rect.height, 60.0f);

  // A panel or menu takes the pointer: still looked at, but no caption over the panel.
  locked(false);
  Step(3);
  EXPECT_EQ(world().system<Gui>().FindText("Open box"), nullptr) << "no caption while a panel is open";
  locked(true);
  Step(3);
  EXPECT_NE(world().system<Gui>().FindText("Open box"), nullptr) << "back once it closes";

  looker->target = nullptr;
  Step(3);
  EXPECT_EQ(world().system<Gui>().FindText("Open box"), nullptr);

  // The user's distance is measured to its position plus the offset.
  GameObject& user = world().CreateObject("User");
  user.transform().SetPosition({0, -0.5f, 3.1f});
  auto* character = user.AddComponent<CharacterSystem>();
  box.SendMessage(FPSRayActive::kPickup, character);
  Step();
  EXPECT_EQ(point->user(), character);
  user.transform().SetPosition({0, -0.5f, 2.9f});
  Step();
  EXPECT_EQ(point->user(), nullptr);
}

struct KeyPairCase {
  std::vector<std::string> area;
  std::vector<std::string> item;
  bool accepted;
};

class KeyPairTest : public UsePointTest, public ::testing::WithParamInterface<KeyPairCase> {};

TEST_P(KeyPairTest, KeyPairChecker) {
  const KeyPairCase& c = GetParam();
  auto* area = world().CreateObject("Shelf").AddComponent<PlacingArea>();
  area->KeyPair = c.area;
  Step();  // an empty list becomes the default {""}
  EXPECT_EQ(area->KeyPairChecker(c.item), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Areas, KeyPairTest,
                         ::testing::Values(KeyPairCase{{""}, {""}, true},        // the default accepts the default
                                           KeyPairCase{{}, {""}, true},          // an empty list is the default
                                           KeyPairCase{{""}, {"crate"}, false},  // a key the area does not list
                                           KeyPairCase{{"crate", "box"}, {"lamp", "box"}, true},
                                           KeyPairCase{{"crate"}, {}, false}));

TEST_F(UsePointTest, TouchRemovedObjectsAndTheNoteZone) {
  // A pick-up-on-touch object goes only for the configured tag.
  GameObject& coin = world().CreateObject("Coin");
  coin.AddComponent<BoxCollider>()->SetTrigger(true);
  coin.AddComponent<DestroyOnTrigger>();
  GameObject& zone = world().CreateObject("Zone");
  zone.transform().SetPosition({10, 0, 0});
  zone.AddComponent<BoxCollider>()->SetTrigger(true);
  GameObject& note = world().CreateObject("listok(Clone)");
  note.AddComponent<MeshRenderer>();
  GameObject& flask = world().CreateObject("flask(Clone)");
  flask.transform().SetPosition({10, 5, 0});
  zone.AddComponent<MoveItemsInside>()->listokNew = "note_done";

  GameObject& visitor = world().CreateObject("Visitor");
  visitor.tag = "Enemy";
  visitor.AddComponent<Rigidbody>()->isKinematic = true;
  visitor.AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  Ref<GameObject> coinRef = &coin;
  Step(3);
  EXPECT_TRUE(coinRef);
  visitor.transform().SetPosition({20, 0, 0});
  Step(3);
  visitor.tag = "Player";
  visitor.transform().SetPosition({0, 0, 0});
  Step(3);
  EXPECT_FALSE(coinRef);

  // Anything else entering the zone leaves the note alone; a listed item changes it.
  visitor.transform().SetPosition({10, 0, 0});
  Step(3);
  EXPECT_NE(note.GetComponent<Renderer>()->materialName, "note_done");
  flask.AddComponent<Rigidbody>()->isKinematic = true;
  flask.AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 0.2f});
  flask.transform().SetPosition({10, 0, 0.2f});
  Step(3);
  EXPECT_EQ(note.GetComponent<Renderer>()->materialName, "note_done");
}

}  // namespace
}  // namespace gorrim
