#pragma once
// Where a collider sits in the world and what its shape measures once scaled: shared by the
// Bullet shapes, the overlap tests and the navigation geometry so they always agree.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace gorrim {

class Collider;

namespace colliders {

struct Placement {
  Vec3 position{0.0f};  // world position of the shape's centre (object origin for meshes)
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};  // signed lossy scale of the object
};

// Scaled measures of a primitive. Capsules lie along `axis` (0 x, 1 y, 2 z).
struct Measures {
  Vec3 halfExtents{0.0f};  // boxes
  float radius = 0;        // spheres, capsules, controllers
  float halfLength = 0;    // capsules, controllers: half the straight part between the caps
  int axis = 1;
};

// Triangles of a built-in mesh ("Cube", "Plane", "Quad"); false for an unknown name.
bool PrimitiveMesh(const std::string& name, std::vector<Vec3>& vertices, std::vector<int32_t>& indices);
// The collider's pose; false when it is not finite.
bool Place(const Collider& c, Placement& out);
// Empty when the collider's values are usable, else what is wrong with them.
std::string Validate(const Collider& c);
Measures Measure(const Collider& c, const Vec3& scale);
// Mesh triangles in the collider's local frame with the object's signed scale applied (the
// winding is flipped back when the scale mirrors). False when the data are malformed.
bool ScaledMesh(const Collider& c, const Vec3& scale, std::vector<Vec3>& vertices, std::vector<int32_t>& indices,
                std::string* error);
// World-space triangles whose normals cross(b - a, c - a) point out of the shape.
void AppendTriangles(const Collider& c, const Placement& p, std::vector<Vec3>& vertices, std::vector<int32_t>& indices);

}  // namespace colliders
}  // namespace gorrim
