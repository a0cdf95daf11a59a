#pragma once
// Static collision geometry of a world as one triangle soup, for building navigation meshes.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace gorrim {

class World;

// Appends, in world space, the triangles of every enabled, non-trigger collider without a
// non-kinematic rigid body, on an active object whose layer is in `layerMask`. Boxes, spheres
// and capsules are tessellated; mesh colliders contribute their triangles. Winding is
// counter-clockwise seen from outside (upward-facing floors wind counter-clockwise from above):
// for each triangle (a, b, c), cross(b - a, c - a) points out of the solid. Colliders with bad
// values (which the physics world refuses) are left out.
void CollectStaticGeometry(World& world, uint32_t layerMask, std::vector<Vec3>& vertices, std::vector<int32_t>& indices);

}  // namespace gorrim
