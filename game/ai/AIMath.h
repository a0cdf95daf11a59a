#pragma once
// Direction helpers of the AI components.
#include "engine/math/Math.h"

namespace gorrim::aimath {

// Turns `current` toward `target` by at most `maxRadians`, keeping the length of `current`.
// Opposite directions turn about the vertical axis (or about x when they are vertical).
Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians);

}  // namespace gorrim::aimath
