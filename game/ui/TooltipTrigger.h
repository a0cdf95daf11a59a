#pragma once
// On an inventory slot: the pointer entering the slot takes the slot's record and starts the
// details card's hover routine (the card follows the pointer until it leaves); a click opens
// the action menu for the record 18 pixels below the pointer and hides the card. A slot
// without a record opens nothing.
#include <string>

#include "engine/core/Routine.h"
#include "engine/ui/UiBehaviour.h"
#include "game/items/ItemCollector.h"

namespace gorrim {

class TooltipTrigger : public UiBehaviour {
 public:
  ItemCollectorPtr Item;
  std::string Type = "inventory";  // kept for content; not read

  // Refreshes Item from the slot's GUIItemCollector, shows the action menu for it at
  // `position` when there is one, and hides the details card in every case.
  void Select(Vec2 position);

  uint32_t HandledEvents() const override { return kUiEnter | kUiExit | kUiClick; }
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;
  void OnPointerClick(PointerEventData& data) override;
  void OnDisable() override;

 private:
  void TakeSlotRecord();
  void StopHover();

  Vec3 pointerPosition_{0.0f};
  RoutineHandle hoverRoutine_;
};

}  // namespace gorrim
