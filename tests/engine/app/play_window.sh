#!/usr/bin/env bash
# A person's first minute, through the operating system's input: the game started with no
# arguments (only its data folder comes from the environment) in a window of the X display
# this runs on (xvfb-run), driven by xdotool, with pictures of the screen taken by
# ImageMagick's `import` at the moments that matter:
#   intro.png        the first launch's first slide
#   menu.png         the menu after three clicks moved the intro on
#   hover.png        the pointer over the chapter 1 button
#   house_start.png  chapter 1 after the click on its button
#   house_moved.png  after holding W and moving the mouse to the right
# The game's own log is game.log. With "second" after OUT_DIR the run is a later launch (a short
# headless run takes the first launch first): second_intro.png with the skip button offered,
# then second_menu.png right after a click on it; its log is second.log.
# Usage: play_window.sh GORRIM OUT_DIR [first|second]
set -u
exe=$1
out=$2
mode=${3:-first}
log=$out/game.log
[ "$mode" = second ] && log=$out/second.log
mkdir -p "$out/data"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"

if [ "$mode" = second ]; then
  XDG_DATA_HOME=$out/data "$exe" --headless --frames 5 > "$out/game.log" 2>&1 || exit 1
fi
XDG_DATA_HOME=$out/data "$exe" > "$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

wait_log "mainmenu was loaded" 30 || exit 1
find_window
if [ "$mode" = second ]; then
  shot_when_loaded second_intro 30 || exit 1
  xdotool mousemove --window "$win" 1130 660 click 1  # the skip button, bottom right
  sleep 0.6
  xdotool mousemove --window "$win" 100 660
  sleep 0.4
  shot second_menu
  exit 0
fi
shot_when_loaded intro 30 || exit 1
# The first launch cannot skip the intro, but any click moves it on: three slides.
for i in 1 2 3; do
  xdotool mousemove --window "$win" 640 660 click 1
  sleep 0.5
done
xdotool mousemove --window "$win" 100 660
sleep 0.5
shot menu
xdotool mousemove --window "$win" 640 290
sleep 0.5
shot hover
xdotool click 1
wait_log "house was loaded" 30 || exit 1
# The lit house once its loading screen has faded (the menu and the loading screen are dark:
# a mean brightness under 0.05 against about 0.33 for the house).
shot_when_bright house_start 0.25 30 || exit 1
xdotool keydown w
sleep 2.2
xdotool keyup w
for i in $(seq 1 12); do
  xdotool mousemove_relative -- 40 0
  sleep 0.05
done
sleep 1
shot house_moved
exit 0
