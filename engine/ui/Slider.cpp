/*
 * Converts the pointer's x into a value for SetValue, which limits it, updates the fill image and
 * runs the actions on a change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace gorrim {

// An empty range gives 0 instead of dividing by zero.
float Slider::normalizedValue() const { return maxValue > minValue ? (value - minValue) / (maxValue - minValue) : 0.0f; }

void Slider::SetValue(float v) {
  if (!std::isfinite(v)) return;
  // std::clamp requires ordered bounds, so the ends are sorted first.
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  if (v == value) return ShowFill();
  value = v;
  ShowFill();
  const Value arg = value;
  for (const UiAction& a : onValueChanged) a.Invoke(&arg);
}

void Slider::FollowPointer(const PointerEventData& e) {
  if (!interactable) return;
  const Rect r = world().system<UiSystem>().ScreenRect(gameObject());
  if (r.width <= 0) return;
  const float t = std::clamp((e.position.x - r.x) / r.width, 0.0f, 1.0f);
  // With a range of 0 to 10, a pointer 30% across gives 3.
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::ShowFill() {
  if (Image* f = fill.get()) f->fillAmount = normalizedValue();
}

void Slider::OnStart() { ShowFill(); }

}  // namespace gorrim
