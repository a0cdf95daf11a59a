/*
 * Mirrors a press on the graphic into the touch layer under buttonName. held_ matches each press
 * sent there with one release, whether the pointer lifts or the component is disabled, and selects
 * the drawn colour.
 */
#include "engine/ui/TouchButton.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDraw.h"

namespace gorrim {

void TouchButton::OnPointerDown(PointerEventData&) {
  if (held_) return;
  held_ = true;
  input::touch::PressButton(buttonName);
}

void TouchButton::OnPointerUp(PointerEventData&) {
  if (!held_) return;
  held_ = false;
  input::touch::ReleaseButton(buttonName);
}

void TouchButton::OnDisable() {
  if (held_) input::touch::ReleaseButton(buttonName);
  // Cleared so that a later pointer-up does not release a second time.
  held_ = false;
}

void TouchButton::Draw(const Rect& screen, const UiDrawContext& ctx) const {
  // The largest circle that fits: a 120 x 80 rectangle gives radius 40.
  const float r = std::min(screen.width, screen.height) * 0.5f;
  ui::DrawCircle(ctx, screen.center(), r, held_ ? pressedColor : color, texture);
  if (label.empty()) return;
  GuiCommand t;
  t.kind = GuiCommandKind::Label;
  t.rect = screen;
  t.text = label;
  t.style.alignment = TextAnchor::MiddleCenter;
  t.style.fontSize = std::max(1, static_cast<int>(std::lround(16.0f * ctx.scale)));
  t.scale = ctx.scale;
  t.color = Faded(Color::White(), ctx.alpha);
  t.depth = ctx.depth;
  ctx.gui->Record(std::move(t));
}

}  // namespace gorrim
