/*
 * Checks the built-in meshes for size, winding and accepted names. One parameterised test runs
 * over a table of shapes and compares bounding boxes; for closed shapes it also compares the
 * volume and matches up the edges. Open shapes enclose nothing, so a separate test finds the side
 * they face from their summed area. The last test ties the names the builder offers to those
 * MeshRenderer accepts.
 */
#include "engine/render/gl/PrimitiveMesh.h"

#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

namespace gorrim {
namespace {

struct Shape {
  const char* name;
  bool closed;
  float volume;  // closed shapes: the exact solid's volume (tessellation stays within 5 %)
  Vec3 extent;   // half size of the bounding box
};

// Vertices are compared by position: faces of a cube have their own copies of a corner.
using Key = std::tuple<int, int, int>;
Key KeyOf(Vec3 p) {
  auto q = [](float v) { return static_cast<int>(std::lround(v * 10000.0f)); };
  return {q(p.x), q(p.y), q(p.z)};
}

class PrimitiveMeshShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(PrimitiveMeshShapes, IsSizedAndWoundOutwards) {
  const Shape& s = GetParam();
  auto mesh = PrimitiveMesh::Build(s.name);
  ASSERT_TRUE(mesh);
  ASSERT_FALSE(mesh->indices.empty());
  ASSERT_EQ(mesh->indices.size() % 3, 0u);

  // The bounds start inside out, so the first vertex replaces both.
  Vec3 lo(1e9f), hi(-1e9f);
  for (Vec3 p : mesh->positions) lo = glm::min(lo, p), hi = glm::max(hi, p);
  for (int a = 0; a < 3; ++a) {
    EXPECT_NEAR(lo[a], -s.extent[a], 1e-4f) << s.name << " axis " << a;
    EXPECT_NEAR(hi[a], s.extent[a], 1e-4f) << s.name << " axis " << a;
  }

  // Signed volume (closed) and summed area vector (open) both show the winding.
  double volume = 0;
  std::map<std::pair<Key, Key>, int> edges;
  for (size_t i = 0; i < mesh->indices.size(); i += 3) {
    ASSERT_LT(mesh->indices[i + 2], mesh->positions.size());
    Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
         c = mesh->positions[mesh->indices[i + 2]];
    // Signed volume of the tetrahedron between the origin and this triangle. Outward winding makes
    // the sum positive; a mesh wound inwards would give the negative volume and miss the expected
    // value.
    volume += glm::dot(a, glm::cross(b, c)) / 6.0;
    Key k[3] = {KeyOf(a), KeyOf(b), KeyOf(c)};
    // Edges are stored with their direction. Two neighbours wound the same way walk their shared
    // edge in opposite directions, so each direction should be counted once.
    for (int e = 0; e < 3; ++e) ++edges[{k[e], k[(e + 1) % 3]}];
  }
  if (s.closed) {
    EXPECT_NEAR(volume, s.volume, s.volume * 0.05) << s.name;
    // Watertight and consistently wound: every edge is walked once each way.
    for (const auto& [edge, count] : edges) {
      EXPECT_EQ(count, 1) << s.name;
      auto back = edges.find({edge.second, edge.first});
      EXPECT_TRUE(back != edges.end() && back->second == 1) << s.name << " has an open or flipped edge";
    }
  }
}

// The volumes follow from radius 0.5: the sphere is π/6 = 0.5236 and the cylinder, of height 2, is
// π/2 = 1.5708. The capsule is a cylinder of height 1 plus a sphere, 0.7854 + 0.5236 = 1.3090.
INSTANTIATE_TEST_SUITE_P(All, PrimitiveMeshShapes,
                         ::testing::Values(Shape{"cube", true, 1.0f, {0.5f, 0.5f, 0.5f}},
                                           Shape{"sphere", true, 0.5235988f, {0.5f, 0.5f, 0.5f}},
                                           Shape{"capsule", true, 1.3089969f, {0.5f, 1.0f, 0.5f}},
                                           Shape{"cylinder", true, 1.5707963f, {0.5f, 1.0f, 0.5f}},
                                           Shape{"plane", false, 0, {5.0f, 0.0f, 5.0f}},
                                           Shape{"quad", false, 0, {0.5f, 0.5f, 0.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrimitiveMesh, OpenShapesFaceTheirDocumentedSide) {
  // Half the cross product of two sides is a vector as long as the triangle's area, pointing where
  // the triangle faces. In a flat mesh a flipped triangle would subtract from the sum.
  auto area = [](const PrimitiveMesh& m) {
    Vec3 sum(0);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
      Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
      sum += 0.5f * glm::cross(b - a, c - a);
    }
    return sum;
  };
  Vec3 plane = area(*PrimitiveMesh::Build("plane"));
  // The plane measures 10 by 10 and faces up, so the sum is +100 along y. The quad is 1 by 1 and
  // faces -z, which gives -1.
  EXPECT_NEAR(plane.y, 100.0f, 1e-3f);
  Vec3 quad = area(*PrimitiveMesh::Build("quad"));
  EXPECT_NEAR(quad.z, -1.0f, 1e-5f);
}

TEST(PrimitiveMesh, NamesMatchTheRenderersPrimitivesAndNothingElseBuilds) {
  for (auto name : PrimitiveMesh::Names()) {
    EXPECT_TRUE(PrimitiveMesh::Build(name)) << name;
    EXPECT_TRUE(MeshRenderer::IsPrimitive(name)) << name;
  }
  // Names are case-sensitive, and an unknown or empty name gives a result that tests false.
  EXPECT_FALSE(PrimitiveMesh::Build("Cube"));
  EXPECT_FALSE(PrimitiveMesh::Build("torus"));
  EXPECT_FALSE(PrimitiveMesh::Build(""));
}

}  // namespace
}  // namespace gorrim
