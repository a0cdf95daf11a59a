#pragma once
// The navigation service of a world: the active navigation mesh, the queries on it and the
// crowd that moves every NavMeshAgent.
//
//   auto& nav = world.system<Navigation>();
//   nav.BuildFromGeometry(vertices, indices, settings);        // or from the scene's colliders
//   if (auto hit = navmesh::SamplePosition(p, 1.0f, navmesh::kAllAreas)) ...
//
// A scene whose "navigation" settings block says "build": true gets a mesh from its static
// colliders on the walkable layers as soon as its objects are live (after they have been
// enabled, before any component's first update). The mesh belongs to the scene: it is dropped
// when the scene unloads. A mesh that cannot be built is reported in the log and the world
// goes on without one.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/math/Math.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavigationSettings.h"

namespace gorrim {

class NavMeshAgent;

class Navigation : public WorldSystem {
 public:
  // Appends the world-space triangles of the static geometry on `layerMask`.
  using GeometrySource = std::function<void(World&, uint32_t layerMask, std::vector<Vec3>&, std::vector<int32_t>&)>;

  explicit Navigation(World& world);
  ~Navigation() override;
  Navigation(const Navigation&) = delete;

  // --- settings ---
  // Handler of the "navigation" block: project blocks set the defaults, a scene block applies
  // to the scene being built. Refuses the whole block on bad input.
  bool ApplySettings(const nlohmann::json& block, SettingsScope scope, std::string& error);
  // Settings of the current scene (the project's when the scene had no block).
  const NavigationSettings& settings() const { return active_; }
  // Where scene builds take their triangles; the physics colliders unless replaced.
  void SetGeometrySource(GeometrySource source) { geometry_ = std::move(source); }

  // --- the mesh ---
  // Builds from the static geometry on `layerMask` (default: the settings' walkable layers)
  // with the current settings and makes it the active mesh. On failure logs why, keeps the
  // current mesh and returns false. `what` names the requester in the log line.
  bool BuildFromScene(std::optional<uint32_t> layerMask = {}, std::string_view what = {});
  // Builds from a triangle soup and makes it the active mesh; on failure logs and keeps the
  // current one.
  bool BuildFromGeometry(std::span<const Vec3> vertices, std::span<const int32_t> indices, const NavMeshBuildSettings& s);
  // Makes `mesh` the active one (null: none). Every agent is placed again on the new mesh at
  // its current position and keeps its destination.
  void SetMesh(std::shared_ptr<NavMeshData> mesh);
  const NavMeshData* mesh() const { return mesh_.get(); }
  // Counts mesh changes; lets callers notice a rebuild.
  uint64_t meshVersion() const { return meshVersion_; }

  // --- queries (no mesh: nothing found, Invalid path) ---
  std::optional<NavMeshHit> SamplePosition(const Vec3& point, float maxDistance, int areaMask) const;
  bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const;

  // --- agents ---
  int agentCount() const { return static_cast<int>(agents_.size()); }
  int crowdCapacity() const;

  // --- world hooks ---
  void OnFrameBegin() override;
  void OnAfterUpdate() override;
  void OnSceneUnloading() override;
  void OnSceneBuilt() override;

 private:
  friend class NavMeshAgent;
  struct Crowd;
  void Register(NavMeshAgent& a);
  void Unregister(NavMeshAgent& a);
  bool Place(NavMeshAgent& a, const Vec3& onMeshOrNear, bool report);
  // The end of a placement or warp: the agent stands at `onMesh`, at rest, and takes up its
  // destination again.
  void Placed(NavMeshAgent& a, const Vec3& onMesh);
  void Unplace(NavMeshAgent& a);
  bool RequestPath(NavMeshAgent& a, const Vec3& target);
  // The agent follows a complete path that its corridor and waiting rest still hold whole.
  bool FollowsWholePath(const NavMeshAgent& a) const;
  // The agent already follows a complete, whole path to `target`.
  bool KeepsPath(const NavMeshAgent& a, const Vec3& target) const;
  // `target` moved a little within the polygon the agent's whole path ends on: the path's
  // end moves to it and the path is kept.
  bool MovesPathEnd(NavMeshAgent& a, const Vec3& target);
  bool WarpAgent(NavMeshAgent& a, const Vec3& position);
  void ResetAgentPath(NavMeshAgent& a);
  float RemainingDistance(const NavMeshAgent& a) const;
  // The straight distance from the agent to the end of its path: at most RemainingDistance.
  float StraightDistanceToEnd(const NavMeshAgent& a) const;
  Vec3 AgentVelocity(const NavMeshAgent& a, bool desired) const;
  bool AgentPathPending(const NavMeshAgent& a) const;
  void ReportOffMesh(NavMeshAgent& a, const Vec3& at);
  void RecreateCrowd(int capacity, float maxRadius, bool keepPaths);
  void BuildSceneMesh();

  World& world_;
  NavigationSettings project_, active_;
  std::optional<NavigationSettings> sceneBlock_;  // block of the scene being built
  bool sceneBuildPending_ = false;
  bool meshFromScene_ = false;
  GeometrySource geometry_;
  std::shared_ptr<NavMeshData> mesh_;
  uint64_t meshVersion_ = 0;
  std::unique_ptr<Crowd> crowd_;
  std::vector<NavMeshAgent*> agents_;  // enabled agents, placed or not
};

// Queries on the current world's navigation mesh (World::Current()).
namespace navmesh {
// Nearest mesh point within `maxDistance` of `point`; nullopt beyond it or without a mesh.
std::optional<NavMeshHit> SamplePosition(const Vec3& point, float maxDistance, int areaMask = kAllAreas);
// See NavMeshData::CalculatePath.
bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path);
}  // namespace navmesh

}  // namespace gorrim
