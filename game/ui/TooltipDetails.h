#pragma once
// The item details card: the hovered record's item name (Header) and description (Content),
// shown below the pointer while the cursor is free and the action menu is closed. The card is
// as tall as its text: the description's lines (word-wrapped at Content's width) under the
// header, with the margins the scene gives Content; never taller than the screen.
#include <string_view>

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

  // The wrapped lines `text` takes at `width` pixels in `fontSize`: an estimate from the
  // average advance of the game's font (kAdvance of the size), a word longer than the line
  // taking lines of its own. At least 1 for a non-empty text, 0 for an empty one.
  static int EstimateLines(std::string_view text, float width, int fontSize);
  static constexpr float kAdvance = 0.52f;
  static constexpr float kLineSpacing = 1.15f;  // a line's height per unit of font size

 private:
  void FitToText();
};

}  // namespace gorrim
