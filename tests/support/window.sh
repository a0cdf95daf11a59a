# Shared lines of the window scripts (sourced, not run): the game in a window of the X display
# the script runs on (xvfb-run), found and driven with xdotool, pictures taken by ImageMagick.
# The script sets `out` (the folder of its pictures) and `log` (the game's log) first.

# shot NAME: a picture of the whole display, $out/NAME.png.
shot() { import -window root "$out/$1.png"; }

# wait_file_log FILE TEXT SECONDS [COUNT]: waits until COUNT lines (default 1) of FILE hold TEXT.
wait_file_log() {
  local i c n=${4:-1}
  for ((i = 0; i < $3 * 10; ++i)); do
    c=$(grep -cF -- "$2" "$1" 2>/dev/null)
    [ "${c:-0}" -ge "$n" ] && return 0
    sleep 0.1
  done
  echo "timed out after $3 s waiting in $(basename "$1") for the log line: $2"
  return 1
}
# wait_log TEXT SECONDS [COUNT]: the same on the game's log, $log.
wait_log() { wait_file_log "$log" "$@"; }

# game_window: the id of the game's window (named Gorrim), waiting for it to show.
game_window() { xdotool search --sync --name '^Gorrim$' | head -1; }
# find_window: the game's window into $win; the script stops when there is none.
find_window() {
  win=$(game_window)
  [ -n "$win" ] || { echo "no window named Gorrim"; exit 1; }
}

# shot_when_bright NAME MEAN SECONDS: pictures of the display as $out/NAME.png until the picture's
# mean brightness (0..1) reaches MEAN (a scene that has faded in from its loading screen; a slow
# machine takes several seconds over the fade), then one more after half a second, when the fade
# is surely over. Returns 1, keeping the last picture, when SECONDS pass first.
shot_when_bright() {
  local i m
  for ((i = 0; i < $3 * 2; ++i)); do
    shot "$1"
    m=$(convert "$out/$1.png" -colorspace Gray -format '%[fx:mean]' info:)
    if awk -v m="$m" -v t="$2" 'BEGIN { exit !(m >= t) }'; then
      sleep 0.5
      shot "$1"
      return 0
    fi
    sleep 0.5
  done
  echo "timed out after $3 s waiting for $1 to reach a mean brightness of $2 (last $m)"
  return 1
}

# shot_when_loaded NAME SECONDS: pictures of the display as $out/NAME.png until the loading
# screen's orange "Loading.." label and ring (bottom right) are gone, so the picture shows the
# scene itself; a slow machine keeps the loading screen up for seconds after the scene's load
# line. Once the loading screen has gone, the scene is given a second to fade in (as it is
# after its load line when no loading screen was seen). Returns 1, keeping the last picture,
# when SECONDS pass first.
shot_when_loaded() {
  local i orange
  for ((i = 0; i < $2 * 2; ++i)); do
    sleep $([ "$i" = 0 ] && echo 1 || echo 0.5)
    shot "$1"
    # Share of the bottom right corner's pixels in the label's orange (0.95, 0.62, 0.15): about
    # 0.027 while the label and ring show, under 0.003 for anything else drawn there.
    orange=$(convert "$out/$1.png" -gravity SouthEast -crop 34%x14%+0+0 +repage -fuzz 12% \
      -fill white -opaque 'rgb(242,158,38)' -fill black +opaque white -colorspace Gray -format '%[fx:mean]' info:)
    if awk -v o="$orange" 'BEGIN { exit !(o < 0.01) }'; then
      [ "$i" = 0 ] && return 0
      sleep 1
      shot "$1"
      return 0
    fi
  done
  echo "timed out after $2 s waiting for the loading screen to leave $1 (orange share $orange)"
  return 1
}

# luma FILE X Y: the brightness (0..255) of one pixel of a picture.
luma() { convert "$1" -crop 1x1+"$2"+"$3" -colorspace Gray -format '%[fx:int(255*p{0,0})]' info:; }
