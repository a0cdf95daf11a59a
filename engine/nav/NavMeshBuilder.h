#pragma once
// Builds navigation meshes from triangle soups.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"

namespace gorrim {

class NavMeshBuilder {
 public:
  // Voxelises the triangles (three indices each, counter-clockwise seen from the walkable
  // side), keeps the surfaces the settings' agent can stand on and turns them into a
  // polygon mesh. Returns null with `error` set when the input or settings are invalid
  // (odd index count, index out of range, non-finite vertex, bad setting), when the area is
  // too large for the cell size, or when nothing walkable remains.
  static std::shared_ptr<NavMeshData> Build(std::span<const Vec3> vertices, std::span<const int32_t> indices,
                                            const NavMeshBuildSettings& settings, std::string& error);
};

}  // namespace gorrim
