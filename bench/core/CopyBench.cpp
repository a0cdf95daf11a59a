// Template copying: World::Instantiate of a 50-object hierarchy whose components carry
// fields and references inside the hierarchy, then destroying the copy; against building
// the same hierarchy in code. Also the same copy in a world of 10,000 other objects, and
// freeing a world of 10,000 objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/core/CoreBench.h"
#include "engine/core/World.h"

namespace gorrim {
namespace {

constexpr int kBranches = 7;
constexpr int kLeavesPerBranch = 6;  // 1 + 7 + 7 * 6 = 50 objects
constexpr int kCrowd = 10000;

class Lamp;

class Door final : public Component {
 public:
  void OnUpdate() override { angle += Speed; }
  float Speed = 2;
  std::string Sound = "creak";
  Vec3 Axis{0, 1, 0};
  Ref<GameObject> Frame;  // the parent object (the root's own object at the top)
  Ref<Lamp> Light;        // the lamp beside it
  float angle = 0;
};

class Lamp final : public Component {
 public:
  Color Tint{1, 0.8f, 0.6f, 1};
  float Range = 4;
  bool Lit = true;
  Ref<Door> Main;  // the door of the hierarchy's root
  std::vector<float> Flicker{0.1f, 0.4f, 0.2f};
};

void RegisterTypes() {
  TypeRegistry::Global()
      .Register<Door>("BenchDoor")
      .Field("Speed", &Door::Speed)
      .Field("Sound", &Door::Sound)
      .Field("Axis", &Door::Axis)
      .Field("Frame", &Door::Frame)
      .Field("Light", &Door::Light);
  TypeRegistry::Global()
      .Register<Lamp>("BenchLamp")
      .Field("Tint", &Lamp::Tint)
      .Field("Range", &Lamp::Range)
      .Field("Lit", &Lamp::Lit)
      .Field("Main", &Lamp::Main)
      .Field("Flicker", &Lamp::Flicker);
}

// Builds the hierarchy with `make(name, parent)` creating each object (scene or template).
template <class Make>
GameObject& BuildHouse(Make make) {
  Door* mainDoor = nullptr;
  auto furnish = [&](GameObject& go, GameObject& frame, int i) {
    go.transform().SetLocalPosition(Vec3(static_cast<float>(i), 0, 1));
    auto* door = go.AddComponent<Door>();
    auto* lamp = go.AddComponent<Lamp>();
    if (!mainDoor) mainDoor = door;
    door->Speed = 1.0f + static_cast<float>(i);
    door->Frame = &frame;
    door->Light = lamp;
    lamp->Range = 2.0f + static_cast<float>(i);
    lamp->Main = mainDoor;
  };
  GameObject& root = make("House", nullptr);
  furnish(root, root, 0);
  int i = 1;
  for (int b = 0; b < kBranches; ++b) {
    GameObject& room = make("Room" + std::to_string(b), &root.transform());
    furnish(room, root, i++);
    for (int l = 0; l < kLeavesPerBranch; ++l) {
      GameObject& part = make("Part" + std::to_string(l), &room.transform());
      furnish(part, room, i++);
    }
  }
  return root;
}

struct CopyWorld {
  std::unique_ptr<World> world = std::make_unique<World>();
  GameObject* house = nullptr;  // the template
};

CopyWorld MakeCopyWorld(int crowd) {
  RegisterTypes();
  CopyWorld cw;
  World& w = *cw.world;
  for (int i = 0; i < crowd; ++i) w.CreateObject("Scenery");
  cw.house = &BuildHouse(
      [&](std::string name, Transform* parent) -> GameObject& { return w.CreateTemplateObject(std::move(name), parent); });
  w.Step();
  return cw;
}

void CopyAndDestroy(CopyWorld& cw) {
  GameObject& copy = cw.world->Instantiate(*cw.house);
  cw.world->Destroy(&copy);
  cw.world->Step();
}

void BuildAndDestroy(World& w) {
  GameObject& built =
      BuildHouse([&](std::string name, Transform* parent) -> GameObject& { return w.CreateObject(std::move(name), parent); });
  w.Destroy(&built);
  w.Step();
}

void BM_Instantiate(benchmark::State& state, int crowd) {
  CopyWorld cw = MakeCopyWorld(crowd);
  // The copy must point inside itself, never back at the template.
  GameObject& probe = cw.world->Instantiate(*cw.house);
  auto* door = probe.transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<Door>();
  if (!door || door->Frame.get() != &probe.transform().GetChild(0)->gameObject() ||
      door->Light.get() != probe.transform().GetChild(0)->GetChild(0)->gameObject().GetComponent<Lamp>())
    state.SkipWithError("references were not remapped into the copy");
  cw.world->Destroy(&probe);
  cw.world->Step();
  for (auto _ : state) CopyAndDestroy(cw);
  state.SetItemsProcessed(state.iterations() * 50);
}

void BM_Build(benchmark::State& state) {
  CopyWorld cw = MakeCopyWorld(0);
  for (auto _ : state) BuildAndDestroy(*cw.world);
  state.SetItemsProcessed(state.iterations() * 50);
}

// Freeing a world of 10,000 root objects (what a scene unload also does, root by root).
void BM_Teardown(benchmark::State& state) {
  RegisterTypes();
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<World>();
    for (int i = 0; i < kCrowd; ++i) w->CreateObject("Scenery").AddComponent<Lamp>();
    state.ResumeTiming();
    w.reset();
  }
  state.SetItemsProcessed(state.iterations() * kCrowd);
}

[[gnu::noipa]] void CountedInstantiate(CopyWorld& cw) {
  for (int i = 0; i < kCountedReps; ++i) CopyAndDestroy(cw);
}
[[gnu::noipa]] void CountedInstantiateCrowded(CopyWorld& cw) {
  for (int i = 0; i < kCountedReps; ++i) CopyAndDestroy(cw);
}
[[gnu::noipa]] void CountedBuild(World& w) {
  for (int i = 0; i < kCountedReps; ++i) BuildAndDestroy(w);
}

}  // namespace

void RegisterCopyBenchmarks() {
  benchmark::RegisterBenchmark("Copy/Instantiate50_Destroy", BM_Instantiate, 0)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Copy/Build50_Destroy", BM_Build)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Copy/Instantiate50_Destroy_Crowd10k", BM_Instantiate, kCrowd)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Copy/Teardown_10kRoots", BM_Teardown)->Unit(benchmark::kMillisecond);
}

void CountCopyInstructions() {
  CopyWorld plain = MakeCopyWorld(0);
  CountedInstantiate(plain);
  CopyWorld crowded = MakeCopyWorld(kCrowd);
  CountedInstantiateCrowded(crowded);
  CopyWorld built = MakeCopyWorld(0);
  CountedBuild(*built.world);
}

}  // namespace gorrim
