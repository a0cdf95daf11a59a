// Query costs of the physics world against the same Bullet calls made directly.
//
// Two scenes: 2,000 static boxes scattered over 100 x 100 m, and a house of 6 x 6 rooms
// built as one static triangle mesh with a few dynamic doors. Every case cycles through the
// same precomputed rays or spheres, so ours and the direct calls do identical work in Bullet.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/Rigidbody.h"

namespace gorrim {
namespace {

// dir has unit length, so the ray ends at origin + dir * length.
struct Ray {
  Vec3 origin, dir;
  float length;
};

// The query loops wrap their index with & 4095, so each list they use must hold 4096 entries.
// shortRays is filled only by House and stays empty in Boxes.
struct Scene {
  std::unique_ptr<World> world;
  std::vector<Ray> rays;
  std::vector<Ray> shortRays;  // sight rays within a guard's reach (at most 8 m)
  std::vector<Vec3> spheres;
  float sphereRadius = 2;
  Physics& physics() { return world->system<Physics>(); }
};

// Appends the triangles of one box, centred on c, to v and idx. The box is a real BoxCollider in a
// throwaway world, so the mesh comes from the engine's own collider geometry; only the triangles
// outlive the call.
void AppendBox(std::vector<Vec3>& v, std::vector<int32_t>& idx, const Vec3& c, const Vec3& size) {
  World scratch;
  GameObject& go = scratch.CreateObject("b");
  go.transform().SetPosition(c);
  auto* b = go.AddComponent<BoxCollider>();
  b->SetSize(size);
  colliders::Placement p;
  colliders::Place(*b, p);
  colliders::AppendTriangles(*b, p, v, idx);
}

// Built on the first call and then shared by every benchmark of this scene. Callers pass it as an
// argument, so the building is over before their timed loop starts.
Scene& Boxes() {
  static Scene s = [] {
    RegisterPhysicsTypes();
    Scene sc;
    sc.world = std::make_unique<World>();
    // A fixed seed makes the scene repeatable with the same compiler and library. All draws come
    // from one generator, so adding or removing one changes everything generated after it.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> xz(-50, 50), sz(0.5f, 3.0f);
    for (int i = 0; i < 2000; ++i) {
      GameObject& go = sc.world->CreateObject("box");
      go.transform().SetPosition({xz(rng), sz(rng), xz(rng)});
      // The factor stretches -50..50 to -180..180 degrees, so boxes face every way and their
      // bounds are seldom tight.
      go.transform().SetEulerAngles({0, xz(rng) * 3.6f, 0});
      go.AddComponent<BoxCollider>()->SetSize({sz(rng), sz(rng) * 2, sz(rng)});
    }
    std::uniform_real_distribution<float> dir(-1, 1);
    for (int i = 0; i < 4096; ++i) {
      // Height is scaled down to keep the rays mostly level, so that they run across the field
      // instead of straight up or into the ground.
      Vec3 d(dir(rng), dir(rng) * 0.2f, dir(rng));
      sc.rays.push_back({{xz(rng), 1.5f, xz(rng)}, math::Normalized(d), 50.0f});
      sc.spheres.push_back({xz(rng), 1.0f, xz(rng)});
    }
    // Stepped once here so that first-frame work is not charged to the first query measured.
    sc.world->Step();
    return sc;
  }();
  return s;
}

constexpr int kRooms = 6;
constexpr float kRoom = 5.0f, kWall = 0.2f, kHeight = 3.0f;

Scene& House() {
  static Scene s = [] {
    RegisterPhysicsTypes();
    Scene sc;
    sc.world = std::make_unique<World>();
    std::vector<Vec3> v;
    std::vector<int32_t> idx;
    const float extent = kRooms * kRoom;
    // The slabs are 0.2 m thick: the floor's top lies at y = 0 and the ceiling's underside at y =
    // 3, which is where the walls begin and end.
    AppendBox(v, idx, {extent / 2, -0.1f, extent / 2}, {extent, 0.2f, extent});
    AppendBox(v, idx, {extent / 2, kHeight + 0.1f, extent / 2}, {extent, 0.2f, extent});
    // Walls between rooms along both axes, each with a 1 m doorway in the middle of a room.
    for (int line = 0; line <= kRooms; ++line)
      for (int room = 0; room < kRooms; ++room) {
        const float a = line * kRoom, b0 = room * kRoom, mid = b0 + kRoom / 2;
        const bool door = line > 0 && line < kRooms;
        const float seg = door ? (kRoom - 1.0f) / 2 : kRoom;
        for (int part = 0; part < (door ? 2 : 1); ++part) {
          const float centre = door ? (part == 0 ? b0 + seg / 2 : mid + 0.5f + seg / 2) : mid;
          // The same piece is placed twice with x and z swapped, once in the wall at x = a and
          // once in the wall at z = a.
          AppendBox(v, idx, {a, kHeight / 2, centre}, {kWall, kHeight, seg});
          AppendBox(v, idx, {centre, kHeight / 2, a}, {seg, kHeight, kWall});
        }
      }
    GameObject& house = sc.world->CreateObject("house");
    house.AddComponent<MeshCollider>()->SetMesh(v, idx);
    // A few doors, hanging in doorways as dynamic bodies.
    for (int i = 1; i < 5; ++i) {
      GameObject& d = sc.world->CreateObject("door");
      // z = 7.5 is the middle of room 1, where the inner walls at x = 5, 10, 15 and 20 have their
      // gap. A door 0.9 m wide leaves 0.05 m on either side, and with a height of 2 m its lower
      // edge is at y = 0.
      d.transform().SetPosition({i * kRoom, 1.0f, kRoom * 1.5f});
      d.AddComponent<BoxCollider>()->SetSize({0.05f, 2.0f, 0.9f});
      d.AddComponent<Rigidbody>()->mass = 20;
    }
    // Sight rays between random points at eye height, as a guard looking for the player.
    std::mt19937 rng(11);
    // The margin keeps the points clear of the outer walls, which reach 0.1 m inwards.
    std::uniform_real_distribution<float> xz(0.3f, extent - 0.3f);
    for (int i = 0; i < 4096; ++i) {
      const Vec3 a(xz(rng), 1.6f, xz(rng)), b(xz(rng), 1.2f, xz(rng));
      sc.rays.push_back({a, math::Normalized(b - a), glm::distance(a, b)});
      // The end point is pulled in to 8 m at most: a target 20 m away gives an 8 m ray, one 5 m
      // away gives the same ray as in rays.
      const Vec3 near = a + math::ClampMagnitude(b - a, 8.0f);
      sc.shortRays.push_back({a, math::Normalized(near - a), glm::distance(a, near)});
      sc.spheres.push_back({xz(rng), 1.0f, xz(rng)});
    }
    sc.world->Step();
    return sc;
  }();
  return s;
}

// The nearest hit, or with `any` the first hit met (is the line blocked?), over the same rays.
void OurRaycast(benchmark::State& state, Scene& s, bool shortRays = false, bool any = false) {
  Physics& p = s.physics();
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    // The mask returns to entry 0 after 4096 rays. It works only for a power of two and must
    // change together with the number of rays generated.
    const Ray& r = (shortRays ? s.shortRays : s.rays)[i++ & 4095];
    auto h = any ? p.RaycastAny(r.origin, r.dir, r.length, {kAllLayers}) : p.Raycast(r.origin, r.dir, r.length, {kAllLayers});
    hits += h.has_value();
    benchmark::DoNotOptimize(h);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// The counterpart of OurRaycast for the nearest hit. Converting the vectors and computing the end
// point are inside the timing, because Bullet takes a ray as two points.
void DirectRayTest(benchmark::State& state, Scene& s, bool shortRays = false) {
  btCollisionWorld& w = *s.physics().impl().dynamics;
  size_t i = 0, hits = 0;
  for (auto _ : state) {
    const Ray& r = (shortRays ? s.shortRays : s.rays)[i++ & 4095];
    const btVector3 from = ToBt(r.origin), to = ToBt(r.origin + r.dir * r.length);
    // A new callback for each ray: it remembers the closest hit so far, and a reused one would
    // ignore hits farther away than that of an earlier ray.
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    w.rayTest(from, to, cb);
    hits += cb.hasHit();
    benchmark::DoNotOptimize(cb.m_hitPointWorld);
  }
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}

// The same vector receives the hits of every ray, so its capacity can carry over between
// iterations.
void OurRaycastAll(benchmark::State& state, Scene& s) {
  Physics& p = s.physics();
  std::vector<RaycastHit> out;
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = s.rays[i++ & 4095];
    p.RaycastAllInto(out, r.origin, r.dir, r.length, {kAllLayers});
    benchmark::DoNotOptimize(out.data());
  }
}

void DirectRayTestAll(benchmark::State& state, Scene& s) {
  btCollisionWorld& w = *s.physics().impl().dynamics;
  size_t i = 0;
  for (auto _ : state) {
    const Ray& r = s.rays[i++ & 4095];
    const btVector3 from = ToBt(r.origin), to = ToBt(r.origin + r.dir * r.length);
    // The callback's arrays start empty for each ray, so growing them is part of the time measured
    // here.
    btCollisionWorld::AllHitsRayResultCallback cb(from, to);
    w.rayTest(from, to, cb);
    benchmark::DoNotOptimize(cb.m_hitFractions.size());
  }
}

void OurOverlapSphere(benchmark::State& state, Scene& s) {
  Physics& p = s.physics();
  std::vector<Collider*> out;
  size_t i = 0, found = 0;
  for (auto _ : state) {
    p.OverlapSphereInto(out, s.spheres[i++ & 4095], s.sphereRadius);
    found += out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // The average number of colliders per query, which shows how much work lies behind the time.
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}

// One physics step of a world of nothing but static boxes (walls of a level), with one
// dynamic body resting on the floor so the step has something to simulate.
void StaticWorldStep(benchmark::State& state) {
  RegisterPhysicsTypes();
  const int n = static_cast<int>(state.range(0));
  // The world is local because its size depends on the argument; the shared scenes have a fixed
  // one.
  World w;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> xz(-200, 200), sz(0.5f, 3.0f);
  for (int i = 0; i < n; ++i) {
    GameObject& go = w.CreateObject("wall");
    go.transform().SetPosition({xz(rng), sz(rng), xz(rng)});
    go.transform().SetEulerAngles({0, xz(rng), 0});
    go.AddComponent<BoxCollider>()->SetSize({sz(rng), sz(rng) * 2, sz(rng)});
  }
  GameObject& crate = w.CreateObject("crate");
  crate.transform().SetPosition({0, 10, 0});
  crate.AddComponent<BoxCollider>();
  crate.AddComponent<Rigidbody>();
  Physics& p = w.system<Physics>();
  // Three untimed steps take the cost of newly added bodies out of the measurement. OnFixedStep is
  // called directly, so the rest of World::Step is not timed.
  for (int i = 0; i < 3; ++i) p.OnFixedStep(0.02f);
  for (auto _ : state) p.OnFixedStep(0.02f);
  state.counters["colliders"] = n;
}

// These wrappers only pick a scene and the flags. In OurRaycast the first flag selects the short
// rays and the second accepts any hit instead of the nearest.
void BM_Boxes_Raycast(benchmark::State& st) { OurRaycast(st, Boxes()); }
void BM_Boxes_DirectRayTest(benchmark::State& st) { DirectRayTest(st, Boxes()); }
void BM_Boxes_RaycastAny(benchmark::State& st) { OurRaycast(st, Boxes(), false, true); }
void BM_Boxes_RaycastAll(benchmark::State& st) { OurRaycastAll(st, Boxes()); }
void BM_Boxes_DirectRayTestAll(benchmark::State& st) { DirectRayTestAll(st, Boxes()); }
void BM_Boxes_OverlapSphere(benchmark::State& st) { OurOverlapSphere(st, Boxes()); }
void BM_House_Raycast(benchmark::State& st) { OurRaycast(st, House()); }
void BM_House_DirectRayTest(benchmark::State& st) { DirectRayTest(st, House()); }
void BM_House_ShortRaycast(benchmark::State& st) { OurRaycast(st, House(), true); }
void BM_House_RaycastAny(benchmark::State& st) { OurRaycast(st, House(), false, true); }
void BM_House_ShortRaycastAny(benchmark::State& st) { OurRaycast(st, House(), true, true); }
void BM_House_ShortDirectRayTest(benchmark::State& st) { DirectRayTest(st, House(), true); }
void BM_House_RaycastAll(benchmark::State& st) { OurRaycastAll(st, House()); }
void BM_House_DirectRayTestAll(benchmark::State& st) { DirectRayTestAll(st, House()); }
void BM_House_OverlapSphere(benchmark::State& st) { OurOverlapSphere(st, House()); }

// Ten times the static boxes with the same single dynamic body: the difference between the two
// sizes is what static colliders add to a step.
BENCHMARK(StaticWorldStep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Boxes_Raycast);
BENCHMARK(BM_Boxes_DirectRayTest);
BENCHMARK(BM_Boxes_RaycastAny);
BENCHMARK(BM_Boxes_RaycastAll);
BENCHMARK(BM_Boxes_DirectRayTestAll);
BENCHMARK(BM_Boxes_OverlapSphere);
BENCHMARK(BM_House_Raycast);
BENCHMARK(BM_House_DirectRayTest);
BENCHMARK(BM_House_ShortRaycast);
BENCHMARK(BM_House_RaycastAny);
BENCHMARK(BM_House_ShortRaycastAny);
BENCHMARK(BM_House_ShortDirectRayTest);
BENCHMARK(BM_House_RaycastAll);
BENCHMARK(BM_House_DirectRayTestAll);
BENCHMARK(BM_House_OverlapSphere);

}  // namespace
}  // namespace gorrim

BENCHMARK_MAIN();
