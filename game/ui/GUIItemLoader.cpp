#include "game/ui/GUIItemLoader.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/CharacterInventory.h"
#include "game/items/ItemData.h"
#include "game/ui/GUIItemCollector.h"

namespace gorrim {

namespace {

// The size of `rt` inside a parent rectangle of `parentSize`.
Vec2 SizeIn(const RectTransform& rt, Vec2 parentSize) {
  const Rect r = rt.LocalRect(Rect(0, 0, parentSize.x, parentSize.y));
  return {r.width, r.height};
}

}  // namespace

void GUIItemLoader::OnEnable() { UpdateGUIInventory(); }

void GUIItemLoader::OnUpdate() { UpdateFunction(); }

void GUIItemLoader::UpdateFunction() {
  CharacterInventory* inventory = currentInventory.get();
  if (!inventory || (inventory == shownFor_.get() && inventory->UpdateCount == updateTmp)) return;
  updateTmp = inventory->UpdateCount;
  UpdateGUIInventory();
}

void GUIItemLoader::Clear() {
  RectTransform* canvas = Canvas.get();
  if (!canvas) return;
  numRaw = 0;
  numItem = 0;
  const std::vector<Transform*> children = canvas->transform().children();
  for (Transform* child : children) {
    // Hidden at once so that the old slots neither draw nor take the pointer in the frame
    // they are replaced; removed at the end of the frame.
    child->gameObject().SetActive(false);
    world().Destroy(&child->gameObject());
  }
}

void GUIItemLoader::UpdateGUIInventory() {
  CharacterInventory* inventory = currentInventory.get();
  if (!inventory) return;
  if (!Canvas) return;
  shownFor_ = currentInventory;
  Clear();
  // Copied: a slot's creation hooks must not be able to change the list under the walk.
  const std::vector<ItemCollectorPtr> records = inventory->Items;
  int32_t filled = 0;
  for (const ItemCollectorPtr& record : records)
    if (record && record->Num > 0 && record->Item && record->Index >= 0) {
      AddItemToRaw(record);
      ++filled;
    }
  if (!ShowEmptySlots) return;
  for (int32_t i = EmptySlotsAfter(*inventory, filled); i > 0; --i) AddItemToRaw(nullptr);
}

int32_t GUIItemLoader::EmptySlotsAfter(const CharacterInventory& inventory, int32_t filled) const {
  // The occupied-slot count is what the limit counts; records the grid leaves out (a count of
  // 0) still take their place.
  const int32_t occupied = std::max(filled, inventory.OccupiedSlots());
  int32_t free = 0;
  if (inventory.Limited) {
    free = inventory.LimitedSlot - occupied;
  } else {
    const int32_t perRow = std::max(Size, 1);
    free = (filled / perRow + 1) * perRow - filled;
  }
  return std::clamp(free, 0, kMaxEmptySlots);
}

void GUIItemLoader::AddItemToRaw(const ItemCollectorPtr& item) {
  RectTransform* tmpl = Item.get();
  RectTransform* canvas = Canvas.get();
  if (!tmpl || !canvas) return;
  GameObject& copy = world().Instantiate(tmpl->gameObject(), Vec3{0, 0, 0}, math::kIdentity, &canvas->transform());
  if (auto* slot = copy.GetComponent<GUIItemCollector>()) {
    slot->Item = item;
    slot->currentInventory = currentInventory;
    slot->Type = Type;
    if (item && item->Item && !item->Item->ImageSprite.empty()) GUIItemCollector::ShowPicture(slot->Icon.get(), item->Item.get());
    if (Text* num = slot->Num.get()) num->text = std::to_string(item ? item->Num : 0);
    if (Text* name = slot->Name.get()) name->text = item && item->Item ? item->Item->ItemName : std::string();
    // An empty slot shows its frame only, from its first frame on.
    if (!item) slot->Refresh();
  }
  const Vec2 canvasSize = canvas->sizeDelta;
  const Vec2 templateSize = SizeIn(*tmpl, canvasSize);
  if (auto* rt = copy.GetComponent<RectTransform>()) {
    const Vec2 own = SizeIn(*rt, canvasSize);
    rt->anchoredPosition = {Spacing + (own.x + Spacing) * static_cast<float>(numItem),
                            Spacing + (own.y + Spacing) * static_cast<float>(numRaw)};
    rt->scale = tmpl->scale;
  }
  ++numItem;
  if (numItem >= Size) {
    numItem = 0;
    ++numRaw;
  }
  canvas->sizeDelta = {canvas->sizeDelta.x, (templateSize.y + Spacing) * static_cast<float>(numRaw + 1)};
}

}  // namespace gorrim
