#pragma once
// The greybox shapes as triangle lists, in the object's local space. Each triangle (a, b, c)
// is wound so that cross(b - a, c - a) points out of the shape:
//   cube      1 x 1 x 1, centred
//   sphere    diameter 1, centred
//   capsule   height 2, diameter 1, along Y, centred
//   cylinder  height 2, diameter 1, along Y, centred, capped
//   plane     10 x 10 in XZ, facing +Y
//   quad      1 x 1 in XY, facing -Z (towards a camera that looks along +Z at it)
// Meshes carry positions only: the renderer shades each face flat from the screen-space
// derivatives of the position, so no normals are needed.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace gorrim {

struct PrimitiveMesh {
  std::vector<Vec3> positions;
  std::vector<uint32_t> indices;  // three per triangle

  // The primitive of that name (the names MeshRenderer::IsPrimitive accepts), or nullopt.
  static std::optional<PrimitiveMesh> Build(std::string_view name);
  // Every primitive name, in a fixed order.
  static const std::vector<std::string_view>& Names();
};

}  // namespace gorrim
