#!/usr/bin/env bash
# The touch controls on a phone-sized screen (800 x 450), driven the way --touch works on a
# desktop: the mouse, moved and pressed by xdotool, on the X display this runs on (xvfb-run).
# ImageMagick's `import` takes pictures of the game's window:
#   start.png    the sandbox just after spawning: the stick at rest, the sky ahead
#   held.png     the stick pressed away from its rest place and pushed up: drawn there
#   walked.png   after two seconds of pushing it: the player has walked up to the wall ahead
#   bag.png      after a tap on the Bag button: the inventory panel
#   closed.png   after a second tap: the panel gone again
# Usage: touch_window.sh GORRIM OUT_DIR
set -u
exe=$1
out=$2
log=$out/game.log
mkdir -p "$out/data"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"
wshot() { import -window "$win" "$out/$1.png"; }  # the window only, whatever the screen size
tap() {
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 1
}

"$exe" --touch --window 800x450 --seed 7 --data-dir "$out/data" --play sandbox > "$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT
wait_log "Spawn Character_Salary" 30 || exit 1
find_window
xdotool mousemove --window "$win" 400 120  # over the look pad, pressing nothing
sleep 2
wshot start

# Press the stick's area left of and above the stick's rest place, then push up by 60 pixels
# (beyond the 44 of full deflection at this scale).
xdotool mousemove --window "$win" 80 250
sleep 0.3
xdotool mousedown 1
for i in 1 2 3 4 5 6; do
  xdotool mousemove --window "$win" 80 $((250 - 10 * i))
  sleep 0.05
done
sleep 0.2
wshot held
sleep 1.8
xdotool mouseup 1
sleep 0.6
wshot walked

tap 746 53
wshot bag
tap 746 53
wshot closed
kill -TERM $pid
wait $pid
trap - EXIT
