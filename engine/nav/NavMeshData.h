#pragma once
// A built navigation mesh and the queries on it.
//
// Made by NavMeshBuilder; shared (read-only for callers) between the Navigation system and
// whoever built it. Queries reuse internal scratch buffers, so one mesh must be queried from
// one thread at a time (the game's main thread).
#include <memory>
#include <optional>

#include "engine/math/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshPath.h"

namespace gorrim {

namespace detail {
struct DetourMesh;
}

class NavMeshData {
 public:
  explicit NavMeshData(std::unique_ptr<detail::DetourMesh> mesh);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // The nearest point of the mesh within `maxDistance` (a sphere) of `point`, over the areas
  // in `areaMask`; nullopt when no mesh surface is that close.
  std::optional<NavMeshHit> SamplePosition(const Vec3& point, float maxDistance, int areaMask) const;

  // Path from `from` to `to` over the areas in `areaMask`. Both ends are first moved to the
  // mesh (within the agent's height vertically and 1 m sideways). Returns false, with status
  // Invalid and no corners, when `from` or `to` is not near the mesh. A target that cannot
  // be reached gives a Partial path to the reachable point closest to it.
  bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const;

  const NavMeshBuildSettings& settings() const;
  int tileCount() const;
  int polygonCount() const;
  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
  // Search nodes the last CalculatePath touched (a measure of its cost).
  int lastSearchNodeCount() const;

  // For the navigation system's crowd and for measurements; defined in detail/DetourMesh.h.
  detail::DetourMesh& detour() const { return *mesh_; }

 private:
  std::unique_ptr<detail::DetourMesh> mesh_;
};

}  // namespace gorrim
