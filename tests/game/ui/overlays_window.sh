#!/usr/bin/env bash
# The overlays played through the operating system's input: the game in a window of the X
# display this runs on (xvfb-run), driven by xdotool, pictures taken by ImageMagick's `import`
# (or by the game's own --screenshot where one frame matters).
#   play.png      the sandbox, playing
#   inventory.png after E: the inventory open over the blurred scene, no crosshair
#   pause.png     after Escape (E closed first): the pause menu, no crosshair over it
#   settings.png  its Settings page after the frame-rate switch was clicked ON
#   resumed.png   Back, Resume: playing again with the frame-rate counter on
#   second.png    a second start on the same saved data: the counter is on from the start
#   loading.png   frame 3 of a start: the level load under the fade and its indicator
#   card.png      (a bag filled by the picture run) the pointer over the first slot: the card
#   menu.png      a click on it: the action menu under the pointer
#   deleted.png   "Delete" clicked where it is drawn
# Usage: overlays_window.sh GORRIM PICTURE_RUN OUT_DIR
set -u
exe=$1
picture=$2
out=$3
log=$out/game.log
data=$out/data
mkdir -p "$data"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"
click() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.4; xdotool click 1; sleep 0.8; }
key() { xdotool key "$1"; sleep 1.2; }  # a loaded machine draws a few frames a second

"$exe" --data-dir "$data" --play sandbox > "$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT
wait_log "Instantiate character" 30 || exit 1
find_window
xdotool mousemove --window "$win" 640 360  # the keyboard follows the pointer into the window
sleep 2
shot play
# The first key press after the start can go before the window has the keyboard (a loaded
# display server): press E until the inventory panel (its left edge, x 20..400) shows.
for try in 1 2 3; do
  key e
  shot inventory
  [ "$(luma "$out/inventory.png" 30 300)" -lt 100 ] && break
  echo "E press $try: the inventory did not show yet"
done
key e
key Escape
shot pause
click 640 500   # Settings
click 610 300   # the frame-rate switch: ON
xdotool mousemove --window "$win" 1000 650
sleep 1
shot settings
click 640 520   # Back
click 640 290   # Resume
sleep 1.5
shot resumed
kill -TERM $pid
wait $pid
trap - EXIT

"$exe" --data-dir "$data" --play sandbox --frames 150 --screenshot "$out/second.png" > "$out/second.log" 2>&1 || exit 1
"$exe" --data-dir "$data" --play sandbox --frames 3 --screenshot "$out/loading.png" > "$out/loading.log" 2>&1 || exit 1

"$picture" --data-dir "$out/picture-data" --play sandbox > "$out/picture.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT
wait_file_log "$out/picture.log" "The picture run opens the inventory" 40 || exit 1
win=$(game_window)
sleep 1.5
xdotool mousemove --window "$win" 65 181   # the first slot (three flasks)
sleep 1.2
shot card
click 65 181
xdotool mousemove --window "$win" 66 182
sleep 1
shot menu
click 146 304   # Delete: the menu's corner is 18 pixels below the click, its third button 86..120 down
sleep 1.2
shot deleted
exit 0
