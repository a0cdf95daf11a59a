/*
 * Works out a canvas's scale from the screen size and asks the world for the UI system when a
 * canvas is enabled.
 */
#include "engine/ui/Canvas.h"

#include <array>
#include <cmath>

#include "engine/core/ScreenState.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace gorrim {

std::span<const std::string_view> GorrimEnumNames(CanvasScaleMode) {
  // Same order as the enumerators.
  static constexpr std::array<std::string_view, 2> kNames = {"ConstantPixelSize", "ScaleWithScreenSize"};
  return kNames;
}

float Canvas::scaleFactor() const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return 1.0f;
  const ScreenState* s = world().findSystem<ScreenState>();
  const int w = s ? s->width() : ScreenState::kDefaultWidth, h = s ? s->height() : ScreenState::kDefaultHeight;
  const float f = ScreenScaler{referenceResolution, screenMatchMode}.Factor(w, h);
  // A zero, negative or non-finite factor falls back to 1, so layout never gets an unusable scale.
  return f > 0 && std::isfinite(f) ? f : 1.0f;
}

void Canvas::OnEnable() { world().system<UiSystem>(); }

}  // namespace gorrim
