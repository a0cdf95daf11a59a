#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Gui.h"

namespace gorrim {

void Text::Draw(const Rect& screen, const UiDrawContext& ctx) const {
  GuiCommand c;
  c.kind = GuiCommandKind::Label;
  c.rect = screen;
  c.text = text;
  // Font sizes are canvas pixels like the layout, so the text keeps fitting its box.
  c.style.fontSize =
      ctx.scale == 1.0f ? fontSize : std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * ctx.scale)));
  c.scale = ctx.scale;
  c.style.alignment = alignment;
  c.style.richText = richText;
  c.style.wordWrap = wordWrap;
  c.style.textColor = color;
  c.color = Faded(Color::White(), ctx.alpha);
  c.depth = ctx.depth;
  ctx.gui->Record(std::move(c));
}

}  // namespace gorrim
