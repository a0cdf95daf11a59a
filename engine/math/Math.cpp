/*
 * Implements the larger vector, rotation and colour helpers behind the header's degree-based
 * conventions. Angles are converted to radians on the way into the trigonometric calls and back to
 * degrees on the way out. Rotation builders normalise their inputs and return the identity when a
 * direction is too short to use. Interpolation clamps its factor to 0..1, which RotateTowards
 * relies on through Slerp.
 */
#include "engine/math/Math.h"

#include <algorithm>
#include <cstdio>

namespace gorrim {
namespace math {

Vec3 ClampMagnitude(const Vec3& v, float maxLength) {
  float sq = glm::dot(v, v);
  // Comparing squares avoids a root for vectors already short enough. (3, 4, 0) limited to 2 is
  // scaled by 2 / 5 to (1.2, 1.6, 0).
  if (sq > maxLength * maxLength && sq > 0.0f) return v * (maxLength / std::sqrt(sq));
  return v;
}

Vec3 MoveTowards(const Vec3& cur, const Vec3& target, float maxDistance) {
  Vec3 d = target - cur;
  float len = glm::length(d);
  if (len <= maxDistance || len == 0.0f) return target;
  return cur + d / len * maxDistance;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float Angle(const Vec3& from, const Vec3& to) {
  float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
  if (denom < 1e-15f) return 0.0f;
  // Rounding can push the cosine just past 1, where acos would return NaN.
  float c = Clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
  return std::acos(c) * kRad2Deg;
}

Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal) {
  float sq = glm::dot(normal, normal);
  if (sq < 1e-12f) return v;
  // Dividing by the squared length lets the normal have any length.
  return v - normal * (glm::dot(v, normal) / sq);
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  Vec3 n = Normalized(axis);
  if (glm::dot(n, n) == 0.0f) return kIdentity;
  return glm::angleAxis(degrees * kDeg2Rad, n);
}

Quat Euler(const Vec3& d) {
  Quat qx = glm::angleAxis(d.x * kDeg2Rad, kRight);
  Quat qy = glm::angleAxis(d.y * kDeg2Rad, kUp);
  Quat qz = glm::angleAxis(d.z * kDeg2Rad, kForward);
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // Adding 360 to a tiny negative such as -1e-9 rounds to exactly 360 in a float, which must
  // become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

Vec3 ToEuler(const Quat& qIn) {
  // The rotation matrix of yaw * pitch * roll has m12 = -sin(pitch), m02/m22 = tan(yaw),
  // m10/m11 = tan(roll); the basis vectors of the rotation are its columns.
  Quat q = glm::normalize(qIn);
  Vec3 right = q * kRight, up = q * kUp, fwd = q * kForward;
  float m12 = fwd.y;
  float x, y, z;
  // Within about a quarter of a degree of vertical, the terms for yaw and roll shrink towards
  // zero, so the other branch is used.
  if (std::fabs(m12) < 0.99999f) {
    x = std::asin(Clamp(-m12, -1.0f, 1.0f));
    y = std::atan2(fwd.x, fwd.z);
    z = std::atan2(right.y, up.y);
  } else {  // looking straight up or down: roll folds into yaw
    x = m12 < 0 ? kPi * 0.5f : -kPi * 0.5f;
    y = std::atan2(-right.z, right.x);
    z = 0.0f;
  }
  return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
  Vec3 z = Normalized(forward);
  if (glm::dot(z, z) == 0.0f) return kIdentity;
  Vec3 x = glm::cross(up, z);
  if (glm::dot(x, x) < 1e-12f) {
    // forward parallel to up: pick any perpendicular right
    x = glm::cross(std::fabs(z.y) < 0.9f ? kUp : kRight, z);
  }
  x = glm::normalize(x);
  // The cross product of two perpendicular unit vectors is already unit length. This up is the
  // given one tilted to be square to forward.
  Vec3 y = glm::cross(z, x);
  glm::mat3 m(x, y, z);
  return glm::normalize(glm::quat_cast(m));
}

float Angle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign is dropped. The dot product is the cosine of half
  // the angle, hence the doubling below.
  float d = std::fabs(glm::dot(a, b));
  if (d > 1.0f - 1e-6f) return 0.0f;
  return std::acos(std::min(d, 1.0f)) * 2.0f * kRad2Deg;
}

bool NearlyEqual(const Quat& a, const Quat& b) { return glm::dot(a, b) > 1.0f - 1e-6f; }

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::normalize(glm::slerp(a, b, Clamp01(t))); }

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Clamp01(t);
  // Flipping b makes the blend take the shorter way round.
  Quat bb = glm::dot(a, b) < 0 ? -b : b;
  return glm::normalize(Quat(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t));
}

Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  float angle = Angle(from, to);
  // Angle reports 0 for differences below roughly 0.16 degrees, so this snaps to the target and
  // also avoids dividing by zero.
  if (angle == 0.0f) return to;
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Quat FromToRotation(const Vec3& from, const Vec3& to) {
  Vec3 a = Normalized(from), b = Normalized(to);
  if (glm::dot(a, a) == 0.0f || glm::dot(b, b) == 0.0f) return kIdentity;
  float c = glm::dot(a, b);
  if (c < -0.999999f) {  // opposite: turn half way round any perpendicular axis
    Vec3 axis = glm::cross(kRight, a);
    // If a lies along X, the first cross product vanishes and Y serves instead.
    if (glm::dot(axis, axis) < 1e-6f) axis = glm::cross(kUp, a);
    return glm::angleAxis(kPi, glm::normalize(axis));
  }
  Vec3 axis = glm::cross(a, b);
  // s is twice the cosine of half the angle, so s / 2 is w. For a right angle c is 0, s is 1.414
  // and w is 0.707. Near opposite directions s approaches zero, which the branch above keeps out
  // of the divisions.
  float s = std::sqrt((1.0f + c) * 2.0f);
  return glm::normalize(Quat(s * 0.5f, axis.x / s, axis.y / s, axis.z / s));
}

Quat Inverse(const Quat& q) { return glm::inverse(q); }

}  // namespace math

Color Color::Lerp(const Color& a, const Color& b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

std::string ToString(const Vec3& v) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace gorrim
