/*
 * Builds small scenes and checks the triangles that CollectStaticGeometry gathers from them. One
 * test measures each shape's enclosed volume, so a hole, a flipped face or a wrong scale shows up
 * as a wrong number; the other counts triangles to see which colliders were kept. The scenes are
 * read straight after being built, without a physics step.
 */
#include "engine/physics/StaticGeometry.h"

#include "PhysicsTestWorld.h"

namespace gorrim::test {
namespace {

// Volume enclosed by a triangle soup: positive when every normal points outward.
float SignedVolume(const std::vector<Vec3>& v, const std::vector<int32_t>& idx) {
  float vol = 0;
  // Each triangle forms a tetrahedron with the origin, of signed volume dot(a, cross(b, c)) / 6.
  // Over a closed surface the parts outside the solid cancel, so the shape may stand anywhere.
  for (size_t t = 0; t + 2 < idx.size(); t += 3)
    vol += glm::dot(v[static_cast<size_t>(idx[t])],
                    glm::cross(v[static_cast<size_t>(idx[t + 1])], v[static_cast<size_t>(idx[t + 2])])) /
           6.0f;
  return vol;
}

using StaticGeometryTest = PhysicsTestWorld;

TEST_F(StaticGeometryTest, PrimitivesAreClosedAndWoundOutward) {
  struct Case {
    const char* name;
    std::function<void(PhysicsTestWorld&)> build;
    float volume, tolerance;
  };
  const Case cases[] = {
      {"scaled rotated box",
       [](PhysicsTestWorld& w) {
         auto& b = w.Box("b", {3, 1, -2}, {1, 2, 3});
         b.transform().SetLocalScale({2, 1, 1});
         b.transform().SetEulerAngles({0, 30, 10});
       },
       12.0f, 1e-3f},
      {"mirrored box",
       [](PhysicsTestWorld& w) {
         // A negative scale turns the winding inside out; unless the collector flips it back, the
         // volume comes out as -1 instead of 1.
         w.Box("b", {1, 1, 1}).transform().SetLocalScale({-1, 1, 1});
       },
       1.0f, 1e-3f},
      {"sphere",
       [](PhysicsTestWorld& w) {
         w.Sphere("s", {0, 5, 0}, 1.0f);
       },
       4.18879f, 0.6f},
      {"capsule along x",
       [](PhysicsTestWorld& w) {
         // The height includes both caps: 3 - 2 * 0.5 leaves a cylinder 2 long, and the caps add
         // one sphere of radius 0.5.
         auto* c = w.Object("c", {2, 0, 0}).AddComponent<CapsuleCollider>();
         c->SetRadius(0.5f);
         c->SetHeight(3.0f);
         c->SetDirection(0);
       },
       0.5236f + 3.1416f * 0.25f * 2.0f, 0.2f},
      {"cube mesh, mirrored",
       [](PhysicsTestWorld& w) {
         auto& g = w.Object("m", {0, 0, 4});
         g.AddComponent<MeshCollider>()->SetMeshName("Cube");
         g.transform().SetLocalScale({2, -2, 2});
       },
       8.0f, 1e-3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    world = std::make_unique<World>();
    c.build(*this);
    std::vector<Vec3> v;
    std::vector<int32_t> idx;
    CollectStaticGeometry(*world, kAllLayers, v, idx);
    ASSERT_FALSE(idx.empty());
    EXPECT_NEAR(SignedVolume(v, idx), c.volume, c.tolerance);
  }
}

TEST_F(StaticGeometryTest, KeepsOnlyStaticSolidsOnTheMaskedLayers) {
  Box("floor", {0, 0, 0}, {10, 1, 10});
  Box("ignored layer", {0, 3, 0}, Vec3(1.0f), 8);
  Box("trigger", {0, 6, 0}).SetTrigger(true);
  Body(Box("falling", {0, 9, 0}));
  Body(Box("door", {5, 0, 0})).isKinematic = true;  // kinematic bodies stand still for the mesh
  Box("inactive", {0, 12, 0}).gameObject().SetActive(false);
  Box("disabled", {0, 15, 0}).SetEnabled(false);
  Box("bad", {0, 18, 0}, {1, -1, 1});
  auto& plane = Object("plane", {0, -5, 0});
  plane.AddComponent<MeshCollider>()->SetMeshName("Plane");

  std::vector<Vec3> v;
  std::vector<int32_t> idx;
  CollectStaticGeometry(*world, ~LayerMask::Bit(8), v, idx);
  ASSERT_EQ(idx.size(), (12 + 12 + 2) * 3u);  // floor, door, plane
  // The kept shapes end at y = 0.5 or below, while the unwanted boxes start at 2.5 or higher, so a
  // leaked vertex fails here.
  for (const Vec3& p : v) EXPECT_LT(p.y, 1.0f);
  // The plane's triangles face up.
  const size_t t = idx.size() - 3;
  const Vec3 n = glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]);
  EXPECT_GT(n.y, 0.0f);
}

}  // namespace
}  // namespace gorrim::test
