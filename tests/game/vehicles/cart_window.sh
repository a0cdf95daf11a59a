#!/usr/bin/env bash
# The training cart played through the operating system's input: the game in a window of the X
# display this runs on (xvfb-run), driven by xdotool, pictures taken by ImageMagick's `import`.
# With seed 10 the player starts right behind the cart, looking at its seat.
#   start.png    standing behind the cart: the seat's caption
#   seated.png   after F: in the seat, the cart's bed ahead
#   driven.png   after holding W: the cart has rolled over the range line, the targets nearer
#   out.png      after F again: on foot, standing where the seat was
#   walked.png   after holding S: walked back on foot, the cart still ahead on the right
# The game's log (debug level) is game.log; the player's record is saved every 5 seconds with
# its position, which is how the test sees where the player went: after each step the script
# waits for the next save and copies its line to positions.txt (seated, driven, out, walked).
# Usage: cart_window.sh GORRIM OUT_DIR
set -u
exe=$1
out=$2
log=$out/game.log
mkdir -p "$out/data"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"
# The number of lines of the log that contain the text.
count() { grep -cF -- "$1" "$log"; }
wait_more() {  # text, count before, seconds
  local i
  for ((i = 0; i < $3 * 10; ++i)); do
    [ "$(count "$1")" -gt "$2" ] && return 0
    sleep 0.1
  done
  echo "timed out after $3 s waiting for another log line: $1"
  return 1
}
# Waits for the next save of the player's record and keeps its line.
next_position() {
  local n
  n=$(count "Saved the player record")
  wait_more "Saved the player record" "$n" 8 || return 1
  grep -F "Saved the player record" "$log" | tail -1 >> "$out/positions.txt"
}

"$exe" --data-dir "$out/data" --play training --seed 10 --log-level debug > "$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT
wait_log "Instantiate character" 30 || exit 1
find_window
xdotool mousemove --window "$win" 640 360  # the keyboard follows the pointer into the window
sleep 2
shot start
xdotool key f
sleep 1
shot seated
# The first save after getting in says where the seat is before driving.
next_position || exit 1
xdotool keydown w
sleep 1.6
xdotool keyup w
sleep 1
shot driven
next_position || exit 1
xdotool key f
sleep 1
shot out
next_position || exit 1
xdotool keydown s
sleep 1.5
xdotool keyup s
sleep 0.5
shot walked
next_position || exit 1
exit 0
