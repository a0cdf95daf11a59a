// gorrim_core_bench: costs of the engine core's hot paths, each beside its baseline.
//
//   gorrim_core_bench --benchmark_enable_random_interleaving=true --benchmark_repetitions=9
//       prints Google Benchmark's table, then one row per comparison from the medians.
//   gorrim_core_bench --count_instructions
//       runs each measured loop a fixed number of times in its own Counted* function and
//       nothing else; run it under callgrind (see count_instructions.sh).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/core/CoreBench.h"
#include "bench/core/RatioReporter.h"

namespace gorrim {
namespace {

std::vector<BenchComparison> Comparisons() {
  const std::string empty = "Pass/Step_Empty";
  std::vector<BenchComparison> c;
  c.push_back({"update hook in the pass vs virtual call", "Pass/Step_10kUpdating", empty, 10000, "Pass/DirectVirtual_10k", "",
               10000, 1.5, 0});
  c.push_back({"update hook, 1k (in cache) vs virtual call", "Pass/Step_1kUpdating", empty, 1000, "Pass/DirectVirtual_1k", "",
               1000, 1.5, 0});
  // Idle components: what each adds to a step (against an empty world), as a fraction of
  // what an updating component adds. Timing noise of a few tens of nanoseconds per step
  // spreads over 10,000 components, so "nothing" reads as a ratio near zero.
  c.push_back({"idle component vs updating, per step", "Pass/Step_10kIdle", empty, 10000, "Pass/Step_10kUpdating", empty, 10000,
               0.01, 0});
  for (const char* n : {"1", "4", "16"}) {
    const double k = std::stod(n);
    c.push_back({std::string("message to ") + n + " handler(s) vs direct call", std::string("Message/Send_") + n, "", k,
                 std::string("Message/Direct_") + n, "", k, 5.0, 0});
  }
  c.push_back(
      {"message, no receiver (of 4) vs 1 direct call", "Message/Send_NoReceiver_4", "", 1, "Message/Direct_4", "", 4, 0, 0});
  c.push_back({"resumed routine vs bare coroutine resume", "Routine/Step_10kNextFrame", empty, 10000, "Routine/BareResume_10k",
               "", 10000, 0, 50});
  c.push_back({"copy+destroy 50 objects vs build in code", "Copy/Instantiate50_Destroy", empty, 1, "Copy/Build50_Destroy", empty,
               1, 0, 0});
  c.push_back({"copy+destroy among 10k objects vs alone", "Copy/Instantiate50_Destroy_Crowd10k", empty, 1,
               "Copy/Instantiate50_Destroy", empty, 1, 0, 0});
  return c;
}

}  // namespace
}  // namespace gorrim

int main(int argc, char** argv) {
  using namespace gorrim;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--count_instructions") == 0) {
      CountPassInstructions();
      CountMessageInstructions();
      CountRoutineInstructions();
      CountCopyInstructions();
      return 0;
    }
  RegisterPassBenchmarks();
  RegisterMessageBenchmarks();
  RegisterRoutineBenchmarks();
  RegisterCopyBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter(Comparisons());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
