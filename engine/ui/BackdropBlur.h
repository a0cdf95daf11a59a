#pragma once
// Marks where the blurred background lies in a retained UI. While the render system's
// background blur is on (an enabled BackgroundBlur source, or its switch), a window blurs and
// darkens everything painted before this object, the scene and the UI beneath it alike, and
// paints the rest sharp on top; with the blur off the mark does nothing. So a menu page drawn
// over other UI (the lobby's settings over its background and title) gets the same soft,
// dim backdrop as a panel over the scene. Draws nothing itself and never takes the pointer.
#include "engine/ui/Graphic.h"

namespace gorrim {

class BackdropBlur : public Graphic {
 public:
  BackdropBlur() { raycastTarget = false; }

  void Draw(const Rect& screen, const UiDrawContext& ctx) const override;
};

}  // namespace gorrim
