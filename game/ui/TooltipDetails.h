#pragma once
// The item details card: the hovered record's item name (Header) and description (Content),
// shown below the pointer while the cursor is free and the action menu is closed.
#include "engine/core/Ref.h"
#include "game/ui/TooltipInstance.h"

namespace gorrim {

class Text;

class TooltipDetails : public TooltipInstance {
 public:
  Ref<Text> Header;
  Ref<Text> Content;

  // The live card of the current world: the one created last, else the first found in the
  // scene (inactive ones included); null when there is none.
  static TooltipDetails* Instance();

  // Nothing without a record or its item, or while the cursor is locked. While the action
  // menu is shown, hover is cleared (the hover routine then hides the card).
  void ShowTooltip(const ItemCollectorPtr& itemCol, Vec2 pos) override;
  using TooltipInstance::ShowTooltip;

  void OnCreate() override;
};

}  // namespace gorrim
