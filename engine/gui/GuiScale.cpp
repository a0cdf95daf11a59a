#include "engine/gui/GuiScale.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace gorrim {

std::span<const std::string_view> GorrimEnumNames(ScreenMatchMode) {
  static constexpr std::array<std::string_view, 2> kNames = {"MatchHeight", "SmallerRatio"};
  return kNames;
}

float ScreenScaler::Factor(int width, int height) const {
  const float rw = referenceResolution.x, rh = referenceResolution.y;
  // A bad reference from a scene file (zero, negative, NaN) scales nothing rather than
  // dividing by it.
  if (width <= 0 || height <= 0 || !(rw > 0) || !(rh > 0) || !std::isfinite(rw) || !std::isfinite(rh)) return 1.0f;
  const float byHeight = static_cast<float>(height) / rh;
  if (matchMode == ScreenMatchMode::MatchHeight) return byHeight;
  return std::min(static_cast<float>(width) / rw, byHeight);
}

}  // namespace gorrim
