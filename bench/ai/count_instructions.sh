#!/bin/sh
# Instructions per frame of the AI benchmark's cases, counted by callgrind: a figure the
# machine's load does not move, to set beside the clock's medians.
#
#   bench/ai/count_instructions.sh <build-dir> [agents] [case ...]
#
# Each case (default: bare agents and chasing Gorrim agents) runs alone under callgrind, with
# counting on only inside the world's frame step, so the set-up (the mesh, the agents) is left
# out; the measured frames (300, or GORRIM_AI_BENCH_FRAMES) and the set-up's four frames are
# counted. Prints instructions per frame and each case's ratio to the first.
set -eu
build=${1:?usage: count_instructions.sh <build-dir> [agents] [case ...]}
agents=${2:-1000}
[ $# -ge 2 ] && shift 2 || shift $#
[ $# -gt 0 ] || set -- BM_BareNavAgents BM_AiAgentsChasing
bin="$build/bench/ai/gorrim_ai_bench"
frames=$((${GORRIM_AI_BENCH_FRAMES:-300} + 4))
first=""
for case in "$@"; do
  out=${TMPDIR:-/tmp}/gorrim_ai_bench.callgrind.$$
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect='gorrim::World::Step(float)' \
    --callgrind-out-file="$out" "$bin" --benchmark_filter="^$case/agents:$agents/packed:0/" >/dev/null 2>&1
  ir=$(callgrind_annotate "$out" 2>/dev/null | awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }')
  rm -f "$out"
  per=$((ir / frames))
  [ -n "$first" ] || first=$per
  awk -v c="$case" -v n="$agents" -v p="$per" -v f="$first" \
    'BEGIN { printf "%-36s %6d agents %14d instructions/frame %6.2fx\n", c, n, p, p / f }'
done
