// Routines: 10,000 routines that each wait one frame, resumed by World::Step, against
// resuming as many bare coroutines by hand.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
#include <memory>
#include <vector>

#include "bench/core/CoreBench.h"
#include "engine/core/World.h"

namespace gorrim {
namespace {

constexpr int kRoutines = 10000;

class Waiter final : public Component {
 public:
  // Each resume does one increment and suspends again. The loop has no exit, so the number of live
  // routines should stay what WaitingWorld started.
  Routine EveryFrame() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  uint64_t ticks = 0;
};

void RegisterTypes() { TypeRegistry::Global().Register<Waiter>("BenchWaiter"); }

// One object with one waiting routine per routine, stepped once past their first wait.
std::unique_ptr<World> WaitingWorld(int routines) {
  RegisterTypes();
  auto w = std::make_unique<World>();
  for (int i = 0; i < routines; ++i) {
    auto* c = w->CreateObject("Waiter").AddComponent<Waiter>();
    c->StartRoutine(c->EveryFrame());
  }
  w->Step();
  return w;
}

// The language's own cost: a coroutine that suspends forever, resumed through its handle.
class BareRoutine {
 public:
  // Suspending at the start means that creating a BareRoutine runs none of its body; the first
  // Resume does. Suspending at the end would keep the frame alive for the destructor to destroy.
  struct promise_type {
    BareRoutine get_return_object() { return BareRoutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  explicit BareRoutine(std::coroutine_handle<promise_type> h) : h_(h) {}
  // The source is left with an empty handle, so exactly one owner destroys the frame when a vector
  // moves its elements.
  BareRoutine(BareRoutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  BareRoutine(const BareRoutine&) = delete;
  ~BareRoutine() {
    if (h_) h_.destroy();
  }
  // The handle must not be empty: a moved-from BareRoutine may be destroyed but not resumed.
  void Resume() const { h_.resume(); }

 private:
  std::coroutine_handle<promise_type> h_;
};

// The frame keeps the pointer, so the counter must stay at its address for as long as the routine
// is resumed.
BareRoutine BareLoop(uint64_t* ticks) {
  for (;;) {
    ++*ticks;
    co_await std::suspend_always{};
  }
}

// Every routine points into ticks, which therefore gets its full size up front and must not grow
// afterwards. It is declared first so that it outlives the routines.
struct BareSet {
  std::vector<uint64_t> ticks = std::vector<uint64_t>(kRoutines);
  std::vector<BareRoutine> routines;
  BareSet() {
    routines.reserve(kRoutines);
    for (auto& t : ticks) routines.push_back(BareLoop(&t));
  }
};

[[gnu::noinline]] void ResumeEach(const std::vector<BareRoutine>& list) {
  for (const BareRoutine& r : list) r.Resume();
}

void BM_StepRoutines(benchmark::State& state) {
  auto w = WaitingWorld(kRoutines);
  // Items are counted as kRoutines per step, so a routine that had ended would make the rate look
  // too good.
  if (w->scheduler().LiveCount() != kRoutines) state.SkipWithError("routines ended early");
  for (auto _ : state) w->Step();
  state.SetItemsProcessed(state.iterations() * kRoutines);
}

void BM_BareResume(benchmark::State& state) {
  BareSet set;
  for (auto _ : state) ResumeEach(set.routines);
  state.SetItemsProcessed(state.iterations() * kRoutines);
}

// noipa keeps this loop a function of its own, neither inlined nor specialised for its caller, so
// its instructions can be told from those of the setup.
[[gnu::noipa]] void CountedStepRoutines(World& w) {
  for (int i = 0; i < kCountedReps; ++i) w.Step();
}
[[gnu::noipa]] void CountedBareResume(const std::vector<BareRoutine>& list) {
  for (int i = 0; i < kCountedReps; ++i) ResumeEach(list);
}

}  // namespace

void RegisterRoutineBenchmarks() {
  benchmark::RegisterBenchmark("Routine/Step_10kNextFrame", BM_StepRoutines)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("Routine/BareResume_10k", BM_BareResume)->Unit(benchmark::kMicrosecond);
}

void CountRoutineInstructions() {
  // The world is built while the argument is evaluated, before the counted function is entered,
  // and lives until the call returns.
  CountedStepRoutines(*WaitingWorld(kRoutines));
  BareSet set;
  CountedBareResume(set.routines);
}

}  // namespace gorrim
