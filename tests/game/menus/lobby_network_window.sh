#!/usr/bin/env bash
# Network play set up in the lobby, through the operating system's input: two players, each in
# a window on a virtual X display of its own (Xvfb, 1280 x 720, on a display number the server
# picks itself, so that parallel runs never share one and one player's captured pointer never
# takes the other's clicks), each started from the game's menu with its own saved data, and
# gorrim-master in between. Both come to the lobby through the menu's Lobby button; front end
# FRONT is
#   panels  the panel lobby: the host clicks "Sandbox" and "Network", types its port on the
#           "Connect IP" page (the server's port), goes back and clicks "Host Game"; the joiner
#           "Network", "Find Game" and the listed game; both create a character (a preset,
#           the typed name, "Create", its badge) and click "Enter World";
#   pages   the page lobby ("Simple Lobby"): the host clicks "Network", "Host Game", "Master
#           Server", types its port and clicks "Host Game"; the joiner looks at "Find Game"'s
#           list, goes back and joins through "Connect IP" with the address and port typed in;
#           both create a character in the selection (a picture, the typed name, "Create", its
#           row) and click "Enter world".
# Then the host's run is stopped with signal STOP: TERM ends the session (the joiner is told
# the host ended it), KILL takes the host away unannounced (the joiner finds the connection
# lost once the host stops answering); either way the joiner comes back to the lobby with the
# reason.
# Pictures (ImageMagick's `import`): host_lobby.png (the host's player page, registered and
# its character chosen),
# list.png (the joiner's host list), host_play.png, join_play.png (both in the sandbox),
# back.png (the joiner's lobby afterwards). Logs: master.log, host.log, join.log (a status
# line every second once networked).
# Usage: lobby_network_window.sh GORRIM GORRIM_MASTER OUT_DIR FRONT HOST_PORT STOP
set -u
exe=$1
master=$2
out=$3
front=$4
port=$5
stop=$6
mkdir -p "$out/host" "$out/join"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null' EXIT
host_display=""
join_display=""

. "$(dirname "${BASH_SOURCE[0]}")/../../support/window.sh"
# shot_on NAME DISPLAY: a picture of one player's display.
shot_on() { DISPLAY=$2 shot "$1"; }
# wait_in FILE TEXT SECONDS [COUNT]: wait_file_log, with a picture of each display on a timeout.
wait_in() {
  wait_file_log "$@" && return 0
  [ -n "$host_display" ] && shot_on timeout_host "$host_display"
  [ -n "$join_display" ] && shot_on timeout_join "$join_display"
  return 1
}
# A virtual display for one player; sets ${name}_display.
display() {  # name
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3> "$out/$1.display" 2> "$out/$1.xvfb.log" &
  pids+=($!)
  for ((i = 0; i < 100; ++i)); do
    [ -s "$out/$1.display" ] && break
    sleep 0.1
  done
  [ -s "$out/$1.display" ] || { echo "Xvfb did not start"; cat "$out/$1.xvfb.log"; return 1; }
  eval "${1}_display=:$(head -1 "$out/$1.display")"
}
click() {  # display, x, y
  DISPLAY=$1 xdotool mousemove "$2" "$3"
  sleep 0.2
  DISPLAY=$1 xdotool click 1
  sleep 0.55
}
away() { DISPLAY=$1 xdotool mousemove 20 700; sleep 0.5; }  # the pointer off the buttons
# Replaces the text of the field under (x, y): focus, erase, type.
type_into() {  # display, x, y, erase, text
  click "$1" "$2" "$3"
  DISPLAY=$1 xdotool key --delay 60 $(for ((k = 0; k < $4; ++k)); do printf 'BackSpace '; done)
  DISPLAY=$1 xdotool type --delay 50 "$5"
  sleep 0.5
}
# A new player has no character yet: create one named after the player (the Salaryman) and
# choose it, on the panels' character page or the pages' character selection.
new_character() {  # display, name
  if [ "$front" = panels ]; then
    click "$1" 918 300   # the Salaryman's preset tile
    click "$1" 640 315   # the name field
    DISPLAY=$1 xdotool type --delay 50 "$2"
    click "$1" 640 400   # Create
    click "$1" 300 205   # its badge
  else
    click "$1" 640 385   # the Salaryman's picture
    click "$1" 640 335   # the name field
    DISPLAY=$1 xdotool type --delay 50 "$2"
    click "$1" 640 465   # Create: the list of saved characters
    click "$1" 600 125   # its row: chosen, back to the choice
  fi
}
# Through the intro to the game's menu and its Lobby button.
to_lobby() {  # name, display
  wait_in "$out/$1.log" "mainmenu was loaded" 40 || return 1
  sleep 0.5
  click "$2" 1130 660  # the intro's skip button
  click "$2" 640 610   # Lobby
  wait_in "$out/$1.log" "landing was loaded" 30 2 || return 1
  sleep 0.5
}

display host || exit 1
display join || exit 1
"$master" --port 0 > "$out/master.log" 2>&1 &
pids+=($!)
wait_in "$out/master.log" "Master server listening on port " 10 || exit 1
mport=$(sed -n 's/.*Master server listening on port \([0-9]*\).*/\1/p' "$out/master.log" | head -1)

# Each player: a later start of the game (a short headless run takes the first launch first);
# the player is named by the character it creates.
XDG_DATA_HOME=$out/host "$exe" --headless --frames 5 > "$out/host/first.log" 2>&1 &
first=$!
XDG_DATA_HOME=$out/join "$exe" --headless --frames 5 > "$out/join/first.log" 2>&1 || exit 1
wait "$first" || exit 1
for name in host join; do
  eval "d=\$${name}_display"
  DISPLAY=$d XDG_DATA_HOME=$out/$name "$exe" --master "127.0.0.1:$mport" --status 1 > "$out/$name.log" 2>&1 &
  pids+=($!)
  eval "${name}_pid=$!"
done
to_lobby host "$host_display" || exit 1
to_lobby join "$join_display" || exit 1

if [ "$front" = panels ]; then
  click "$host_display" 370 200   # Sandbox
  click "$host_display" 640 368   # Network
  # The server's port is the one the address page edits (another program may hold the
  # default one).
  click "$host_display" 640 434   # Connect IP
  type_into "$host_display" 685 322 5 "$port"  # its port field
  click "$host_display" 640 468   # Back
  click "$host_display" 640 230   # Host Game (through the master server)
  wait_in "$out/host.log" "Server registered" 15 || exit 1
  new_character "$host_display" host
  away "$host_display"
  shot_on host_lobby "$host_display"
  click "$host_display" 640 320   # Enter World
  wait_in "$out/host.log" "sandbox was loaded" 30 || exit 1
  click "$join_display" 640 368   # Network
  click "$join_display" 640 366   # Find Game
  wait_in "$out/join.log" "Get data from master server" 15 || exit 1
  sleep 0.5
  away "$join_display"
  shot_on list "$join_display"
  click "$join_display" 640 145   # the first listed game
  new_character "$join_display" join
  click "$join_display" 640 320   # Enter World
else
  click "$host_display" 110 65    # Simple Lobby
  click "$host_display" 640 465   # Network
  click "$host_display" 640 405   # Host Game
  click "$host_display" 640 405   # Master Server
  type_into "$host_display" 680 405 5 "$port"  # the port field
  click "$host_display" 640 465   # Host Game
  wait_in "$out/host.log" "Server registered" 15 || exit 1
  new_character "$host_display" host
  away "$host_display"
  shot_on host_lobby "$host_display"
  click "$host_display" 640 465   # Enter world
  wait_in "$out/host.log" "sandbox was loaded" 30 || exit 1
  click "$join_display" 110 65    # Simple Lobby
  click "$join_display" 640 465   # Network
  click "$join_display" 640 465   # Find Game
  wait_in "$out/join.log" "Get data from master server" 15 || exit 1
  sleep 1
  away "$join_display"
  shot_on list "$join_display"
  click "$join_display" 640 625   # Back
  click "$join_display" 640 525   # Connect IP
  type_into "$join_display" 680 465 9 "127.0.0.1"  # IP
  type_into "$join_display" 680 405 5 "$port"      # Port
  click "$join_display" 640 525   # Connect
  new_character "$join_display" join
  click "$join_display" 640 465   # Enter world
fi
wait_in "$out/join.log" "sandbox was loaded" 30 || exit 1
# Both in the session: each status line names both players.
wait_in "$out/join.log" "Status: client peer 1 in sandbox" 15 || exit 1
wait_in "$out/host.log" "=join" 15 || exit 1
sleep 1.5
shot_on host_play "$host_display"
shot_on join_play "$join_display"

# The host stops: the joiner is told why on the lobby it comes back to.
kill -"$stop" "$host_pid"
if [ "$stop" = KILL ]; then
  wait_in "$out/join.log" "The connection to the host was lost" 40 || exit 1
else
  wait_in "$out/join.log" "The host ended the session." 15 || exit 1
fi
wait_in "$out/join.log" "landing was loaded" 20 3 || exit 1
sleep 1
away "$join_display"
shot_on back "$join_display"
exit 0
