// Navigation costs: path queries against raw Detour, mesh builds, and crowds of agents.
//
// Run from a Release build:
//   gorrim_nav_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=9
// and compare medians: BM_PathOurs / BM_PathDetour (target <= 1.15), BM_Agents/1000
// seconds per frame (target < 2 ms).
#include <benchmark/benchmark.h>

#include <DetourNavMeshQuery.h>
#include <DetourNode.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavTypes.h"
#include "engine/nav/Navigation.h"
#include "engine/nav/detail/DetourMesh.h"
#include "tests/engine/nav/NavTestGeometry.h"

namespace gorrim {
namespace {

// 100 m x 100 m with a 1 m pillar every 5 m: 361 obstacles, many tiles.
navtest::Soup Field() { return navtest::FieldWithPillars(100, 5); }

const std::shared_ptr<NavMeshData>& FieldMesh() {
  static std::shared_ptr<NavMeshData> mesh = [] {
    navtest::Soup s = Field();
    std::string error;
    auto m = NavMeshBuilder::Build(s.vertices, s.indices, {}, error);
    if (!m) fprintf(stderr, "field build failed: %s\n", error.c_str());
    return m;
  }();
  return mesh;
}

// Deterministic points on the field's mesh (lanes between pillars).
struct Lcg {
  uint32_t s = 12345;
  float Next01() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
  }
  Vec3 Point() {
    // Lanes run at x or z = -50 + 5k + 3 (between pillars at -50 + 5k .. +1).
    float x = -47.0f + 5.0f * static_cast<float>(static_cast<int>(Next01() * 19.0f));
    float z = -48.0f + 96.0f * Next01();
    return Next01() < 0.5f ? Vec3(x, 0, z) : Vec3(z, 0, x);
  }
};

std::vector<std::pair<Vec3, Vec3>> PathPairs() {
  Lcg r;
  std::vector<std::pair<Vec3, Vec3>> out;
  for (int i = 0; i < 256; ++i) out.emplace_back(r.Point(), r.Point());
  return out;
}

void BM_PathOurs(benchmark::State& state) {
  const NavMeshData& mesh = *FieldMesh();
  auto pairs = PathPairs();
  NavMeshPath path;
  size_t i = 0;
  int64_t nodes = 0, ok = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ & 255];
    ok += mesh.CalculatePath(a, b, navmesh::kAllAreas, path);
    nodes += mesh.lastSearchNodeCount();
    benchmark::DoNotOptimize(path.corners.data());
  }
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.counters["found"] = benchmark::Counter(static_cast<double>(ok), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathOurs);

// The same work straight on Detour: both ends to the mesh, the polygon search, the corners.
void BM_PathDetour(benchmark::State& state) {
  detail::DetourMesh& dm = FieldMesh()->detour();
  dtNavMeshQuery& q = *dm.query;
  auto pairs = PathPairs();
  dtQueryFilter filter;
  const float ext[3] = {1.0f, dm.settings.agentHeight, 1.0f};
  std::vector<dtPolyRef> polys(detail::kMaxPathPolys);
  std::vector<float> corners(detail::kMaxPathPolys * 3);
  size_t i = 0;
  int64_t nodes = 0, ok = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[i++ & 255];
    dtPolyRef sref = 0, eref = 0;
    float spos[3], epos[3];
    q.findNearestPoly(&a.x, ext, &filter, &sref, spos);
    q.findNearestPoly(&b.x, ext, &filter, &eref, epos);
    int np = 0, nc = 0;
    q.findPath(sref, eref, spos, epos, &filter, polys.data(), &np, detail::kMaxPathPolys);
    nodes += q.getNodePool()->getNodeCount();
    if (np > 0) q.findStraightPath(spos, epos, polys.data(), np, corners.data(), nullptr, nullptr, &nc, detail::kMaxPathPolys);
    ok += nc > 0;
    benchmark::DoNotOptimize(corners.data());
  }
  state.counters["nodes"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kAvgIterations);
  state.counters["found"] = benchmark::Counter(static_cast<double>(ok), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PathDetour);

void BM_BuildSmallHouse(benchmark::State& state) {
  navtest::Soup s = navtest::SmallHouse();
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(NavMeshBuilder::Build(s.vertices, s.indices, {}, error));
}
BENCHMARK(BM_BuildSmallHouse)->Unit(benchmark::kMillisecond);

void BM_BuildField100m(benchmark::State& state) {
  navtest::Soup s = Field();
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(NavMeshBuilder::Build(s.vertices, s.indices, {}, error));
}
BENCHMARK(BM_BuildField100m)->Unit(benchmark::kMillisecond)->Iterations(3);

// A world with `n` agents walking between random lane points of the field.
struct Crowd {
  explicit Crowd(int n) {
    Log::SetConsoleLevel(LogLevel::Error);
    RegisterNavTypes();
    world.system<Navigation>().SetMesh(FieldMesh());
    for (int i = 0; i < n; ++i) {
      GameObject& go = world.CreateObject("Agent" + std::to_string(i));
      go.transform().SetPosition(rng.Point());
      agents.push_back(go.AddComponent<NavMeshAgent>());
      agents.back()->SetDestination(rng.Point());
    }
  }
  void Retarget() {
    for (NavMeshAgent* a : agents)
      if (a->remainingDistance() < 1.0f) a->SetDestination(rng.Point());
  }
  World world;
  Lcg rng;
  std::vector<NavMeshAgent*> agents;
};

void BM_Agents(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  crowd.world.StepFrames(10);
  for (auto _ : state) {
    crowd.world.StepFrames(60);
    state.PauseTiming();
    crowd.Retarget();
    state.ResumeTiming();
  }
  // Seconds per frame (60 frames per iteration).
  state.counters["frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * 60.0,
                                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Agents)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Every agent gets a new destination in the same frame, then that frame is stepped.
void BM_AllAgentsRepath(benchmark::State& state) {
  Crowd crowd(static_cast<int>(state.range(0)));
  crowd.world.StepFrames(10);
  for (auto _ : state) {
    for (NavMeshAgent* a : crowd.agents) a->SetDestination(crowd.rng.Point());
    crowd.world.Step();
  }
  state.counters["per_agent"] = benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)),
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AllAgentsRepath)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace gorrim

BENCHMARK_MAIN();
