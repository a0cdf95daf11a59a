#pragma once
// The engine-core benchmark program: each file registers its benchmarks and provides
// fixed-size runs of the same operations for counting instructions under callgrind.
//
// Benchmark names are "<Area>/<Case>"; the comparison table in CoreBenchMain.cpp pairs
// them with their baselines. In a counting run every measured loop is its own out-of-line
// function named Counted*, so its inclusive instruction count can be read per function.

namespace gorrim {

// Frames stepped, calls made or copies taken by each counted run.
constexpr int kCountedReps = 20;
constexpr int kCountedMessages = 10000;

void RegisterPassBenchmarks();
void RegisterMessageBenchmarks();
void RegisterRoutineBenchmarks();
void RegisterCopyBenchmarks();

void CountPassInstructions();
void CountMessageInstructions();
void CountRoutineInstructions();
void CountCopyInstructions();

}  // namespace gorrim
