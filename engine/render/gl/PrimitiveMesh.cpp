#include "engine/render/gl/PrimitiveMesh.h"

#include <cmath>

namespace gorrim {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSegments = 24;  // around the Y axis
constexpr int kRings = 12;     // pole to pole of a sphere

void AddQuad(PrimitiveMesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  // a b c d counter-clockwise seen from the side they face.
  auto base = static_cast<uint32_t>(m.positions.size());
  m.positions.insert(m.positions.end(), {a, b, c, d});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

PrimitiveMesh Cube() {
  PrimitiveMesh m;
  const float h = 0.5f;
  AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // +X
  AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // -X
  AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // +Y
  AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // -Y
  AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // +Z
  AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // -Z
  return m;
}

// A surface of revolution around Y from a profile of (radius, y) points ordered from the
// bottom to the top. Profile points with radius 0 become single pole vertices.
PrimitiveMesh Revolve(const std::vector<Vec2>& profile) {
  PrimitiveMesh m;
  std::vector<uint32_t> rowStart;
  for (const Vec2& p : profile) {
    rowStart.push_back(static_cast<uint32_t>(m.positions.size()));
    if (p.x == 0.0f) {
      m.positions.emplace_back(0.0f, p.y, 0.0f);
      continue;
    }
    for (int s = 0; s < kSegments; ++s) {
      float a = 2.0f * kPi * static_cast<float>(s) / kSegments;
      m.positions.emplace_back(p.x * std::cos(a), p.y, p.x * std::sin(a));
    }
  }
  auto at = [&](size_t row, int s) -> uint32_t {
    if (profile[row].x == 0.0f) return rowStart[row];
    return rowStart[row] + static_cast<uint32_t>(s % kSegments);
  };
  for (size_t r = 0; r + 1 < profile.size(); ++r) {
    bool lowPole = profile[r].x == 0.0f, highPole = profile[r + 1].x == 0.0f;
    for (int s = 0; s < kSegments; ++s) {
      // Angle grows from +X towards +Z; taking (s+1) before s keeps the faces pointing out.
      uint32_t a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      if (!lowPole) m.indices.insert(m.indices.end(), {a, c, b});
      if (!highPole) m.indices.insert(m.indices.end(), {a, d, c});
    }
  }
  return m;
}

PrimitiveMesh Sphere(float radius, float halfStretch) {
  // Rings of a sphere; with halfStretch > 0 the two hemispheres are pushed apart (a capsule).
  std::vector<Vec2> profile;
  for (int i = 0; i <= kRings; ++i) {
    float t = -0.5f * kPi + kPi * static_cast<float>(i) / kRings;
    float x = i == 0 || i == kRings ? 0.0f : radius * std::cos(t);
    float y = radius * std::sin(t);
    if (halfStretch > 0.0f && i == kRings / 2) {
      profile.emplace_back(x, y - halfStretch);
      profile.emplace_back(x, y + halfStretch);
      continue;
    }
    profile.emplace_back(x, y + (i < kRings / 2 ? -halfStretch : halfStretch));
  }
  return Revolve(profile);
}

PrimitiveMesh Plane() {
  PrimitiveMesh m;
  const int cells = 10;  // subdivided so that fog and point lights vary across it
  for (int z = 0; z < cells; ++z)
    for (int x = 0; x < cells; ++x) {
      float x0 = -5.0f + x, z0 = -5.0f + z;
      AddQuad(m, {x0, 0, z0}, {x0, 0, z0 + 1}, {x0 + 1, 0, z0 + 1}, {x0 + 1, 0, z0});
    }
  return m;
}

PrimitiveMesh Quad() {
  PrimitiveMesh m;
  AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
  return m;
}

}  // namespace

const std::vector<std::string_view>& PrimitiveMesh::Names() {
  static const std::vector<std::string_view> names{"cube", "sphere", "capsule", "cylinder", "plane", "quad"};
  return names;
}

std::optional<PrimitiveMesh> PrimitiveMesh::Build(std::string_view name) {
  if (name == "cube") return Cube();
  if (name == "sphere") return Sphere(0.5f, 0.0f);
  if (name == "capsule") return Sphere(0.5f, 0.5f);
  if (name == "cylinder") return Revolve({{0.0f, -1.0f}, {0.5f, -1.0f}, {0.5f, 1.0f}, {0.0f, 1.0f}});
  if (name == "plane") return Plane();
  if (name == "quad") return Quad();
  return std::nullopt;
}

}  // namespace gorrim
