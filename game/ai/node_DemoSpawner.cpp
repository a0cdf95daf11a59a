/*
 * Lays out the level in one pass: pieces, then the mesh over them, then the agent. An empty
 * location or piece skips only that spot, and without an agent or its location the pass ends after
 * the mesh.
 */
#include "game/ai/node_DemoSpawner.h"

#include "engine/core/World.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/Physics.h"
#include "game/vehicles/followCam.h"

namespace gorrim {

void node_DemoSpawner::OnStart() {
  World& w = world();
  const Vec3 ownEuler = transform().eulerAngles();
  for (const Ref<GameObject>& location : spawnLocations) {
    if (!location || pieces.empty()) continue;
    const Ref<GameObject>& piece = pieces[static_cast<size_t>(w.random().Range(0, static_cast<int>(pieces.size())))];
    if (!piece) continue;
    GameObject& copy = w.Instantiate(*piece, location->transform().position(), location->transform().rotation());
    if (randomYRotation) {
      // The upper bound is exclusive, so the draw is 0 to 3 and the angle 0, 90, 180 or 270
      // degrees.
      float angle = 90.0f * static_cast<float>(w.random().Range(0, 4));
      // This replaces the location's whole rotation, with X and Z taken from the spawner.
      copy.transform().SetEulerAngles(Vec3(ownEuler.x, angle, ownEuler.z));
    }
  }
  if (myNavMeshSurface) {
    // The new pieces' colliders must be in place before the mesh is built from them.
    if (auto* physics = w.findSystem<Physics>()) physics->SyncTransforms();
    myNavMeshSurface->BuildNavMesh();
  }
  if (!agent || !agentSpawnLocation) return;
  GameObject& spawned =
      w.Instantiate(*agent, agentSpawnLocation->transform().position(), agentSpawnLocation->transform().rotation());
  if (GameObject* cam = w.FindWithTag("MainCamera"))
    if (auto* follow = cam->GetComponent<followCam>()) follow->target = &spawned;
}

}  // namespace gorrim
