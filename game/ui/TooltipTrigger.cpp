#include "game/ui/TooltipTrigger.h"

#include "engine/core/GameObject.h"
#include "game/ui/GUIItemCollector.h"
#include "game/ui/TooltipDetails.h"
#include "game/ui/TooltipUsing.h"

namespace gorrim {

void TooltipTrigger::TakeSlotRecord() {
  if (auto* slot = gameObject().GetComponent<GUIItemCollector>()) Item = slot->Item;
}

// The routine sees hover cleared at the end of the frame and hides the card itself.
void TooltipTrigger::StopHover() {
  if (TooltipDetails* card = TooltipDetails::Instance()) card->hover = false;
}

void TooltipTrigger::OnPointerEnter(PointerEventData&) {
  TakeSlotRecord();
  TooltipDetails* card = TooltipDetails::Instance();
  if (!card || !Item || !Item->Item) return;
  StopRoutine(hoverRoutine_);
  card->hover = true;
  hoverRoutine_ = StartRoutine(TooltipInstance::OnHover(Ref<TooltipInstance>(card), Item));
}

void TooltipTrigger::OnPointerExit(PointerEventData&) { StopHover(); }

// A slot removed by a grid rebuild (a pick-up, a drop) takes its routine with it: the card
// it was showing goes too.
void TooltipTrigger::OnDisable() {
  if (!hoverRoutine_) return;
  StopRoutine(hoverRoutine_);
  if (TooltipDetails* card = TooltipDetails::Instance(); card && card->hover && card->Item == Item) {
    card->hover = false;
    card->HideTooltip();
  }
}

void TooltipTrigger::OnPointerClick(PointerEventData& data) {
  pointerPosition_ = {data.position.x, data.position.y + TooltipInstance::kBelowPointer, 0};
  Select({pointerPosition_.x, pointerPosition_.y});
}

void TooltipTrigger::Select(Vec2 position) {
  TakeSlotRecord();
  if (Item)
    if (TooltipUsing* menu = TooltipUsing::Instance()) menu->ShowTooltip(Item, position);
  if (TooltipDetails* card = TooltipDetails::Instance()) card->HideTooltip();
}

}  // namespace gorrim
