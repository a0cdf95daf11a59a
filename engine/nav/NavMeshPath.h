#pragma once
// Result records of navigation queries.
#include <vector>

#include "engine/math/Math.h"

namespace gorrim {

enum class NavMeshPathStatus {
  Complete,  // the path ends at the target
  Partial,   // the target cannot be reached; the path ends at the reachable point closest to it
  Invalid,   // no path: the start (or the target) is not on the mesh, or there is no mesh
};

// A path as the agent would walk it: the start, each turning point, then the end.
struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::Invalid;
  std::vector<Vec3> corners;  // empty when Invalid

  // Sum of the straight segments between the corners.
  float Length() const {
    float d = 0;
    for (size_t i = 1; i < corners.size(); ++i) d += math::Distance(corners[i - 1], corners[i]);
    return d;
  }
  void Clear() {
    status = NavMeshPathStatus::Invalid;
    corners.clear();
  }
};

// A point found on the mesh.
struct NavMeshHit {
  Vec3 position{0.0f};
  float distance = 0;  // straight-line distance from the query point
};

// Area masks: bit i stands for area i. Every walkable surface built from geometry is area 0.
namespace navmesh {
constexpr int kAllAreas = -1;
constexpr int kWalkableArea = 0;
}  // namespace navmesh

}  // namespace gorrim
