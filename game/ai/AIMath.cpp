/*
 * Rotates a vector toward another by a limited angle.
 */
#include "game/ai/AIMath.h"

#include <cmath>

namespace gorrim::aimath {

Vec3 RotateTowards(const Vec3& current, const Vec3& target, float maxRadians) {
  float len = glm::length(current);
  Vec3 a = math::Normalized(current);
  Vec3 b = math::Normalized(target);
  // A unit vector gives about 1, so under 0.5 means target has no direction.
  if (len < 1e-6f || glm::dot(b, b) < 0.5f) return current;
  // Rounding can exceed 1, where acos gives NaN.
  float cosAngle = math::Clamp(glm::dot(a, b), -1.0f, 1.0f);
  float angle = std::acos(cosAngle);
  if (angle <= maxRadians) return b * len;
  Vec3 axis = glm::cross(a, b);
  if (glm::dot(axis, axis) < 1e-12f) {
    // Turning about the up axis keeps a horizontal heading horizontal.
    axis = std::fabs(a.y) < 0.99f ? math::kUp : math::kRight;
  }
  axis = glm::normalize(axis);
  // From (0,0,2) toward (1,0,0) with 0.5 rad: about (0.96,0,1.76).
  Quat q = glm::angleAxis(maxRadians, axis);
  return glm::normalize(q * a) * len;
}

}  // namespace gorrim::aimath
