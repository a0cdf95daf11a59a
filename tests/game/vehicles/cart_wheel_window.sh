#!/usr/bin/env bash
# The cart's front left wheel while a player drives, through the operating system's input: the
# cart picture run (a camera riding beside that wheel, the window showing it) on the training
# level in a window of the X display this runs on (xvfb-run), xdotool pressing the keys and
# ImageMagick's `import` taking the pictures, in pairs a moment apart:
#   rest-1, rest-2     seated after F, the cart standing
#   drive-1 .. drive-4 holding W, the cart rolling (four pictures: a spoke looks the same after
#                      half a turn, so one pair alone may catch it where it was)
#   stop-1, stop-2     W released, the cart stopped again
# Usage: cart_wheel_window.sh CART_PICTURE_RUN OUT_DIR
set -u
exe=$1
out=$2
log=$out/game.log
mkdir -p "$out/data"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"
pair() { shot "$1-1"; sleep 0.3; shot "$1-2"; }
series() { local i; for ((i = 1; i <= $2; ++i)); do shot "$1-$i"; sleep 0.15; done; }

"$exe" --data-dir "$out/data" --play training --seed 10 > "$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT
wait_log "The picture run watches the cart's front left wheel" 30 || exit 1
find_window
xdotool mousemove --window "$win" 640 360  # the keyboard follows the pointer into the window
sleep 2
xdotool key f
sleep 2.5  # the cart settles under its driver
pair rest
xdotool keydown w
sleep 1.2
series drive 4
xdotool keyup w
sleep 4
pair stop
kill -TERM $pid
wait $pid
trap - EXIT
exit 0
