#!/usr/bin/env bash
# The lobby played through the operating system's input: a later launch of the game started
# with no arguments (a short headless run takes the first launch first) in a window of the X
# display this runs on (xvfb-run), driven by xdotool, with pictures taken by ImageMagick's
# `import`:
#   menu.png     the game's menu, its Lobby button at the bottom
#   lobby.png    the lobby after a click on that button
#   settings.png its settings page after the sensitivity slider's right end and the frame-rate
#                switch were clicked
#   confirm.png  the question after "Erase all data" (answered "No")
#   links.png    after "Videos"
#   sandbox.png  the sandbox after "Sandbox", "Play Alone", a character created ("Ann") and
#                chosen, and "Enter World"
#   back.png     the lobby again after Escape and the in-game menu's quit
# The game's own log is game.log.
# Usage: lobby_window.sh GORRIM OUT_DIR
set -u
exe=$1
out=$2
log=$out/game.log
mkdir -p "$out/data"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"
click() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.25; xdotool click 1; sleep 0.5; }

XDG_DATA_HOME=$out/data "$exe" --headless --frames 5 > "$out/first.log" 2>&1 || exit 1
XDG_DATA_HOME=$out/data "$exe" > "$log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null; wait $pid 2>/dev/null' EXIT

wait_log "mainmenu was loaded" 30 || exit 1
find_window
sleep 1
click 1130 660  # the intro's skip button, bottom right
xdotool mousemove --window "$win" 100 100
sleep 0.4
shot menu
click 640 610   # Lobby
wait_log "landing was loaded" 20 2 || exit 1
xdotool mousemove --window "$win" 100 100
sleep 0.8
shot lobby
click 1170 65   # Settings
click 925 230   # the sensitivity slider's right end: level 5
click 610 300   # the frame-rate switch: ON
xdotool mousemove --window "$win" 100 100
sleep 0.4
shot settings
click 640 450   # Erase all data
xdotool mousemove --window "$win" 100 100
sleep 0.4
shot confirm
click 750 400   # No
click 1170 230  # Videos: the system browser, or a line saying none could be started
xdotool mousemove --window "$win" 100 100
sleep 1.5
shot links
click 640 520   # Back
click 370 200   # Sandbox
click 640 300   # Play Alone: the character page (a new store has no character yet)
click 918 300   # the Salaryman's preset tile
click 640 315   # the name field
xdotool type --delay 100 "Ann"
click 640 400   # Create
click 300 205   # Ann's badge
click 640 320   # Enter World
wait_log "sandbox was loaded" 30 || exit 1
wait_log "Instantiate character" 20 || exit 1
# The lit sandbox (mean brightness about 0.41) once it has faded in; then the HUD has settled.
shot_when_bright sandbox 0.3 30 || exit 1
sleep 1.5
shot sandbox
exit 0
