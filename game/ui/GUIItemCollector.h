#pragma once
// One slot of an inventory grid or of the shortcut bar: shows one inventory record (its
// picture, count and name).
//
// Refresh, every fixed step, but only when UpdateEnabled differs from "the slot has a count
// text": by default a slot with a count text refreshes on every step and one without never
// does (UpdateEnabled true reverses both). The refresh shows Icon, Num and Name for a record
// holding at least one unit (Num set to the count in decimal, Icon to the item's picture,
// Name to its ItemName) and hides Icon, Num and Name otherwise (no record, or a count of 0).
//
// Slots are made by the grid loaders (GUIItemLoader), which set Item, currentInventory and
// Type ("Inventory", "Stock" or "Shop"); the shortcut bar's slots (DropShortcut) set Item
// themselves every frame.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/items/ItemCollector.h"

namespace gorrim {

class CharacterInventory;
class Image;
class ItemData;
class Text;

class GUIItemCollector : public Component {
 public:
  static constexpr const char* kInventory = "Inventory";
  static constexpr const char* kStock = "Stock";
  static constexpr const char* kShop = "Shop";

  ItemCollectorPtr Item;  // the record shown; may be empty
  Ref<Image> Icon;        // the item's picture
  Ref<Text> Num;          // the count
  Ref<Text> Name;         // the item's name (optional)
  bool UpdateEnabled = false;
  Ref<CharacterInventory> currentInventory;  // the inventory that owns the record
  std::string Type;

  void SetItemCollector(ItemCollectorPtr item) { Item = std::move(item); }
  // The refresh described above, now.
  void Refresh();
  // Puts the item's picture (ImageSprite) on `image`; nothing when either is missing.
  static void ShowPicture(Image* image, const ItemData* item);

  void OnFixedUpdate() override;
};

}  // namespace gorrim
