#pragma once
// Detour objects behind NavMeshData. Only the navigation library (and its benchmarks)
// include this header; game code never sees a Detour type.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <vector>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"

namespace gorrim::detail {

// Polygon flag carried by every walkable polygon (bit i = area i).
constexpr unsigned short kWalkableFlag = 1;
// Longest polygon corridor a path query keeps.
constexpr int kMaxPathPolys = 4096;
// Search nodes of the path query (A* open and closed lists).
constexpr int kQueryNodes = 8192;

struct DetourMesh {
  DetourMesh() = default;
  ~DetourMesh();
  DetourMesh(const DetourMesh&) = delete;
  DetourMesh& operator=(const DetourMesh&) = delete;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  NavMeshBuildSettings settings;
  Vec3 boundsMin{0.0f}, boundsMax{0.0f};
  int tiles = 0;
  int polygons = 0;
  int lastNodes = 0;
  // Scratch for path queries, kept to avoid allocating per query.
  std::vector<dtPolyRef> polys = std::vector<dtPolyRef>(kMaxPathPolys);
  std::vector<float> straight = std::vector<float>(kMaxPathPolys * 3);
};

// A filter that lets through the areas of an area mask.
inline dtQueryFilter FilterFor(int areaMask) {
  dtQueryFilter f;
  f.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  f.setExcludeFlags(0);
  return f;
}

// Nearest polygon to `p` within the half extents, with the point on it; 0 when none.
dtPolyRef NearestPoly(const DetourMesh& m, const Vec3& p, const Vec3& halfExtents, const dtQueryFilter& filter, Vec3& onMesh);

}  // namespace gorrim::detail
