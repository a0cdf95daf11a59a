#!/usr/bin/env bash
# The lobby in a window of another size than the 1280 x 720 it is laid out for (--window),
# played through the operating system's input on the X display this runs on (xvfb-run):
# every click lands where the scaled layout draws its button. Pictures (ImageMagick's
# `import` of the window):
#   menu.png    the game's menu
#   lobby.png   the panel lobby after a click on the menu's Lobby button
#   hosts.png   its host list after "Network" and "Find Game"
#   pages.png   the page lobby after "Back", "Back" and "Simple Lobby"
#   level.png   after a click on its level bar's "Zombie Land"
# The game's own log is game.log.
# Usage: lobby_scaled_window.sh GORRIM OUT_DIR WIDTH HEIGHT
set -u
exe=$1
out=$2
width=$3
height=$4
log=$out/game.log
mkdir -p "$out/data"

shot() { import -window "$win" "$out/$1.png"; }
wait_log() {  # text, seconds, [count]
  local i n=${3:-1}
  for ((i = 0; i < $2 * 10; ++i)); do
    [ "$(grep -cF -- "$1" "$log")" -ge "$n" ] && return 0
    sleep 0.1
  done
  echo "timed out after $2 s waiting for the log line: $1"
  return 1
}
# A point of the 1280 x 720 layout in the window: scaled by the smaller of the two ratios and
# centred in the room left over, as the menus lay themselves out.
at() {
  awk -v w="$width" -v h="$height" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 1280; if (h / 720 < s) s = h / 720;
    printf "%d %d", (x + (w / s - 1280) / 2) * s, (y + (h / s - 720) / 2) * s }'
}
click() {
  # shellcheck disable=SC2046
  xdotool mousemove --window "$win" $(at "$1" "$2")
  sleep 0.25
  xdotool click 1
  sleep "${3:-0.6}"
}
# shellcheck disable=SC2046
away() { xdotool mousemove --window "$win" $(at 1000 300); sleep 0.5; }  # over no control

XDG_DATA_HOME=$out/data "$exe" --headless --frames 5 > "$out/first.log" 2>&1 || exit 1
XDG_DATA_HOME=$out/data "$exe" --window "${width}x$height" > "$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

wait_log "mainmenu was loaded" 30 || exit 1
win=$(xdotool search --sync --name '^Gorrim$' | head -1)
[ -n "$win" ] || { echo "no window named Gorrim"; exit 1; }
sleep 1
click 1130 660  # the intro's skip button, bottom right
away
shot menu
click 640 610   # Lobby
wait_log "landing was loaded" 20 2 || exit 1
away
sleep 0.4
shot lobby
click 640 368   # Network
click 640 365 1.5  # Find Game
away
shot hosts
click 469 574   # Back, under the list
click 640 501   # Back, on the network page
click 109 64 1.5  # Simple Lobby
away
shot pages
click 85 25     # Zombie Land, on the page lobby's level bar
away
shot level
exit 0
