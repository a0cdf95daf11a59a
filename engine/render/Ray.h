#pragma once
// A half-line: an origin and a unit direction.
#include "engine/math/Math.h"

namespace gorrim {

struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace gorrim
