#pragma once
// The repository's HUD in a room with a playing character, driven by pointer and keyboard
// input through the Input system (the inventory window's and the tooltips' tests).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/GameTypes.h"
#include "game/characters/CharacterSystem.h"
#include "game/characters/FPSController.h"
#include "game/characters/MouseLock.h"
#include "game/core/Fendrel.h"
#include "game/items/CharacterInventory.h"
#include "game/items/DoorOpener.h"
#include "game/items/FPSItemThrow.h"
#include "game/items/ItemData.h"
#include "game/items/ItemManager.h"
#include "game/net/PlayerManager.h"
#include "game/ui/CharacterHUDCanvas.h"
#include "game/ui/DragItem.h"
#include "game/ui/GUIIStockItemLoader.h"
#include "game/ui/GUIItemCollector.h"
#include "game/ui/GUIPlayerItemLoader.h"
#include "tests/support/WorldFixture.h"

namespace gorrim::test {

// Catalog of the landing scene: 0 key 1 (one slot per unit), 1 flask (stacks), 2 chair.
constexpr int kKey = 0, kFlask = 1, kChair = 2;
constexpr const char* kGrid = "HUD/HUD Canvas/Inventory/Items";

class InventoryWindowTest : public test::WorldFixture {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    UseRepositoryContent();
    scope_ = std::make_unique<World::Scope>(world());
    world().system<Gui>();
    world().system<UiSystem>();
    Load("landing");
    AddScene("room", R"({"objects": [
        {"name": "Ground", "layer": "Scene", "position": [0, -0.5, 0], "scale": [60, 1, 60],
         "components": [{"type": "BoxCollider"}]},
        {"template": "HUD", "name": "HUD"}]})");
    Load("room");
    GameObject* player = world().Instantiate("Character_Salary", Vec3(0, 1, 0));
    ASSERT_TRUE(player);
    character = player->GetComponent<CharacterSystem>();
    bag = player->GetComponent<CharacterInventory>();
    ASSERT_TRUE(character && bag);
    Fendrel::playerManager()->playingCharacter = character;
    Step(3);
  }
  void TearDown() override {
    world_.reset();
    scope_.reset();
  }

  Input& input() { return world().system<Input>(); }
  UiSystem& ui() { return world().system<UiSystem>(); }
  ItemData* Catalog(int i) { return ItemManager::Of(world())->GetItem(i); }
  void Add(int item, int num) { ASSERT_TRUE(bag->AddItemByItemData(Catalog(item), num, -1, -1)); }
  void Tap(KeyCode key) {
    input().TapKey(key);
    Step(2);
  }
  // A second grid beside the bag's (as the HUD's trade panel) showing `other` with slot type
  // `type`; its slots are the grid's children.
  GameObject& SecondGrid(CharacterInventory* other, const char* type, bool emptySlots = false) {
    GameObject& grid = world().CreateObject("Second Grid", &Find("HUD/HUD Canvas")->transform());
    auto* rt = grid.AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->anchoredPosition = {700, 100};
    rt->sizeDelta = {360, 71};
    auto* loader = grid.AddComponent<GUIIStockItemLoader>();
    loader->Canvas = rt;
    loader->Item = world().Template("InventorySlot")->GetComponent<RectTransform>();
    loader->ShowEmptySlots = emptySlots;
    loader->OpenInventory(other, type);
    return grid;
  }
  // A HUD without an "Inventory" page: E opens the immediate-mode list instead.
  void OpenListWithoutPanel() {
    std::erase_if(Get<CharacterHUDCanvas>("HUD")->Pages,
                  [](const Ref<PanelInstance>& p) { return p && p->gameObject().name == "Inventory"; });
    Tap(KeyCode::E);
    ASSERT_TRUE(bag->Toggle);
  }
  void OpenInventory() {
    Tap(KeyCode::E);
    ASSERT_EQ(Fendrel::Hud().get(), Get<CharacterHUDCanvas>("HUD"));  // published though the room has no registry
    ASSERT_TRUE(Fendrel::Hud()->IsPanelOpened("Inventory"));
  }

  // The slots of a grid that show a record, in order, and its empty slots after them.
  static std::vector<GameObject*> Slots(GameObject& grid, bool withRecord) {
    std::vector<GameObject*> out;
    for (Transform* t : grid.transform().children()) {
      GameObject& go = t->gameObject();
      const auto* slot = go.GetComponent<GUIItemCollector>();
      if (go.activeSelf() && slot && static_cast<bool>(slot->Item) == withRecord) out.push_back(&go);
    }
    return out;
  }
  std::vector<GameObject*> GridSlots() { return Slots(*Find(kGrid), true); }
  std::vector<GameObject*> EmptySlots() { return Slots(*Find(kGrid), false); }
  Vec2 Centre(const GameObject& go) {
    const Rect r = ui().ScreenRect(go);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void PointerTo(Vec2 p) { input().MovePointer(Gui::ToInputPosition(p)); }
  // Presses at `from`, moves to `to` in a few frames, and releases there. `during` runs
  // while the pointer is held over `to`.
  template <class F>
  void Drag(Vec2 from, Vec2 to, F&& during) {
    PointerTo(from);
    Step();
    input().PressPointer();
    Step();
    for (int i = 1; i <= 4; ++i) {
      PointerTo({from.x + (to.x - from.x) * i / 4.0f, from.y + (to.y - from.y) * i / 4.0f});
      Step();
    }
    during();
    input().ReleasePointer();
    Step(2);
  }
  void Drag(Vec2 from, Vec2 to) {
    Drag(from, to, [] {});
  }
  GameObject* Icon() {
    for (Transform* t : Find("HUD/HUD Canvas")->transform().children())
      if (t->gameObject().name == "icon") return &t->gameObject();
    return nullptr;
  }
  std::vector<std::string> Order() {
    std::vector<std::string> out;
    for (const ItemCollectorPtr& r : bag->Items) out.push_back(r->ItemID() + "x" + std::to_string(r->Num));
    return out;
  }
  GameObject* Shortcut(int n) { return Find("HUD/HUD Canvas/Shortcut Bar/Shortcut " + std::to_string(n)); }

  std::unique_ptr<World::Scope> scope_;
  CharacterSystem* character = nullptr;
  CharacterInventory* bag = nullptr;
};

}  // namespace gorrim::test
