#pragma once
// Fills a grid panel with one slot object per inventory record and rebuilds it whenever the
// inventory changes.
//
// Rebuild (UpdateGUIInventory): with an inventory and a content panel (Canvas), every child
// of Canvas is removed and, for each record in list order whose Num is above 0, whose Item
// is set and whose Index is 0 or more, a copy of the slot template (Item) is appended.
//
// Appending (AddItemToRaw): the copy's GUIItemCollector shows the record (currentInventory
// and Type are the loader's, the icon the item's picture, the count text the record's Num);
// the copy becomes a child of Canvas at
//     x = Spacing + (w + Spacing) * column,  y = Spacing + (h + Spacing) * row
// (w, h: the copy's own size; the slot template is anchored and pivoted at its upper-left
// corner, and y grows downward as everywhere in the UI), then the column advances (Size
// slots per row) and Canvas's height becomes (template height + Spacing) * (rows so far + 1).
//
// Empty slots (ShowEmptySlots): after the records the grid shows free places, slot objects
// without a record that draw as an empty slot and take a dropped record (DropSwapItem): up to
// the inventory's LimitedSlot when it is Limited, else to the end of the last row (a whole
// row when that one is full), and never more than kMaxEmptySlots. Off, the grid shows the records only.
//
// Triggers: enabling the loader rebuilds; every frame, when an inventory is set and it is not
// the one last shown or its UpdateCount differs from the count last shown, the new count is
// stored and the grid rebuilt (so a bag that never changed still shows its free places).
// Slot objects never outlive a rebuild.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/items/ItemCollector.h"

namespace gorrim {

class CharacterInventory;
class RectTransform;

class GUIItemLoader : public Component {
 public:
  Ref<RectTransform> Canvas;  // the content panel receiving the slots
  Ref<RectTransform> Item;    // the slot template (a GUIItemCollector, normally a DropSwapItem)
  int32_t Size = 5;           // slots per row
  float Spacing = 3.0f;       // gap between slots and at the grid's edges
  std::string Type;           // stamped on every slot: "Inventory", "Stock" or "Shop"
  Ref<CharacterInventory> currentInventory;
  bool ShowEmptySlots = false;  // draw the inventory's free places after the records

  static constexpr int32_t kMaxEmptySlots = 60;

  void UpdateGUIInventory();
  // Appends one slot showing `item`; an empty `item` appends an empty slot.
  void AddItemToRaw(const ItemCollectorPtr& item);
  // Removes every slot and starts again at the first row and column.
  void Clear();
  // Rebuilds when the inventory is another than last shown or its change count moved since.
  void UpdateFunction();

  void OnEnable() override;
  void OnUpdate() override;

  // How many empty slots follow `filled` record slots for `inventory` (see above).
  int32_t EmptySlotsAfter(const CharacterInventory& inventory, int32_t filled) const;

  int32_t rows() const { return numRaw; }
  int32_t columns() const { return numItem; }

 protected:
  int32_t updateTmp = 0;
  Ref<CharacterInventory> shownFor_;  // the inventory of the last rebuild
  int32_t numRaw = 0;
  int32_t numItem = 0;
};

}  // namespace gorrim
