#!/usr/bin/env bash
# The processor time of a real dedicated host (`gorrim --headless --host`) while N real client
# processes on 127.0.0.1 walk in circles on the on-screen stick: what a server machine pays
# per frame, without the single-process benchmark's clients stepping between the host's
# frames in the same thread.
#
#   bash bench/net/dedicated_host_cpu.sh [GORRIM] [SECONDS] [SIZES...]
#   bash bench/net/dedicated_host_cpu.sh build/release/apps/gorrim/gorrim 30 8 16 32 32 16 8
#
# For each size in the order given it starts the host, joins N clients, waits 25 s for every
# client to spawn and walk, and reads the host's user and system time from /proc before and
# after SECONDS. It prints one line per size: players, processor seconds, and milliseconds of
# processor time per frame at the host's 60 frames a second.
set -euo pipefail
gorrim=$(realpath "${1:-build/release/apps/gorrim/gorrim}")
window=${2:-30}
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(8 16 32)
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
cat >"$work/circle.json" <<'JSON'
{"version": 1, "events": [
  {"time": 0.5, "touchAxis": "Vertical", "value": 1},
  {"time": 0.5, "touchAxis": "Mouse X touch", "value": 0.3}
]}
JSON
ticks=$(getconf CLK_TCK)
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
port=26300
for n in "${sizes[@]}"; do
  port=$((port + 1))
  run="$work/$port"
  mkdir -p "$run"
  "$gorrim" --headless --host "$port" --lan --play sandbox --max-players $((n + 1)) --data-dir "$run/host" \
    --log-level warning >"$run/host.log" 2>&1 &
  host=$!
  sleep 3
  clients=()
  for i in $(seq 1 "$n"); do
    "$gorrim" --headless --connect "127.0.0.1:$port" --name "c$i" --input "$work/circle.json" \
      --data-dir "$run/c$i" --seconds $((window + 40)) --log-level warning >"$run/c$i.log" 2>&1 &
    clients+=($!)
  done
  sleep 25
  before=$(cpu "$host")
  sleep "$window"
  after=$(cpu "$host")
  kill -INT "$host"
  wait "$host" || true
  kill "${clients[@]}" 2>/dev/null || true
  wait "${clients[@]}" 2>/dev/null || true
  awk -v n="$n" -v t=$((after - before)) -v hz="$ticks" -v s="$window" \
    'BEGIN { printf "%d players: %.2f s of processor in %d s, %.3f ms a frame\n", n, t / hz, s, 1000 * t / hz / (s * 60) }'
done
