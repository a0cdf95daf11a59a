#pragma once
// Builds a demonstration level on its first frame: one randomly chosen piece at each spawn
// location (optionally turned by a random quarter turn), rebuilds the navigation mesh, then
// spawns the agent and points the follow camera on the "MainCamera" object at it. The mesh
// is rebuilt before the agent exists, so the agent's set-up finds a mesh under the pieces.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace gorrim {

class NavMeshSurface;

class node_DemoSpawner : public Component {
 public:
  std::vector<Ref<GameObject>> pieces;  // templates
  std::vector<Ref<GameObject>> spawnLocations;
  bool randomYRotation = false;
  Ref<GameObject> agent;  // template
  Ref<GameObject> agentSpawnLocation;
  Ref<NavMeshSurface> myNavMeshSurface;

  void OnStart() override;
};

}  // namespace gorrim
