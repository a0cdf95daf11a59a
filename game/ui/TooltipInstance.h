#pragma once
// Base of the inventory's tooltip panels (the item details card and the item action menu): a
// retained-UI panel, a direct child of a full-screen canvas, that shows one inventory record
// at a screen position (its upper-left corner there, kept on the screen).
//
// Tooltips show only while the cursor is free (MouseLock::MouseLocked false) and hide on the
// first frame it is captured again (a panel closed, the game resumed).
//
// Positions are screen pixels, origin upper left, y down: "18 pixels below the pointer" is
// the pointer's y + 18. The panel is placed in its canvas's own pixels (the canvas scale).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "game/items/ItemCollector.h"

namespace gorrim {

class PanelsManager;

class TooltipInstance : public Component {
 public:
  static constexpr float kBelowPointer = 18;  // pixels between the pointer and the tooltip

  Ref<PanelsManager> panelsManager;  // on the tooltip's own object, if any
  ItemCollectorPtr Item;             // the record shown
  bool hover = false;                // keeps OnHover running

  // Shows the tooltip for `itemCol` at `pos`: nothing without a record or while the cursor is
  // locked.
  virtual void ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos);
  // The same after switching the own panel manager to the panel named `type`; this variant
  // shows even while the cursor is locked.
  virtual void ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos, const std::string& type);
  void HideTooltip();
  bool shown() const;

  // A routine, started by the hovered slot and owned by it: every frame (at its end) while
  // `hover` holds and the cursor is free, shows `tooltip` for the record 18 pixels below the
  // pointer; once either fails, hides it and ends. Ends at once when the tooltip is gone.
  static Routine OnHover(Ref<TooltipInstance> tooltip, ItemCollectorPtr itemCol);
  // The pointer in GUI pixels: the first finger when one touches, else the mouse.
  static Vec2 PointerPosition();

  void OnCreate() override;
  void OnUpdate() override;

 protected:
  void Place(const ItemCollectorPtr& itemCol, Vec2 pos);
};

}  // namespace gorrim
