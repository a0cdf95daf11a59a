#pragma once
// The immediate-mode inventory window on a character: while the inventory's Toggle flag is
// set (the HUD keeps it in step with its "Inventory" panel), a boxed, scrollable list of the
// records, 450 x 350 in the screen centre, one 35-pixel row per record (a record that is not
// listed, with no item, Index -1 or no units, keeps its row empty), each with the item's name
// and count, a "Use" button (EquipItemByCollector) and an "X" button that drops the item
// definition's Quantity units. A button "Items" above the box selects the list page. In a
// network game only the local character's window draws.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/AssetRefs.h"
#include "engine/math/Math.h"

namespace gorrim {

class CharacterInventory;

class UIInventory : public Component {
 public:
  static constexpr float kRowHeight = 35.0f;

  Ref<CharacterInventory> inventory;
  GuiSkinRef Skin;
  Vec2 size{450, 300};

  void OnCreate() override;
  void OnGui() override;

  int page() const { return page_; }
  Vec2 scrollPosition() const { return scrollPosition_; }

 private:
  int page_ = 0;
  Vec2 scrollPosition_{0, 0};
};

}  // namespace gorrim
