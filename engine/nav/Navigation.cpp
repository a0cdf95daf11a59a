#include "engine/nav/Navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/detail/CrowdAgentEdits.h"
#include "engine/nav/detail/DetourMesh.h"
#include "engine/physics/StaticGeometry.h"

namespace gorrim {

namespace {

constexpr int kInitialCapacity = 64;
constexpr int kMaxCapacity = 1 << 16;
// An outside move of the Transform shorter than this slides the agent over the mesh; a longer
// one is a teleport and re-places it.
constexpr float kSlideLimit = 2.0f;
// A destination that drifts less than this from where its path was searched for, within the
// polygon the path ends on, moves the path's end instead of searching again.
constexpr float kEndDrift = 1.0f;

// Destinations are looked for more widely than path ends: a chased player may stand on a
// table or a step next to the walkable floor.
Vec3 DestinationExtents(const detail::DetourMesh& dm, const NavMeshAgent& a) {
  return Vec3(3.0f, std::max(dm.settings.agentHeight, a.height), 3.0f);
}

Vec3 V(const float* p) { return Vec3(p[0], p[1], p[2]); }

Vec3 PlacementExtents(const NavMeshAgent& a) {
  float side = std::max(2.0f * a.radius, 1.0f);
  return Vec3(side, std::max(a.height, 1.0f), side);
}

using detail::PathAhead;

}  // namespace

// The Detour crowd and the bookkeeping that maps its slots to agents.
struct Navigation::Crowd {
  dtCrowd* crowd = nullptr;
  int capacity = 0;
  float maxRadius = 0;
  int active = 0;
  std::vector<NavMeshAgent*> bySlot;
  std::vector<dtCrowdAgentParams> applied;
  std::vector<PathAhead> ahead;  // per slot
  std::vector<dtPolyRef> scratch = std::vector<dtPolyRef>(detail::kMaxPathPolys);

  ~Crowd() { dtFreeCrowd(crowd); }
};

// ---- settings --------------------------------------------------------------------------

Navigation::Navigation(World& world) : world_(world), geometry_(&CollectStaticGeometry) {
  // Colliders exist once the scene's objects are enabled, which happens after OnSceneBuilt;
  // the after-load callback runs then, and before any first update.
  world_.AddSceneLoadedCallback([this](const std::string&) {
    if (sceneBuildPending_) BuildSceneMesh();
  });
}

Navigation::~Navigation() {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->slot_ = -1;
    a->nav_ = nullptr;
  }
}

bool Navigation::ApplySettings(const nlohmann::json& block, SettingsScope scope, std::string& error) {
  NavigationSettings parsed;
  if (!NavigationSettings::FromJson(block, project_, parsed, error)) return false;
  if (scope == SettingsScope::Project) {
    project_ = parsed;
    active_ = parsed;
  } else {
    sceneBlock_ = parsed;
  }
  return true;
}

void Navigation::OnFrameBegin() {
  // A scene block belongs to the load that read it; a refused load must not leave it behind.
  sceneBlock_.reset();
}

void Navigation::OnSceneUnloading() {
  sceneBuildPending_ = false;
  if (meshFromScene_) {
    SetMesh(nullptr);
    meshFromScene_ = false;
  }
}

void Navigation::OnSceneBuilt() {
  active_ = sceneBlock_.value_or(project_);
  sceneBlock_.reset();
  sceneBuildPending_ = active_.build;
}

void Navigation::BuildSceneMesh() {
  sceneBuildPending_ = false;
  BuildFromScene({}, fmt::format("scene '{}'", world_.activeSceneName()));
}

// ---- building --------------------------------------------------------------------------

bool Navigation::BuildFromScene(std::optional<uint32_t> layerMask, std::string_view what) {
  std::string who = what.empty() ? fmt::format("scene '{}'", world_.activeSceneName()) : std::string(what);
  if (!geometry_) {
    world_.log().Error(fmt::format("Navigation mesh for {} couldn't be built: no static geometry source is installed.", who));
    return false;
  }
  std::vector<Vec3> vertices;
  std::vector<int32_t> indices;
  geometry_(world_, layerMask.value_or(active_.walkableLayers), vertices, indices);
  std::string error;
  std::shared_ptr<NavMeshData> mesh = NavMeshBuilder::Build(vertices, indices, active_.mesh, error);
  if (!mesh) {
    world_.log().Error(fmt::format("Navigation mesh for {} couldn't be built: {}.", who, error));
    return false;
  }
  SetMesh(std::move(mesh));
  meshFromScene_ = true;
  return true;
}

bool Navigation::BuildFromGeometry(std::span<const Vec3> vertices, std::span<const int32_t> indices,
                                   const NavMeshBuildSettings& s) {
  std::string error;
  std::shared_ptr<NavMeshData> mesh = NavMeshBuilder::Build(vertices, indices, s, error);
  if (!mesh) {
    world_.log().Error(fmt::format("Navigation mesh couldn't be built: {}.", error));
    return false;
  }
  SetMesh(std::move(mesh));
  meshFromScene_ = false;
  return true;
}

void Navigation::SetMesh(std::shared_ptr<NavMeshData> mesh) {
  for (NavMeshAgent* a : agents_) {
    a->crowdIndex_ = -1;
    a->hasPath_ = false;
  }
  crowd_.reset();
  mesh_ = std::move(mesh);
  meshVersion_++;
  if (!mesh_) return;
  float maxRadius = 0.5f;
  for (NavMeshAgent* a : agents_) maxRadius = std::max(maxRadius, a->radius);
  int capacity = kInitialCapacity;
  while (capacity < static_cast<int>(agents_.size()) && capacity < kMaxCapacity) capacity *= 2;
  RecreateCrowd(capacity, maxRadius, false);
  for (NavMeshAgent* a : agents_) Place(*a, a->simPos_, true);
}

int Navigation::crowdCapacity() const { return crowd_ ? crowd_->capacity : 0; }

// ---- queries ---------------------------------------------------------------------------

std::optional<NavMeshHit> Navigation::SamplePosition(const Vec3& point, float maxDistance, int areaMask) const {
  if (!mesh_) return std::nullopt;
  return mesh_->SamplePosition(point, maxDistance, areaMask);
}

bool Navigation::CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) const {
  if (!mesh_) {
    path.Clear();
    return false;
  }
  return mesh_->CalculatePath(from, to, areaMask, path);
}

namespace navmesh {
std::optional<NavMeshHit> SamplePosition(const Vec3& point, float maxDistance, int areaMask) {
  World* w = World::Current();
  return w ? w->system<Navigation>().SamplePosition(point, maxDistance, areaMask) : std::nullopt;
}
bool CalculatePath(const Vec3& from, const Vec3& to, int areaMask, NavMeshPath& path) {
  World* w = World::Current();
  if (!w) {
    path.Clear();
    return false;
  }
  return w->system<Navigation>().CalculatePath(from, to, areaMask, path);
}
}  // namespace navmesh

// ---- the crowd -------------------------------------------------------------------------

namespace {

// Avoidance priority 0..99 in eight bands, one avoidance setting each.
unsigned char AvoidanceTypeFor(int priority) {
  return static_cast<unsigned char>(std::clamp(priority, 0, 99) * DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS / 100);
}

dtCrowdAgentParams ParamsFor(const NavMeshAgent& a, float maxSpeed) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = maxSpeed;
  // Neighbours within 6 radii (3 m for a person) are enough to steer around at walking speed;
  // the neighbour search grows with the square of this range and dominates a crowd's cost.
  p.collisionQueryRange = p.radius * 6.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  // Separation is left out: it keeps pushing agents that stand beside each other at their
  // destinations, so they never settle. Avoidance of moving agents is enough.
  p.separationWeight = 0;
  // Topology optimisation (a local search for a better start of the corridor) is switched on
  // per frame only while the corridor reaches the real end; see OnAfterUpdate.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE;
  p.obstacleAvoidanceType = AvoidanceTypeFor(a.avoidancePriority);
  p.queryFilterType = 0;
  return p;
}

bool SameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration && a.maxSpeed == b.maxSpeed &&
         a.obstacleAvoidanceType == b.obstacleAvoidanceType && a.updateFlags == b.updateFlags;
}

// Length of the straight path from `from` to `to` through `polys`, the way an agent walks it.
float CorridorLength(const float* from, const float* to, const dtPolyRef* polys, int n, dtNavMeshQuery& q,
                     std::vector<float>& scratch) {
  int corners = 0;
  const int maxCorners = static_cast<int>(scratch.size() / 3);
  if (dtStatusFailed(q.findStraightPath(from, to, polys, n, scratch.data(), nullptr, nullptr, &corners, maxCorners)))
    return dtVdist(from, to);
  float d = 0;
  const float* prev = from;
  for (int i = 0; i < corners; ++i) {
    d += dtVdist(prev, &scratch[static_cast<size_t>(i) * 3]);
    prev = &scratch[static_cast<size_t>(i) * 3];
  }
  return d;
}

// Distance to the end of the path when it is among the crowd's look-ahead corners.
std::optional<float> NearEndDistance(const dtCrowdAgent& ag) {
  if (ag.ncorners == 0) return dtVdist(ag.npos, ag.corridor.getTarget());
  if (!(ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END)) return std::nullopt;
  float d = 0;
  const float* prev = ag.npos;
  for (int i = 0; i < ag.ncorners; ++i) {
    d += dtVdist(prev, &ag.cornerVerts[i * 3]);
    prev = &ag.cornerVerts[i * 3];
  }
  return d;
}

}  // namespace

void Navigation::RecreateCrowd(int capacity, float maxRadius, bool keepPaths) {
  struct Saved {
    NavMeshAgent* agent;
    float pos[3], vel[3], target[3], targetPos[3];
    dtPolyRef targetRef;
    unsigned char targetState;
    std::vector<dtPolyRef> path;
  };
  std::vector<Saved> saved;
  if (crowd_ && keepPaths)
    for (int i = 0; i < crowd_->capacity; ++i)
      if (NavMeshAgent* a = crowd_->bySlot[static_cast<size_t>(i)]) {
        const dtCrowdAgent* ag = crowd_->crowd->getAgent(i);
        Saved s{a, {}, {}, {}, {}, ag->targetRef, ag->targetState, {}};
        dtVcopy(s.pos, ag->npos);
        dtVcopy(s.vel, ag->vel);
        dtVcopy(s.target, ag->corridor.getTarget());
        dtVcopy(s.targetPos, ag->targetPos);
        s.path.assign(ag->corridor.getPath(), ag->corridor.getPath() + ag->corridor.getPathCount());
        const PathAhead& rest = crowd_->ahead[static_cast<size_t>(i)];
        if (rest.left() > 0 && ag->corridor.getLastPoly() == rest.handed)
          s.path.insert(s.path.end(), rest.polys.begin() + static_cast<std::ptrdiff_t>(rest.next), rest.polys.end());
        saved.push_back(std::move(s));
        a->crowdIndex_ = -1;
      }
  auto c = std::make_unique<Crowd>();
  c->crowd = dtAllocCrowd();
  if (!c->crowd || !c->crowd->init(capacity, maxRadius, mesh_->detour().mesh)) {
    world_.log().Error(fmt::format("Navigation: couldn't make room for {} agents.", capacity));
    crowd_.reset();
    return;
  }
  c->capacity = capacity;
  c->maxRadius = maxRadius;
  c->bySlot.assign(static_cast<size_t>(capacity), nullptr);
  c->applied.resize(static_cast<size_t>(capacity));
  c->ahead.resize(static_cast<size_t>(capacity));
  // Detour's avoidance assumes every neighbour does half of the dodging. Priority is given by
  // how much an agent holds to its own course: important agents (low numbers) weigh their
  // desired velocity heavily and barely swerve; unimportant ones weigh collision time more and
  // give way. A coarse adaptive sampling keeps the cost to about a third of Detour's finest
  // setting while agents still pass cleanly in corridors a few agents wide.
  for (int band = 0; band < DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS; ++band) {
    float t = static_cast<float>(band) / static_cast<float>(DT_CROWD_MAX_OBSTAVOIDANCE_PARAMS - 1);
    dtObstacleAvoidanceParams oa{};
    oa.velBias = 0.4f;
    oa.weightDesVel = 3.0f - 2.0f * t;
    oa.weightCurVel = 0.75f;
    oa.weightSide = 0.75f;
    oa.weightToi = 1.5f + 1.5f * t;
    oa.horizTime = 2.5f;
    oa.gridSize = 33;
    oa.adaptiveDivs = 5;
    oa.adaptiveRings = 2;
    oa.adaptiveDepth = 1;
    c->crowd->setObstacleAvoidanceParams(band, &oa);
  }
  crowd_ = std::move(c);

  detail::DetourMesh& dm = mesh_->detour();
  for (Saved& s : saved) {
    dtCrowdAgentParams p = ParamsFor(*s.agent, std::max(s.agent->speed, 0.0f));
    int idx = crowd_->crowd->addAgent(s.pos, &p);
    if (idx < 0) continue;
    crowd_->bySlot[static_cast<size_t>(idx)] = s.agent;
    crowd_->applied[static_cast<size_t>(idx)] = p;
    crowd_->active++;
    s.agent->crowdIndex_ = idx;
    detail::SetAgentVelocity(*crowd_->crowd, idx, s.vel);
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(idx);
    if (s.targetState == DT_CROWDAGENT_TARGET_VALID && !s.path.empty() && s.path.front() == ag->corridor.getFirstPoly()) {
      dtQueryFilter filter = detail::FilterFor(s.agent->areaMask);
      detail::ApplyPath(*crowd_->crowd, idx, crowd_->ahead[static_cast<size_t>(idx)], s.path.data(),
                        static_cast<int>(s.path.size()), s.targetPos, s.targetRef, *dm.query, filter);
    } else if (s.agent->wantsDestination_) {
      RequestPath(*s.agent, s.agent->requested_);
    }
  }
}

// ---- agents ----------------------------------------------------------------------------

void Navigation::Register(NavMeshAgent& a) {
  a.slot_ = static_cast<int>(agents_.size());
  agents_.push_back(&a);
  a.written_ = a.transform().position();
  a.simPos_ = a.written_ - Vec3(0, a.baseOffset, 0);
  a.offMeshReported_ = false;
  if (mesh_) Place(a, a.simPos_, false);
}

void Navigation::Unregister(NavMeshAgent& a) {
  Unplace(a);
  if (a.slot_ >= 0 && a.slot_ < static_cast<int>(agents_.size()) && agents_[static_cast<size_t>(a.slot_)] == &a) {
    agents_[static_cast<size_t>(a.slot_)] = agents_.back();
    agents_[static_cast<size_t>(a.slot_)]->slot_ = a.slot_;
    agents_.pop_back();
  }
  a.slot_ = -1;
}

void Navigation::Unplace(NavMeshAgent& a) {
  if (a.crowdIndex_ < 0 || !crowd_) {
    a.crowdIndex_ = -1;
    return;
  }
  crowd_->crowd->removeAgent(a.crowdIndex_);
  crowd_->bySlot[static_cast<size_t>(a.crowdIndex_)] = nullptr;
  crowd_->ahead[static_cast<size_t>(a.crowdIndex_)] = {};
  crowd_->active--;
  a.crowdIndex_ = -1;
}

void Navigation::ReportOffMesh(NavMeshAgent& a, const Vec3& at) {
  if (a.offMeshReported_) return;
  a.offMeshReported_ = true;
  world_.log().Warning(fmt::format(
      "NavMeshAgent on '{}' is not on the navigation mesh at {}: no mesh within {:.1f} m sideways and {:.1f} m vertically. "
      "It stays where it is; move it onto walkable ground or Warp it.",
      a.gameObject().Path(), ToString(at), PlacementExtents(a).x, PlacementExtents(a).y));
}

bool Navigation::Place(NavMeshAgent& a, const Vec3& near, bool report) {
  if (!mesh_ || !crowd_) return false;
  detail::DetourMesh& dm = mesh_->detour();
  dtQueryFilter filter = detail::FilterFor(a.areaMask);
  Vec3 onMesh;
  if (!math::IsFinite(near) || !detail::NearestPoly(dm, near, PlacementExtents(a), filter, onMesh)) {
    if (report) ReportOffMesh(a, near + Vec3(0, a.baseOffset, 0));
    return false;
  }
  if (crowd_->active >= crowd_->capacity || a.radius > crowd_->maxRadius) {
    int capacity = crowd_->capacity;
    while (capacity <= crowd_->active && capacity < kMaxCapacity) capacity *= 2;
    if (crowd_->active >= capacity) {
      if (report)
        world_.log().Error(fmt::format("NavMeshAgent on '{}' can't join the crowd: {} agents is the limit.",
                                       a.gameObject().Path(), kMaxCapacity));
      return false;
    }
    RecreateCrowd(capacity, std::max(crowd_->maxRadius, a.radius), true);
    if (!crowd_) return false;
  }
  dtCrowdAgentParams p = ParamsFor(a, std::max(a.speed, 0.0f));
  int idx = crowd_->crowd->addAgent(&onMesh.x, &p);
  if (idx < 0) return false;
  crowd_->bySlot[static_cast<size_t>(idx)] = &a;
  crowd_->applied[static_cast<size_t>(idx)] = p;
  crowd_->active++;
  a.crowdIndex_ = idx;
  a.offMeshReported_ = false;
  Placed(a, onMesh);
  return true;
}

void Navigation::Placed(NavMeshAgent& a, const Vec3& onMesh) {
  a.simPos_ = onMesh;
  a.pathVersion_++;
  if (a.updatePosition) {
    a.written_ = onMesh + Vec3(0, a.baseOffset, 0);
    a.transform().SetPosition(a.written_);
  }
  a.hasPath_ = false;
  if (a.wantsDestination_) RequestPath(a, a.requested_);
}

bool Navigation::FollowsWholePath(const NavMeshAgent& a) const {
  if (!a.hasPath_ || !a.wantsDestination_ || a.status_ != NavMeshPathStatus::Complete || a.crowdIndex_ < 0 || !crowd_ ||
      a.areaMask != a.pathAreaMask_)
    return false;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.crowdIndex_);
  if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->targetReplan) return false;
  // The path is still whole: its corridor ends where the waiting rest begins, or at the end.
  const PathAhead& rest = crowd_->ahead[static_cast<size_t>(a.crowdIndex_)];
  return ag->corridor.getLastPoly() == (rest.left() > 0 ? rest.handed : ag->targetRef);
}

bool Navigation::KeepsPath(const NavMeshAgent& a, const Vec3& target) const {
  return target == a.requested_ && FollowsWholePath(a);
}

bool Navigation::MovesPathEnd(NavMeshAgent& a, const Vec3& target) {
  if (!math::IsFinite(target) || math::Distance(target, a.searched_) > kEndDrift || !FollowsWholePath(a)) return false;
  detail::DetourMesh& dm = mesh_->detour();
  dtQueryFilter filter = detail::FilterFor(a.areaMask);
  Vec3 end;
  const dtPolyRef endRef = detail::NearestPoly(dm, target, DestinationExtents(dm, a), filter, end);
  if (!endRef || endRef != crowd_->crowd->getAgent(a.crowdIndex_)->targetRef) return false;
  detail::MovePathEnd(*crowd_->crowd, a.crowdIndex_, crowd_->ahead[static_cast<size_t>(a.crowdIndex_)], &end.x, crowd_->scratch);
  a.requested_ = target;
  a.target_ = end;
  a.pathVersion_++;
  return true;
}

bool Navigation::RequestPath(NavMeshAgent& a, const Vec3& target) {
  // Asked again for the destination it already walks to along a complete path: a search from
  // a point on a shortest path finds the rest of that path, so the agent keeps it (a chase
  // re-aims ten times a second at a quarry that often stands still).
  if (KeepsPath(a, target)) return true;
  // A destination that moved a step within the polygon the path ends on: a search would find
  // the same polygons, so only the end moves (a walking quarry no longer costs every chaser a
  // search ten times a second). Each step is measured from where the path was searched for,
  // so a path is never kept for a destination more than a metre from its search.
  if (MovesPathEnd(a, target)) return true;
  a.requested_ = target;
  a.wantsDestination_ = true;
  a.hasPath_ = false;
  a.status_ = NavMeshPathStatus::Invalid;
  a.pathVersion_++;
  if (a.crowdIndex_ < 0 && mesh_) Place(a, a.transform().position() - Vec3(0, a.baseOffset, 0), true);
  if (a.crowdIndex_ < 0) {
    if (!a.offMeshReported_) {
      a.offMeshReported_ = true;
      world_.log().Warning(fmt::format("SetDestination on '{}' refused: the agent is not on a navigation mesh{}.",
                                       a.gameObject().Path(), mesh_ ? "" : " (this world has none)"));
    }
    return false;
  }
  // From here on a failure also ends the old path: an agent whose hasPath reads false must
  // not keep walking somewhere.
  auto refuse = [&] {
    crowd_->crowd->resetMoveTarget(a.crowdIndex_);
    crowd_->ahead[static_cast<size_t>(a.crowdIndex_)] = {};
    return false;
  };
  if (!math::IsFinite(target)) return refuse();
  detail::DetourMesh& dm = mesh_->detour();
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.crowdIndex_);
  dtQueryFilter filter = detail::FilterFor(a.areaMask);
  Vec3 end;
  dtPolyRef endRef = detail::NearestPoly(dm, target, DestinationExtents(dm, a), filter, end);
  dtPolyRef startRef = ag->corridor.getFirstPoly();
  if (!endRef || !startRef) return refuse();
  int n = 0;
  dtStatus st = dm.query->findPath(startRef, endRef, ag->npos, &end.x, &filter, dm.polys.data(), &n, detail::kMaxPathPolys);
  if (dtStatusFailed(st) || n == 0) return refuse();
  bool partial = dm.polys[static_cast<size_t>(n - 1)] != endRef;
  if (partial) {
    float onLast[3];
    dm.query->closestPointOnPoly(dm.polys[static_cast<size_t>(n - 1)], &end.x, onLast, nullptr);
    end = V(onLast);
    endRef = dm.polys[static_cast<size_t>(n - 1)];
  }
  detail::ApplyPath(*crowd_->crowd, a.crowdIndex_, crowd_->ahead[static_cast<size_t>(a.crowdIndex_)], dm.polys.data(), n, &end.x,
                    endRef, *dm.query, filter);
  a.target_ = end;
  a.searched_ = target;
  a.pathAreaMask_ = a.areaMask;
  a.status_ = partial ? NavMeshPathStatus::Partial : NavMeshPathStatus::Complete;
  a.hasPath_ = true;
  return true;
}

bool Navigation::WarpAgent(NavMeshAgent& a, const Vec3& position) {
  if (!mesh_ || !math::IsFinite(position)) return false;
  detail::DetourMesh& dm = mesh_->detour();
  Vec3 feet = position - Vec3(0, a.baseOffset, 0);
  Vec3 onMesh;
  dtQueryFilter filter = detail::FilterFor(a.areaMask);
  dtPolyRef ref = detail::NearestPoly(dm, feet, PlacementExtents(a), filter, onMesh);
  if (!ref) return false;
  if (a.crowdIndex_ < 0) return Place(a, onMesh, true);
  detail::ResetAgentAt(*crowd_->crowd, a.crowdIndex_, ref, &onMesh.x);
  Placed(a, onMesh);
  return true;
}

void Navigation::ResetAgentPath(NavMeshAgent& a) {
  a.wantsDestination_ = false;
  a.hasPath_ = false;
  a.status_ = NavMeshPathStatus::Invalid;
  a.pathVersion_++;
  if (a.crowdIndex_ >= 0 && crowd_) crowd_->crowd->resetMoveTarget(a.crowdIndex_);
}

float Navigation::RemainingDistance(const NavMeshAgent& a) const {
  if (!a.hasPath_ || a.crowdIndex_ < 0 || !crowd_) return 0.0f;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.crowdIndex_);
  detail::DetourMesh& dm = mesh_->detour();
  const PathAhead& rest = crowd_->ahead[static_cast<size_t>(a.crowdIndex_)];
  const bool whole = rest.left() == 0 || ag->corridor.getLastPoly() != rest.handed;
  if (whole) {
    float d = CorridorLength(ag->corridor.getPos(), ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                             *dm.query, dm.straight);
    // While the crowd plans anew, the rest is at least the straight line to the end.
    if (ag->corridor.getLastPoly() != ag->targetRef) d += dtVdist(ag->corridor.getTarget(), ag->targetPos);
    return d;
  }
  std::vector<dtPolyRef>& all = crowd_->scratch;
  const size_t have = static_cast<size_t>(ag->corridor.getPathCount());
  const size_t n = std::min(all.size(), have + rest.left());
  std::copy_n(ag->corridor.getPath(), have, all.begin());
  std::copy_n(rest.polys.begin() + static_cast<std::ptrdiff_t>(rest.next), n - have,
              all.begin() + static_cast<std::ptrdiff_t>(have));
  return CorridorLength(ag->corridor.getPos(), ag->targetPos, all.data(), static_cast<int>(n), *dm.query, dm.straight);
}

float Navigation::StraightDistanceToEnd(const NavMeshAgent& a) const {
  if (!a.hasPath_ || a.crowdIndex_ < 0 || !crowd_) return 0.0f;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.crowdIndex_);
  return dtVdist(ag->corridor.getPos(), ag->targetPos);
}

Vec3 Navigation::AgentVelocity(const NavMeshAgent& a, bool desired) const {
  if (a.crowdIndex_ < 0 || !crowd_) return Vec3(0.0f);
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.crowdIndex_);
  return V(desired ? ag->nvel : ag->vel);
}

bool Navigation::AgentPathPending(const NavMeshAgent& a) const {
  if (a.crowdIndex_ < 0 || !crowd_) return false;
  const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.crowdIndex_);
  return !ag->targetReplan &&
         (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
          ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

// ---- the frame -------------------------------------------------------------------------

void Navigation::OnAfterUpdate() {
  if (!mesh_ || !crowd_) return;
  const float dt = world_.deltaTime();
  detail::DetourMesh& dm = mesh_->detour();

  // Agents that could not be placed try again: whoever made them may have moved them since.
  for (size_t i = 0; i < agents_.size(); ++i) {
    NavMeshAgent& a = *agents_[i];
    if (a.crowdIndex_ < 0) Place(a, a.transform().position() - Vec3(0, a.baseOffset, 0), true);
  }
  if (!crowd_) return;

  for (NavMeshAgent* ap : agents_) {
    NavMeshAgent& a = *ap;
    if (a.crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.crowdIndex_);
    // Someone else moved the object: follow it.
    if (a.updatePosition) {
      Vec3 now = a.transform().position();
      if (!math::NearlyEqual(now, a.written_)) {
        Vec3 feet = now - Vec3(0, a.baseOffset, 0);
        Vec3 d = feet - a.simPos_;
        if (d.x * d.x + d.z * d.z > kSlideLimit * kSlideLimit) {
          if (!WarpAgent(a, now)) {
            // Teleported off the mesh: it leaves the crowd and stays where it was put.
            Unplace(a);
            ReportOffMesh(a, now);
            a.written_ = now;
            continue;
          }
          ag = crowd_->crowd->getAgent(a.crowdIndex_);
        } else {
          dtQueryFilter filter = detail::FilterFor(a.areaMask);
          detail::SlideAgent(*crowd_->crowd, a.crowdIndex_, &feet.x, *dm.query, filter);
        }
        a.written_ = now;
      }
    }
    detail::RefillCorridor(*crowd_->crowd, a.crowdIndex_, crowd_->ahead[static_cast<size_t>(a.crowdIndex_)], crowd_->scratch,
                           *dm.query);
    float maxSpeed = a.isStopped ? 0.0f : std::max(a.speed, 0.0f);
    bool finalApproach = false;
    if (a.hasPath_ && ag->corridor.getLastPoly() == ag->targetRef) {
      if (std::optional<float> left = NearEndDistance(*ag)) {
        // Avoidance keeps an agent its radius away from the mesh's edges as well as from other
        // agents, so a destination by a wall would stay out of reach; walk the last stretch straight.
        finalApproach = *left < 2.0f * a.radius;
        float beyond = *left - std::max(a.stoppingDistance, 0.0f);
        if (beyond <= 0.01f) {
          maxSpeed = 0;
          if (a.autoBraking) {
            const float rest[3] = {0, 0, 0};
            detail::SetAgentVelocity(*crowd_->crowd, a.crowdIndex_, rest);
          }
        } else if (a.autoBraking) {
          maxSpeed = std::min(maxSpeed, std::sqrt(2.0f * std::max(a.acceleration, 0.01f) * beyond));
        }
      }
    }
    dtCrowdAgentParams p = ParamsFor(a, maxSpeed);
    // Paths already keep clear of walls, so velocity sampling is only worth its cost with
    // other agents near (as of the last update; a newcomer is seen one frame late).
    if (finalApproach || ag->nneis == 0) p.updateFlags &= static_cast<unsigned char>(~DT_CROWD_OBSTACLE_AVOIDANCE);
    // Searching toward the end of a window would trade the planned way for one that merely
    // reaches the window's edge sooner, so only corridors that hold the whole rest are re-shaped.
    if (crowd_->ahead[static_cast<size_t>(a.crowdIndex_)].left() == 0) p.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
    dtCrowdAgentParams& applied = crowd_->applied[static_cast<size_t>(a.crowdIndex_)];
    if (!SameParams(p, applied)) {
      if (p.radius > crowd_->maxRadius) {
        RecreateCrowd(crowd_->capacity, p.radius, true);
        if (!crowd_) return;
      } else {
        crowd_->crowd->updateAgentParameters(a.crowdIndex_, &p);
        applied = p;
      }
    }
  }

  if (dt > 0) crowd_->crowd->update(dt, nullptr);

  for (NavMeshAgent* ap : agents_) {
    NavMeshAgent& a = *ap;
    if (a.crowdIndex_ < 0) continue;
    const dtCrowdAgent* ag = crowd_->crowd->getAgent(a.crowdIndex_);
    a.simPos_ = V(ag->npos);
    Transform& t = a.transform();
    if (a.updatePosition) {
      a.written_ = a.simPos_ + Vec3(0, a.baseOffset, 0);
      t.SetPosition(a.written_);
    }
    if (a.updateRotation && dt > 0) {
      Vec3 flat(ag->vel[0], 0, ag->vel[2]);
      if (glm::dot(flat, flat) > 1e-4f)
        t.SetRotation(math::RotateTowards(t.rotation(), math::LookRotation(flat), std::max(a.angularSpeed, 0.0f) * dt));
    }
  }
}

}  // namespace gorrim
