#include "engine/ui/Text.h"

#include "engine/gui/Gui.h"

namespace gorrim {

void Text::Draw(const Rect& screen, const UiDrawContext& ctx) const {
  GuiCommand c;
  c.kind = GuiCommandKind::Label;
  c.rect = screen;
  c.text = text;
  c.style.fontSize = fontSize;
  c.style.alignment = alignment;
  c.style.richText = richText;
  c.style.wordWrap = wordWrap;
  c.style.textColor = color;
  c.color = Faded(Color::White(), ctx.alpha);
  c.depth = ctx.depth;
  ctx.gui->Record(std::move(c));
}

}  // namespace gorrim
