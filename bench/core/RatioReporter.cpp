/*
 * Gathers times in nanoseconds by benchmark name while runs come in, and turns them into a
 * comparison table at the end. ReportRuns fills two maps, TimeNs looks a name up in them, median
 * first, and Finalize subtracts the bases and divides, so both sides of a comparison must have
 * been reported before it runs.
 */
#include "bench/core/RatioReporter.h"

#include <fmt/format.h>

#include <ostream>

namespace gorrim {

namespace {
// The multiplier is units per second: 250 us gives 250 / 1e6 * 1e9 = 250000 ns.
double RunNs(const benchmark::BenchmarkReporter::Run& r) {
  return r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e9;
}
}  // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& r : runs) {
    if (r.error_occurred) continue;
    const std::string& name = r.run_name.function_name;
    if (r.run_type == Run::RT_Aggregate) {
      if (r.aggregate_name == "median" && r.aggregate_unit == benchmark::kTime) medianNs_[name] = RunNs(r);
    } else {
      lastNs_[name] = RunNs(r);
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

// An empty name costs 0, so a comparison without a base subtracts nothing; an unknown name gives
// -1, on which Finalize drops the row.
double RatioReporter::TimeNs(const std::string& name) const {
  if (name.empty()) return 0;
  if (auto it = medianNs_.find(name); it != medianNs_.end()) return it->second;
  if (auto it = lastNs_.find(name); it != lastNs_.end()) return it->second;
  return -1;
}

void RatioReporter::Finalize() {
  std::ostream& out = GetOutputStream();
  out << fmt::format("\n{:<44} {:>14} {:>14} {:>8}  {}\n", "Comparison (per operation)", "subject ns", "baseline ns", "ratio",
                     "target");
  for (const BenchComparison& c : comparisons_) {
    const double s = TimeNs(c.subject), sb = TimeNs(c.subjectBase);
    const double b = TimeNs(c.baseline), bb = TimeNs(c.baselineBase);
    if (s < 0 || sb < 0 || b < 0 || bb < 0) continue;
    // A subject of 5000 ns, a base of 1000 ns and 1000 operations give 4 ns each.
    const double subjectNs = (s - sb) / c.subjectOps;
    const double baselineNs = (b - bb) / c.baselineOps;
    const double ratio = baselineNs > 0 ? subjectNs / baselineNs : 0;
    std::string target;
    if (c.maxRatio > 0) target = fmt::format("ratio <= {:.2f}: {}", c.maxRatio, ratio <= c.maxRatio ? "met" : "MISSED");
    if (c.maxNs > 0) target = fmt::format("<= {:.0f} ns: {}", c.maxNs, subjectNs <= c.maxNs ? "met" : "MISSED");
    out << fmt::format("{:<44} {:>14.3f} {:>14.3f} {:>8.3f}  {}\n", c.label, subjectNs, baselineNs, ratio, target);
  }
  out.flush();
  ConsoleReporter::Finalize();
}

}  // namespace gorrim
