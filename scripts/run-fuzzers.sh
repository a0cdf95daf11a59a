#!/usr/bin/env bash
# Runs every fuzz harness of the fuzz preset at once, each for a bounded time, and fails on
# any crash, sanitizer report, timeout or leak. Build them first:
#   cmake --preset fuzz && cmake --build --preset fuzz
# Usage: scripts/run-fuzzers.sh [SECONDS per harness, default 60] [harness names...]
# New inputs go to a scratch folder, never into the seed corpus (tests/fuzz/corpus/<name>).
# A failure leaves the input that caused it in that folder and prints its path: copy it into
# the harness's seed corpus once the fault is fixed, so that the replay test keeps it.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  names=(wire_message remote_call store_values content item_texts vector_list)
fi
bin=build/fuzz/tests/fuzz
work=$(mktemp -d "${TMPDIR:-/tmp}/gorrim-fuzz-XXXXXX")
# A smaller quarantine keeps six sanitized processes within a small machine's memory.
export ASAN_OPTIONS="quarantine_size_mb=32:detect_leaks=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

pids=()
for n in "${names[@]}"; do
  if [ ! -x "$bin/gorrim_fuzz_$n" ]; then
    echo "run-fuzzers: $bin/gorrim_fuzz_$n is missing (cmake --build --preset fuzz)" >&2
    exit 2
  fi
  mkdir -p "$work/$n/new"
  # -timeout: one input may take at most 10 s; -rss_limit_mb: a harness stays under 1.5 GB.
  "$bin/gorrim_fuzz_$n" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -print_final_stats=1 \
    -artifact_prefix="$work/$n/" "$work/$n/new" "tests/fuzz/corpus/$n" >"$work/$n/log.txt" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!names[@]}"; do
  n=${names[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$work/$n/log.txt" | grep -o '[0-9]*$')
    echo "fuzz $n: clean, ${runs:-?} inputs in ${seconds} s"
  else
    failed=1
    echo "fuzz $n: FAILED" >&2
    grep -E "ERROR|runtime error|check failed|Test unit written|SUMMARY" "$work/$n/log.txt" | head -20 >&2
    echo "  full log: $work/$n/log.txt" >&2
  fi
done
if [ $failed -eq 0 ]; then rm -rf "$work"; fi
exit $failed
