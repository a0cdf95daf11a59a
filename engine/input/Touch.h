#pragma once
// One finger on the screen, as the touch-control widgets read it.
#include "engine/math/Math.h"

namespace gorrim {

enum class TouchPhase : uint8_t {
  Began,       // touched down this frame
  Moved,       // moved this frame
  Stationary,  // down, not moved this frame
  Ended,       // lifted this frame; gone next frame
};

struct Touch {
  int fingerId = 0;
  Vec2 position{0, 0};       // pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};  // motion this frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace gorrim
