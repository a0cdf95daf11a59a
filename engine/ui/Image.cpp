/*
 * Records one Texture command, faded by the group alpha.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/gui/Gui.h"

namespace gorrim {

void Image::Draw(const Rect& screen, const UiDrawContext& ctx) const {
  GuiCommand c;
  c.kind = GuiCommandKind::Texture;
  const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
  // A fillAmount of 0.25 on a 200-pixel-wide rectangle records the left 50 pixels.
  c.rect = {screen.x, screen.y, screen.width * fill, screen.height};
  c.color = Faded(drawColor(), ctx.alpha);
  c.depth = ctx.depth;
  if (const Texture* t = texture.get()) c.texture = *t;
  else c.texture.name.clear();
  ctx.gui->Record(std::move(c));
}

}  // namespace gorrim
