#!/usr/bin/env bash
# A settings file whose window bounds no screen can hold (a size of 100000 or of the
# largest number, a corner far off to the top left): the window opens no larger than
# the screen with its title bar on it, F4 opens the task editor at once, and the file
# written back at the end holds the fitted bounds and every other key as it was.
source "$DESKTOP_LIB"
desktop_require xwininfo
desktop_start
data="$(velmora_data)"
ini="$data/pendra.ini"
screen_width=1280 screen_height=1024

# A first run writes a whole settings file to start from.
velmora_start
focus_window "$(wait_window '^Velmora$')"
keys alt+F4
[ "$(wait_exit)" = 0 ] || desktop_fail "the first run did not end cleanly"
[ -s "$ini" ] || desktop_fail "the first run wrote no settings"

bounds_keys='^(Left|Top|Width|Height)='
# Every line of the settings file but the window's bounds.
other_keys() { grep -Ev "$bounds_keys" "$1"; }
# The value of a key of [General].
general() { sed -n "/^\[General\]/,/^\[/s/^$1=//p" "$ini" | tr -d '\r'; }

# Stores the bounds given, starts the program, checks the window and the editor, ends it.
run_with_bounds() {
  local left="$1" top="$2" width="$3" height="$4"
  sed -i -E "s/^Left=.*/Left=$left/; s/^Top=.*/Top=$top/; s/^Width=.*/Width=$width/; s/^Height=.*/Height=$height/" "$ini"
  other_keys "$ini" >"$DT/before.ini"

  velmora_start
  local main
  main="$(wait_window '^Velmora$')"
  # The window with the window manager's frame, its title bar included.
  local info x y w h extents frame_left frame_right frame_top frame_bottom
  info="$(xwininfo -id "$main")"
  wait_for "the window manager's frame" sh -c "xprop -id $main _NET_FRAME_EXTENTS | grep -q ' = '"
  extents="$(xprop -id "$main" _NET_FRAME_EXTENTS | sed 's/.* = //; s/,//g')"
  read -r frame_left frame_right frame_top frame_bottom <<<"$extents"
  x=$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") - frame_left))
  y=$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") - frame_top))
  w=$(($(sed -n 's/.*Width: *//p' <<<"$info") + frame_left + frame_right))
  h=$(($(sed -n 's/.*Height: *//p' <<<"$info") + frame_top + frame_bottom))
  echo "stored $left,$top ${width}x$height: framed window at $x,$y ${w}x$h" >&2
  [ "$w" -le $screen_width ] && [ "$h" -le $screen_height ] ||
    desktop_fail "stored ${width}x$height: the window is ${w}x$h on a ${screen_width}x$screen_height screen"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le $screen_width ] && [ "$y" -lt $screen_height ] ||
    desktop_fail "stored corner $left,$top: the window's title bar is off the screen at $x,$y (${w}x$h)"

  focus_window "$main"
  keys F4
  local editor
  editor="$(wait_window '^New Task$')"
  focus_window "$editor"
  screenshot "saved-bounds-${width}" >/dev/null
  keys Escape
  wait_window_gone '^New Task$'
  focus_window "$main"
  keys alt+F4
  [ "$(wait_exit)" = 0 ] || desktop_fail "the run with ${width}x$height did not end cleanly"

  other_keys "$ini" | diff "$DT/before.ini" - >&2 || desktop_fail "keys other than the bounds changed"
  local saved_left saved_top saved_width saved_height
  saved_left="$(general Left)" saved_top="$(general Top)"
  saved_width="$(general Width)" saved_height="$(general Height)"
  [ "$saved_width" -le $screen_width ] && [ "$saved_height" -le $screen_height ] ||
    desktop_fail "written back: ${saved_width}x$saved_height"
  [ "$saved_left" -ge 0 ] && [ "$saved_top" -ge 0 ] && [ $((saved_left + saved_width)) -le $screen_width ] &&
    [ "$saved_top" -lt $screen_height ] || desktop_fail "written back: corner $saved_left,$saved_top"
}

run_with_bounds -99999 -99999 100000 100000
run_with_bounds 5 5 2147483647 2147483647
echo PASS
