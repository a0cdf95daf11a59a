/*
 * Goes over the path twice: first for its total length, then to emit six vertices per segment,
 * with width and colour set by the share of the length walked.
 */
#include "engine/render/gl/LineRibbon.h"

namespace gorrim {

void LineRibbon::Build(const std::vector<Vec3>& points, bool loop, float startWidth, float endWidth, Color startColor,
                       Color endColor, Vec3 eye, std::vector<float>& out) {
  if (points.size() < 2) return;
  std::vector<Vec3> path = points;
  if (loop) path.push_back(points.front());
  float total = 0;
  for (size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
  // Written as a negation so that a NaN length returns too.
  if (!(total > 0)) return;

  auto push = [&](Vec3 p, Color c) { out.insert(out.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a}); };
  float walked = 0;
  for (size_t i = 1; i < path.size(); ++i) {
    Vec3 a = path[i - 1], b = path[i];
    Vec3 along = b - a;
    float len = glm::length(along);
    if (len <= 0) continue;
    // With segments of length 1 and 3, the second runs from 0.25 to 1.
    float ta = walked / total, tb = (walked + len) / total;
    walked += len;
    Vec3 toEye = eye - (a + b) * 0.5f;
    Vec3 side = glm::cross(along, toEye);
    // The cross product vanishes when the eye lies on the segment's line. World up replaces it,
    // then +X for a vertical segment, because normalising a zero vector gives NaN.
    if (glm::length(side) < 1e-6f) side = glm::cross(along, Vec3(0, 1, 0));
    if (glm::length(side) < 1e-6f) side = Vec3(1, 0, 0);
    side = glm::normalize(side);
    Vec3 sa = side * (0.5f * (startWidth + (endWidth - startWidth) * ta));
    Vec3 sb = side * (0.5f * (startWidth + (endWidth - startWidth) * tb));
    Color ca = Color::Lerp(startColor, endColor, ta), cb = Color::Lerp(startColor, endColor, tb);
    push(a - sa, ca), push(a + sa, ca), push(b + sb, cb);
    push(a - sa, ca), push(b + sb, cb), push(b - sb, cb);
  }
}

}  // namespace gorrim
