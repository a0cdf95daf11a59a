#!/usr/bin/env bash
# A storage box played through the operating system's input: the picture run (its bag holds
# three flasks and key 1) in a window of the X display this runs on (xvfb-run), with the
# game's storage box standing ahead; xdotool presses the use key and drags slots with the
# mouse, ImageMagick's `import` takes the pictures.
#   near.png    the box 1.5 m ahead: its caption "Storage box" over it
#   open.png    after F: the bag beside the box, whose twenty slots are all empty
#   tobox.png   the flasks dragged from the bag onto the box's fourth (empty) slot
#   tobag.png   dragged back from the box onto the bag's fifth (empty) slot
#   far.png     a second run, the box 3.1 m ahead (beyond its reach, in the look ray's): no
#               caption, and after F (far-f.png) still no panel
# With "phone" after OUT_DIR the run is a phone player's instead: the touch controls on an
# 800 x 450 window (the UI at 0.625 of its 1280 x 720 layout); the Use button opens the box and
# the same drags, scaled, make tobox.png and tobag.png, and Use again closes the box
# (closed.png); there is no far run.
# Usage: storage_window.sh PICTURE_RUN OUT_DIR [phone]
set -u
picture=$1
out=$2
phone=0
[ "${3:-}" = phone ] && phone=1
options=()
[ $phone = 1 ] && options=(--touch --window 800x450)
log=$out/game.log
mkdir -p "$out"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"
drag() {  # from x y, to x y: pressed, moved in steps, released
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.4
  xdotool mousedown 1
  sleep 0.4
  local i
  for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$win" $(($1 + ($3 - $1) * i / 6)) $(($2 + ($4 - $2) * i / 6))
    sleep 0.15
  done
  sleep 0.4
  xdotool mouseup 1
  sleep 1.2
}
# at X Y: a place of the 1280 x 720 layout, on this run's screen (x and y, scaled).
at() {
  if [ $phone = 1 ]; then echo $(($1 * 5 / 8)) $(($2 * 5 / 8)); else echo "$1" "$2"; fi
}

start() {  # metres ahead, log: the picture run with the box that far ahead
  GORRIM_PICTURE_STORAGE_BOX=$1 "$picture" "${options[@]}" --data-dir "$out/data-$1" --play sandbox > "$2" 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT
  for ((i = 0; i < 400; ++i)); do
    grep -qF "The picture run puts a storage box ahead" "$2" && break
    sleep 0.1
  done
  grep -qF "The picture run puts a storage box ahead" "$2" || { echo "the picture run placed no box"; exit 1; }
  find_window
  xdotool mousemove --window "$win" $(at 640 360)  # the keyboard follows the pointer into the window
  sleep 2
}
stop() {
  kill -TERM $pid
  wait $pid
  trap - EXIT
}

start 1.5 "$log"
shot near
if [ $phone = 1 ]; then
  xdotool mousemove --window "$win" 668 393  # the Use button, bottom right
  sleep 0.3
  xdotool click 1
  sleep 1.5
  shot open
else
  # The first key press can go before the window has the keyboard: press F until the box's
  # panel (its dark ground, in its top left corner over the sky) shows.
  for try in 1 2 3; do
    xdotool key f
    sleep 1.5
    shot open
    [ "$(luma "$out/open.png" 760 30)" -lt 40 ] && break
    echo "F press $try: the box did not open yet"
  done
fi
drag $(at 395 101) $(at 1008 101)  # the bag's first slot (the flasks) onto the box's fourth
shot tobox
drag $(at 795 101) $(at 679 101)  # the box's first slot onto the bag's fifth
shot tobag
if [ $phone = 1 ]; then
  xdotool mousemove --window "$win" 668 393  # Use again, beside the open box: it closes the box
  sleep 0.3
  xdotool click 1
  sleep 1.5
  shot closed
fi
stop
[ $phone = 1 ] && exit 0

start 3.1 "$out/far.log"
shot far
for try in 1 2 3; do  # as above: a press that may not reach the window at first
  xdotool key f
  sleep 1.5
done
shot far-f
stop
exit 0
