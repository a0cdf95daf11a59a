#pragma once
// Rebuilds the world's navigation mesh on request, for levels whose walkable geometry is
// put together at run time (pieces placed, doors removed).
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace gorrim {

class NavMeshSurface : public Component {
 public:
  // Layers whose static colliders are walked on and around; empty: the scene's
  // "navigation" settings (walkableLayers).
  std::vector<std::string> walkableLayers;

  // Builds a new mesh from the static geometry now and makes it the world's mesh; agents
  // keep their destinations and are placed on the new mesh. On failure (an unknown layer
  // name, nothing walkable) logs why, keeps the old mesh and returns false.
  bool BuildNavMesh();
};

}  // namespace gorrim
