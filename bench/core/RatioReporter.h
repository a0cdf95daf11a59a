#pragma once
// Console reporter that also prints each benchmark against its baseline.
//
// Google Benchmark reports absolute times per benchmark. The engine's cost targets are
// ratios ("a hook costs at most 1.5x a direct virtual call"), often of a difference (a
// world's step minus an empty world's step), so this reporter keeps the median time of
// every benchmark (the last repetition when run without repetitions) and prints, after
// the usual output, one row per comparison: the cost per operation of both sides, their
// ratio and whether the target holds. Rows whose benchmarks were filtered out are skipped.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace gorrim {

struct BenchComparison {
  std::string label;
  // Per operation: (time(subject) - time(subjectBase)) / subjectOps; an empty base counts 0.
  std::string subject;
  std::string subjectBase;
  double subjectOps = 1;
  std::string baseline;
  std::string baselineBase;
  double baselineOps = 1;
  // Targets; 0 means none. maxRatio bounds subject/baseline, maxNs the subject per operation.
  double maxRatio = 0;
  double maxNs = 0;
};

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  explicit RatioReporter(std::vector<BenchComparison> comparisons) : comparisons_(std::move(comparisons)) {}

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  // Real time per iteration in nanoseconds, or a negative value when not measured.
  double TimeNs(const std::string& name) const;

  std::vector<BenchComparison> comparisons_;
  std::map<std::string, double> medianNs_;
  std::map<std::string, double> lastNs_;
};

}  // namespace gorrim
