/*
 * One pointer at a time owns the stick: a press claims it and becomes the centre, Follow turns the
 * offset from there into a deflection no longer than 1, and release or disabling returns it to
 * zero. Publish keeps the deflection for Draw and sends it to the named axes.
 */
#include "engine/ui/TouchJoystick.h"

#include <cmath>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSystem.h"

namespace gorrim {

void TouchJoystick::OnPointerDown(PointerEventData& e) {
  if (pointer_ != kNone) return;  // another finger holds the stick
  pointer_ = e.pointerId;
  centre_ = e.position;
  Publish({0, 0});
}

void TouchJoystick::Follow(const PointerEventData& e) {
  if (e.pointerId != pointer_ || radius <= 0) return;
  // The radius is canvas pixels; the pointer moves in screen pixels.
  const UiSystem* ui = world().findSystem<UiSystem>();
  const float r = radius * (ui ? ui->CanvasScale(gameObject()) : 1.0f);
  // Screen y grows downward, so it is flipped to make up positive: with r 50, moving 30 right and
  // 40 up gives (0.6, 0.8).
  Vec2 d{(e.position.x - centre_.x) / r, (centre_.y - e.position.y) / r};
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // Past the radius only direction counts: (3, 4) becomes (0.6, 0.8).
  if (len > 1) d = {d.x / len, d.y / len};
  Publish(d);
}

void TouchJoystick::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNone;
  Publish({0, 0});
}

void TouchJoystick::OnDisable() {
  if (pointer_ == kNone) return;
  pointer_ = kNone;
  Publish({0, 0});
}

void TouchJoystick::Publish(Vec2 d) {
  deflection_ = d;
  if (!horizontalAxis.empty()) input::touch::SetAxis(horizontalAxis, d.x);
  if (!verticalAxis.empty()) input::touch::SetAxis(verticalAxis, d.y);
}

void TouchJoystick::Draw(const Rect& screen, const UiDrawContext& ctx) const {
  ui::DrawArea(ctx, screen, areaColor);
  const Vec2 c = held() ? centre_ : screen.center();
  const float r = radius * ctx.scale;
  ui::DrawCircle(ctx, c, r, baseColor, baseTexture);
  // Flips y back to screen direction.
  ui::DrawCircle(ctx, {c.x + deflection_.x * r, c.y - deflection_.y * r}, r * 0.4f, knobColor, knobTexture);
}

}  // namespace gorrim
