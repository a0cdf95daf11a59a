#pragma once
// Triangle soups for navigation tests and benchmarks: floors, boxes and small levels.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace gorrim::navtest {

struct Soup {
  std::vector<Vec3> vertices;
  std::vector<int32_t> indices;

  int32_t Vertex(float x, float y, float z) {
    vertices.emplace_back(x, y, z);
    return static_cast<int32_t>(vertices.size() - 1);
  }
  void Triangle(int32_t a, int32_t b, int32_t c) { indices.insert(indices.end(), {a, b, c}); }
  // Flat rectangle facing up, from (x0, z0) to (x1, z1) at height y.
  void Floor(float x0, float z0, float x1, float z1, float y = 0) {
    int32_t a = Vertex(x0, y, z0), b = Vertex(x0, y, z1), c = Vertex(x1, y, z1), d = Vertex(x1, y, z0);
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  // Closed box with outward faces.
  void Box(const Vec3& lo, const Vec3& hi) {
    int32_t v[8];
    for (int i = 0; i < 8; ++i) v[i] = Vertex(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    auto quad = [&](int a, int b, int c, int d) {
      Triangle(v[a], v[b], v[c]);
      Triangle(v[a], v[c], v[d]);
    };
    quad(2, 6, 7, 3);  // top (+y)
    quad(0, 1, 5, 4);  // bottom (-y)
    quad(0, 2, 3, 1);  // -z
    quad(4, 5, 7, 6);  // +z
    quad(0, 4, 6, 2);  // -x
    quad(1, 3, 7, 5);  // +x
  }
};

// Square floor of `size` metres centred on the origin with a grid of box pillars
// (1 m square, 2 m tall) every `spacing` metres, leaving clear lanes between them.
inline Soup FieldWithPillars(float size, float spacing) {
  Soup s;
  float h = size * 0.5f;
  s.Floor(-h, -h, h, h);
  for (float x = -h + spacing; x < h - 1; x += spacing)
    for (float z = -h + spacing; z < h - 1; z += spacing) s.Box({x, 0, z}, {x + 1, 2, z + 1});
  return s;
}

// A small two-room house: a 12 x 8 m floor, outer walls, and an inner wall with a door.
inline Soup SmallHouse() {
  Soup s;
  s.Floor(-1, -1, 13, 9);
  const float t = 0.2f, wh = 2.5f;
  s.Box({0, 0, 0}, {12, wh, t});
  s.Box({0, 0, 8 - t}, {12, wh, 8});
  s.Box({0, 0, 0}, {t, wh, 8});
  s.Box({12 - t, 0, 0}, {12, wh, 8});
  s.Box({6, 0, 0}, {6 + t, wh, 3});  // inner wall, door between z = 3 and 4.5
  s.Box({6, 0, 4.5f}, {6 + t, wh, 8});
  s.Box({2, 0, 2}, {3.5f, 0.8f, 3});  // a table
  return s;
}

}  // namespace gorrim::navtest
