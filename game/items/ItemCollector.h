#pragma once
// One inventory slot: a catalog item and how many units of it. Slots are shared by
// reference (the inventory window, the first-person view and the storage code hold the
// same slot object), so inventories keep them as ItemCollectorPtr.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Field.h"
#include "engine/core/Ref.h"

namespace gorrim {

class ItemData;

struct ItemCollector {
  Ref<ItemData> Item;          // the catalog template (never a world copy); may be absent
  int32_t Index = 0;           // catalog index of Item
  int32_t Num = 0;             // units in the slot
  int32_t NumTag = -1;         // extra number carried with the slot (a weapon's clip rounds); -1 none
  bool Active = false;         // restored from text or copied into a backpack
  int32_t Shortcut = -1;       // quick-use button; -1 none
  int32_t InventoryIndex = 0;  // position in its inventory, renumbered every frame

  // Identifier of the slot's item, empty when the slot holds none.
  std::string ItemID() const;
  // The slot's default text form, used in log lines: "ItemCollector(FL3 x2)", or
  // "ItemCollector(none x0)" for a slot without an item.
  std::string ToString() const;

  static void Describe(RecordFields<ItemCollector>& f);
};

using ItemCollectorPtr = std::shared_ptr<ItemCollector>;

}  // namespace gorrim
