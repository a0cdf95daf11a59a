#!/usr/bin/env bash
# Creating a character through the operating system's input, in a window of the X display
# this runs on (xvfb-run), driven by xdotool, pictures taken by ImageMagick's `import`; two
# launches of the game share one data folder (--data-dir):
#   first launch  the game's menu, Lobby, "Play Alone" (sandbox), the preset tile
#                 "Salaryman", the name "Mira" typed into the field, "Create", Mira's badge,
#                 "Enter World"; the sandbox; Escape and the in-game menu's "Main Menu" back
#                 to the game's menu, Lobby, "Play Alone"; the game is stopped (SIGTERM)
#   second launch the game's menu, Lobby, "Play Alone": Mira is in the list; "Back", then
#                 the page lobby ("Simple Lobby"), "Single Player": the choice view names
#                 Mira; "Characters": she is in its list too; "Close" and "Enter world" play
#                 her again
# Pictures:
#   empty.png    the character page of a new store: no badge, the five preset tiles
#   name.png     the new character's page, "Salaryman" chosen, "Mira" typed
#   created.png  the character page again: Mira's badge, chosen
#   sandbox.png  the sandbox played as Mira
#   back.png     the character page after coming back from the sandbox
#   again.png    the character page on the second launch
#   choice.png   the page lobby's character choice on the second launch
#   pages.png    its list of saved characters
# The game's own logs are game1.log and game2.log.
# Usage: character_window.sh GORRIM OUT_DIR
set -u
exe=$1
out=$2
data=$out/data
mkdir -p "$data"

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"
click() { xdotool mousemove --window "$win" "$1" "$2"; sleep 0.25; xdotool click 1; sleep 0.6; }
away() { xdotool mousemove --window "$win" 100 100; sleep 0.5; }
pid=
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; wait 2>/dev/null' EXIT

# The game's menu (its intro skipped), then its Lobby button; waits for the landing page.
to_lobby() {  # log
  wait_file_log "$1" "mainmenu was loaded" 30 || return 1
  win=$(game_window)
  [ -n "$win" ] || { echo "no window named Gorrim"; return 1; }
  sleep 1
  click 1130 660  # the intro's skip button, bottom right (a later launch has none: a click on nothing)
  away
  click 640 610   # Lobby
  wait_file_log "$1" "landing was loaded" 20 2 || return 1
  sleep 0.8
}

# A first short run takes the first launch (the intro) so that the windowed runs are later ones.
"$exe" --headless --frames 5 --data-dir "$data" > "$out/first.log" 2>&1 || exit 1

log=$out/game1.log
: > "$log"
"$exe" --data-dir "$data" --log-level debug > "$log" 2>&1 &
pid=$!
to_lobby "$log" || exit 1
click 370 200   # Sandbox
click 640 300   # Play Alone
away
shot empty
click 918 300   # the third preset tile, Salaryman
away
click 640 315   # the name field
xdotool type --delay 120 "Mira"
sleep 0.5
away
shot name
click 640 400   # Create
wait_log "Created the character Mira" 10 || exit 1
away
shot created
click 300 205   # Mira's badge, the first in the list
click 640 320   # Enter World
wait_log "sandbox was loaded" 30 || exit 1
wait_log "Instantiate character" 20 || exit 1
# The lit sandbox (mean brightness about 0.41) once it has faded in; then the HUD has settled.
shot_when_bright sandbox 0.3 30 || exit 1
sleep 1.5
shot sandbox
xdotool keydown Escape
sleep 0.1
xdotool keyup Escape
sleep 0.8
click 640 360   # the in-game menu's Main Menu: the game's menu
sleep 2
click 1130 660  # the intro's skip button (the menu plays its intro again)
away
click 640 610   # Lobby
wait_log "landing was loaded" 20 3 || exit 1
sleep 0.8
click 640 300   # Play Alone
away
shot back
kill -TERM $pid
wait $pid
pid=

log=$out/game2.log
: > "$log"
"$exe" --data-dir "$data" > "$log" 2>&1 &
pid=$!
to_lobby "$log" || exit 1
click 640 300   # Play Alone
away
shot again
click 640 600   # Back
click 110 65    # Simple Lobby: the page lobby and its character selection
away
sleep 1
click 640 405   # Single Player: the player page, on the choice view
away
sleep 1.5
shot choice
click 1130 130  # Characters: the list view
away
sleep 1.5
shot pages
click 1130 75   # Close: the choice again
sleep 1.5
click 640 465   # Enter world
wait_log "Instantiate character" 30 || exit 1
exit 0
