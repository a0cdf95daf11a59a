/*
 * Records a single Blur command covering the given rectangle at the context's depth, without
 * colour or alpha.
 */
#include "engine/ui/BackdropBlur.h"

#include "engine/gui/Gui.h"

namespace gorrim {

void BackdropBlur::Draw(const Rect& screen, const UiDrawContext& ctx) const {
  GuiCommand c;
  c.kind = GuiCommandKind::Blur;
  c.rect = screen;
  c.depth = ctx.depth;
  ctx.gui->Record(std::move(c));
}

}  // namespace gorrim
