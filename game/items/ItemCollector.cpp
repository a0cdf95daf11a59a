/*
 * Gives slots their identifier and log text, and lists the fields of the slot, starter-item and
 * required-item records for the record system.
 */
#include "game/items/ItemCollector.h"

#include "game/items/ItemData.h"
#include "game/items/ItemDataPackage.h"
#include "game/items/ItemNeeded.h"

namespace gorrim {

// Returns a new string, so the result stays valid after the slot changes.
std::string ItemCollector::ItemID() const { return Item ? Item->ItemID : std::string(); }

std::string ItemCollector::ToString() const {
  return "ItemCollector(" + (Item ? Item->ItemID : std::string("none")) + " x" + std::to_string(Num) + ")";
}

void ItemCollector::Describe(RecordFields<ItemCollector>& f) {
  f.Field("Item", &ItemCollector::Item)
      .Field("Index", &ItemCollector::Index)
      .Field("Num", &ItemCollector::Num)
      .Field("NumTag", &ItemCollector::NumTag)
      .Field("Active", &ItemCollector::Active)
      .Field("Shortcut", &ItemCollector::Shortcut)
      .Field("InventoryIndex", &ItemCollector::InventoryIndex);
}

// The item field is registered in lower case here, unlike "Item" in the other two records.
void ItemDataPackage::Describe(RecordFields<ItemDataPackage>& f) {
  f.Field("item", &ItemDataPackage::item).Field("Num", &ItemDataPackage::Num);
}

void ItemNeeded::Describe(RecordFields<ItemNeeded>& f) { f.Field("Item", &ItemNeeded::Item).Field("Num", &ItemNeeded::Num); }

}  // namespace gorrim
