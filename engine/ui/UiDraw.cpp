/*
 * Turns a shape, a colour and the context's alpha and depth into one texture command recorded in
 * the Gui system.
 */
#include "engine/ui/UiDraw.h"

#include "engine/gui/Gui.h"

namespace gorrim::ui {

void DrawCircle(const UiDrawContext& ctx, Vec2 centre, float r, Color color, const TextureRef& tex) {
  GuiCommand c;
  c.kind = GuiCommandKind::Texture;
  // The command takes a rectangle, so the circle is given by its bounding square: radius 60 at
  // (100, 100) gives (40, 40, 120, 120).
  c.rect = {centre.x - r, centre.y - r, 2 * r, 2 * r};
  c.color = {color.r, color.g, color.b, color.a * ctx.alpha};
  c.depth = ctx.depth;
  if (const Texture* t = tex.get()) {
    c.texture = *t;
  } else {
    c.texture.name = "circle";
    c.texture.shape = TextureShape::Circle;
  }
  ctx.gui->Record(std::move(c));
}

void DrawArea(const UiDrawContext& ctx, const Rect& screen, Color color) {
  GuiCommand c;
  c.kind = GuiCommandKind::Texture;
  c.rect = screen;
  c.color = {color.r, color.g, color.b, color.a * ctx.alpha};
  c.depth = ctx.depth;
  ctx.gui->Record(std::move(c));
}

}  // namespace gorrim::ui
