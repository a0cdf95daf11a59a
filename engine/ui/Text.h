#pragma once
// Text in the object's rectangle; rich-text colour tags as in the GUI. Not a pointer target
// unless raycastTarget is set (labels on buttons let the press reach the button).
#include <string>

#include "engine/gui/GuiTypes.h"
#include "engine/ui/Graphic.h"

namespace gorrim {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wordWrap = true;

  void Draw(const Rect& screen, const UiDrawContext& ctx) const override;
};

}  // namespace gorrim
