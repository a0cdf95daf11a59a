// Per-frame hook dispatch: what the OnUpdate pass of World::Step costs per component,
// against calling the same hook directly, and what idle components cost a step.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/core/CoreBench.h"
#include "engine/core/World.h"

namespace gorrim {
namespace {

constexpr int kComponents = 10000;
// Few enough that every component stays in cache: shows the dispatch itself, not memory.
constexpr int kHotComponents = 1000;

// The least per-frame work that cannot be optimised away.
class Ticker final : public Component {
 public:
  void OnUpdate() override { ++ticks; }
  uint64_t ticks = 0;
};

// A component with state and a creation hook but no per-frame hook: it must not be in
// any pass list.
class Idle final : public Component {
 public:
  void OnCreate() override { created = true; }
  bool created = false;
  float value = 1;
};

void RegisterTypes() {
  TypeRegistry::Global().Register<Ticker>("BenchTicker");
  TypeRegistry::Global().Register<Idle>("BenchIdle").Field("Value", &Idle::value);
}

// A world of `n` objects with one T each, stepped once so every OnStart has run.
template <class T>
std::unique_ptr<World> Populated(int n) {
  RegisterTypes();
  auto w = std::make_unique<World>();
  for (int i = 0; i < n; ++i) w->CreateObject("Object").AddComponent<T>();
  w->Step();
  return w;
}

// The baseline: one virtual call per component, the same objects in the same order.
[[gnu::noinline]] void CallEach(const std::vector<Component*>& list) {
  for (Component* c : list) c->OnUpdate();
}

std::vector<Component*> UpdateList(const World& w) {
  std::vector<Component*> out;
  for (Component* c : w.PassList(Pass::Update))
    if (c) out.push_back(c);
  return out;
}

void StepLoop(benchmark::State& state, World& w) {
  for (auto _ : state) w.Step();
}

void BM_StepEmpty(benchmark::State& state) {
  auto w = Populated<Ticker>(0);
  StepLoop(state, *w);
}

void BM_StepUpdating(benchmark::State& state, int components) {
  auto w = Populated<Ticker>(components);
  StepLoop(state, *w);
  state.SetItemsProcessed(state.iterations() * components);
}

void BM_StepIdle(benchmark::State& state) {
  auto w = Populated<Idle>(kComponents);
  if (!w->PassList(Pass::Update).empty()) state.SkipWithError("idle components joined the update pass");
  StepLoop(state, *w);
}

void BM_DirectVirtual(benchmark::State& state, int components) {
  auto w = Populated<Ticker>(components);
  const std::vector<Component*> list = UpdateList(*w);
  for (auto _ : state) CallEach(list);
  state.SetItemsProcessed(state.iterations() * components);
}

[[gnu::noipa]] void CountedStepEmpty(World& w) {
  for (int i = 0; i < kCountedReps; ++i) w.Step();
}
[[gnu::noipa]] void CountedStepUpdating(World& w) {
  for (int i = 0; i < kCountedReps; ++i) w.Step();
}
[[gnu::noipa]] void CountedStepIdle(World& w) {
  for (int i = 0; i < kCountedReps; ++i) w.Step();
}
[[gnu::noipa]] void CountedDirectVirtual(const std::vector<Component*>& list) {
  for (int i = 0; i < kCountedReps; ++i) CallEach(list);
}

}  // namespace

void RegisterPassBenchmarks() {
  benchmark::RegisterBenchmark("Pass/Step_Empty", BM_StepEmpty);
  benchmark::RegisterBenchmark("Pass/Step_10kUpdating", BM_StepUpdating, kComponents)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Pass/Step_10kIdle", BM_StepIdle);
  benchmark::RegisterBenchmark("Pass/DirectVirtual_10k", BM_DirectVirtual, kComponents)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Pass/Step_1kUpdating", BM_StepUpdating, kHotComponents)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Pass/DirectVirtual_1k", BM_DirectVirtual, kHotComponents)->Unit(benchmark::kMicrosecond);
}

void CountPassInstructions() {
  CountedStepEmpty(*Populated<Ticker>(0));
  CountedStepUpdating(*Populated<Ticker>(kComponents));
  CountedStepIdle(*Populated<Idle>(kComponents));
  auto w = Populated<Ticker>(kComponents);
  CountedDirectVirtual(UpdateList(*w));
}

}  // namespace gorrim
