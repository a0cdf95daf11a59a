/*
 * Adds up the drag motion of the one pointer that pressed the pad and publishes the sum as two
 * axis values once per frame. The stored pointer id makes drags and releases of other pointers
 * fall through until it is cleared.
 */
#include "engine/ui/TouchLookPad.h"

#include <algorithm>

#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/ui/UiDraw.h"

namespace gorrim {

void TouchLookPad::OnPointerDown(PointerEventData& e) {
  if (pointer_ != kNone) return;  // another finger is looking
  pointer_ = e.pointerId;
  moved_ = {0, 0};
}

void TouchLookPad::Follow(const PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  moved_ += e.delta;
}

void TouchLookPad::OnPointerUp(PointerEventData& e) {
  if (e.pointerId != pointer_) return;
  pointer_ = kNone;
  moved_ = {0, 0};
}

// Pointer events arrive before the per-frame hooks, so each frame publishes the motion of
// that frame's events.
void TouchLookPad::OnUpdate() {
  // Screen y grows downward, hence the minus: at sensitivity 0.01, 30 pixels right and 20 up give
  // 0.3 and 0.2.
  Publish({moved_.x * sensitivity, -moved_.y * sensitivity});
  moved_ = {0, 0};
}

void TouchLookPad::OnDisable() {
  pointer_ = kNone;
  moved_ = {0, 0};
  Publish({0, 0});
}

void TouchLookPad::Publish(Vec2 v) {
  v = {std::clamp(v.x, -1.0f, 1.0f), std::clamp(v.y, -1.0f, 1.0f)};
  // Unchanged values are not sent again.
  if (v == published_) return;
  published_ = v;
  if (!horizontalAxis.empty()) input::touch::SetAxis(horizontalAxis, v.x);
  if (!verticalAxis.empty()) input::touch::SetAxis(verticalAxis, v.y);
}

void TouchLookPad::Draw(const Rect& screen, const UiDrawContext& ctx) const { ui::DrawArea(ctx, screen, areaColor); }

}  // namespace gorrim
