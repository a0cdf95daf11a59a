#pragma once
// Vectors, rotations, colours and rectangles, with the game's conventions:
// Y up, +Z forward, +X right; angles in degrees at every public surface; Euler angles
// applied roll (Z), then pitch (X), then yaw (Y), each read back in [0, 360).
#ifndef GLM_FORCE_CTOR_INIT
#define GLM_FORCE_CTOR_INIT
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <string>

namespace gorrim {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;

namespace math {

constexpr float kPi = 3.14159265358979f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

inline const Vec3 kForward{0, 0, 1};
inline const Vec3 kRight{1, 0, 0};
inline const Vec3 kUp{0, 1, 0};
inline const Quat kIdentity{1, 0, 0, 0};

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
// Wraps t into [0, length).
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::fmax(1e-6f * std::fmax(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8);
}
inline bool IsFinite(float v) { return std::isfinite(v); }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Vector equality as the game uses it: squared length of the difference below 1e-10.
inline bool NearlyEqual(const Vec3& a, const Vec3& b) {
  Vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }
inline float Magnitude(const Vec3& v) { return glm::length(v); }
inline float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }
// Unit vector, or zero for vectors too short to normalise.
inline Vec3 Normalized(const Vec3& v) {
  float m = glm::length(v);
  return m > 1e-5f ? v / m : Vec3(0.0f);
}
Vec3 ClampMagnitude(const Vec3& v, float maxLength);
Vec3 MoveTowards(const Vec3& cur, const Vec3& target, float maxDistance);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
// Unsigned angle between two directions, in degrees.
float Angle(const Vec3& from, const Vec3& to);
Vec3 ProjectOnPlane(const Vec3& v, const Vec3& normal);

// Rotation from Euler angles in degrees (roll about Z, then pitch about X, then yaw about Y).
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }
// Euler angles in degrees of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward is `forward` and whose up is as close to `up` as possible;
// identity for a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = kUp);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
// Rotation equality as the game uses it: the dot product above 1 - 1e-6.
bool NearlyEqual(const Quat& a, const Quat& b);
Quat Slerp(const Quat& a, const Quat& b, float t);
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
Quat FromToRotation(const Vec3& from, const Vec3& to);
Quat Inverse(const Quat& q);

}  // namespace math

// RGBA colour with components in [0, 1] (not clamped).
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  // Equal when the squared length of the four-component difference is below 1e-10.
  bool operator==(const Color& o) const {
    float dr = r - o.r, dg = g - o.g, db = b - o.b, da = a - o.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
  }
  bool operator!=(const Color& o) const { return !(*this == o); }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static Color Lerp(const Color& a, const Color& b, float t);
};

// Screen or GUI rectangle, origin at the upper left, y growing downwards.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
  bool Contains(const Vec2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
  bool operator==(const Rect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

std::string ToString(const Vec3& v);

}  // namespace gorrim
