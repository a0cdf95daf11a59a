#!/bin/sh
# Instructions per operation of the core hot paths, counted by callgrind.
#
#   bench/core/count_instructions.sh <build-dir>
#
# Runs `gorrim_core_bench --count_instructions` under callgrind. That mode performs each
# measured loop a fixed number of times inside its own Counted* function; the inclusive
# instruction count of each function divided by the operations it performed gives the
# cost per operation. Step-based runs subtract the empty world's step.
set -eu
build=${1:?usage: count_instructions.sh <build-dir>}
bin="$build/bench/core/gorrim_core_bench"
out=${TMPDIR:-/tmp}/gorrim_core_bench.callgrind.$$
valgrind --tool=callgrind --callgrind-out-file="$out" "$bin" --count_instructions >/dev/null 2>&1
callgrind_annotate --inclusive=yes --threshold=100 "$out" 2>/dev/null |
  awk '
    /Counted/ {
      ir = $1; gsub(",", "", ir)
      if (match($0, /Counted[A-Za-z]+<[0-9]+>/)) name = substr($0, RSTART, RLENGTH)
      else if (match($0, /Counted[A-Za-z]+/)) name = substr($0, RSTART, RLENGTH)
      v[name] = ir
    }
    function row(label, x, unit) { printf "%-48s %10.1f  %s\n", label, x, unit }
    END {
      reps = 20; n = 10000; msgs = 10000
      e = v["CountedStepEmpty"] / reps
      row("empty world step", e, "per step")
      row("update pass, per component", (v["CountedStepUpdating"] / reps - e) / n, "per component")
      row("direct virtual call, per component", v["CountedDirectVirtual"] / reps / n, "per call")
      row("idle components, per component per step", (v["CountedStepIdle"] / reps - e) / n, "per component")
      split("1 4 16", sizes, " ")
      for (i = 1; i <= 3; ++i) {
        k = sizes[i]
        row("message to " k " handler(s), per handler", v["CountedSend<" k ">"] / msgs, "per handler")
        row("direct call (" k " components), per call", v["CountedDirect<" k ">"] / msgs, "per call")
      }
      row("message with no receiver (4 components)", v["CountedSendNoReceiver"] / msgs, "per send")
      row("resumed routine (next frame)", (v["CountedStepRoutines"] / reps - e) / n, "per routine")
      row("bare coroutine resume", v["CountedBareResume"] / reps / n, "per resume")
      row("copy + destroy 50 objects", v["CountedInstantiate"] / reps - e, "per copy")
      row("build + destroy 50 objects in code", v["CountedBuild"] / reps - e, "per build")
      row("copy + destroy among 10k objects", v["CountedInstantiateCrowded"] / reps - e, "per copy")
    }'
rm -f "$out"
