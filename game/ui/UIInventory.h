#pragma once
// The immediate-mode inventory window on a character: while the inventory's Toggle flag is
// set (the HUD keeps it in step with its "Inventory" panel), a boxed, scrollable list of the
// records, 450 x 350 in the screen centre, one 35-pixel row per record (a record that is not
// listed, with no item, Index -1 or no units, keeps its row empty), each with the item's name
// and count, a "Use" button (EquipItemByCollector) and an "X" button that drops the item
// definition's Quantity units. A button "Items" above the box selects the list page. In a
// network game only the local character's window draws.
//
// The tooltips reach the list as they reach the grid's slots: the pointer over a row's name
// shows the item details card below it, and a click on the name opens the item action menu
// there (TooltipUsing; see TooltipTrigger). A name under a retained-UI control (the open
// menu itself) takes neither, so using the menu never reopens it for the row beneath.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gui/AssetRefs.h"
#include <vector>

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
  // The tooltips for the row whose name is at `namesOnScreen[i]`, in the frame's passes.
  void RowTooltips(const std::vector<Rect>& namesOnScreen, const std::vector<size_t>& rows);

  int page_ = 0;
  Vec2 scrollPosition_{0, 0};
  long pressedRow_ = -1;    // the row whose name took the pointer's press
  bool cardShown_ = false;  // the details card is shown for one of the rows
};

}  // namespace gorrim
