#!/usr/bin/env bash
# The quick-filter tabs' options changed while the window is up, as a user changes them:
# with a tab per category (31 of them), the Options dialog's Tab Filter page moves the
# tabs Top, Bottom, Left and Right with Multi lines on and off, clicked and closed with
# OK. After each OK the window shows the tabs on their side at once and the list beside
# them with its rows (the selected row's colour is looked for in a picture of the
# window). The tab under the pointer lights up with Hot track on. Each position is
# pictured.
source "$DESKTOP_LIB"
desktop_start
data="$(velmora_data)"
"$DESKTOP_TASK_LIST" "$data" 62 7 31 >/dev/null
ini="$data/pendra.ini"
sed -i -e 's/^QuickFilterMode=.*/QuickFilterMode=3/' -e 's/^HideZeroTabs=.*/HideZeroTabs=0/' \
  -e 's/^TabPosition=.*/TabPosition=1/' -e 's/^MultiTabLines=.*/MultiTabLines=0/' -e 's/^TabHotTrack=.*/TabHotTrack=1/' "$ini"
grep -q '^QuickFilterMode=3' "$ini" || desktop_fail "the settings file has no QuickFilterMode"

velmora_start
main="$(wait_window '^Velmora')"
focus_window "$main"
geometry="$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')"
[ "$geometry" = 900x650 ] || desktop_fail "the window is $geometry, the clicks below are placed for 900x650"

# The selected row's colour (the focused list's selection) in a picture of the window:
# "x y width height", or "none".
selected_row() {
  local shot
  shot="$(screenshot row-probe "$main")"
  "$DESKTOP_SHOT" box "$shot" 80ffff
}

# The list shows its selected row, wide enough to read, where `where` says, e.g.
# list_shows 'x >= 20'; the row's box is x, y, w, h.
list_shows() {
  local box x y w h
  box="$(selected_row)"
  [ "$box" != none ] || return 1
  read -r x y w h <<<"$box"
  [ "$w" -ge 200 ] && [ "$h" -ge 10 ] && (( $1 ))
}

# The tabs stand at the bottom on one line; the second tab ("Home (2)") shows its tasks.
click "$main" 165 613
wait_for "the Home tab's rows" list_shows 'x < 10 && x + w > 880'
read -r _ bottom_row_y _ _ <<<"$(selected_row)"

# Hot track: the pointer over the third tab changes how it looks.
xdotool mousemove --window "$main" --sync 450 300
before="$(screenshot hot-before "$main")"
xdotool mousemove --window "$main" --sync 244 613
hot_tab_lit() {
  local after code=0
  after="$(screenshot hot-after "$main")"
  "$DESKTOP_SHOT" same "$before" "$after" 214 604 60 20 || code=$?
  [ "$code" = 1 ]
}
wait_for "the tab under the pointer to light up" hot_tab_lit
xdotool mousemove --window "$main" --sync 450 300

# The Options dialog's Tab Filter page: Tab Position, Multi lines (on by itself for Left
# and Right), OK.
multi=0
set_tab_options() {
  local position="$1" want_multi="$2" options
  focus_window "$main"
  keys F12
  options="$(wait_window '^Edit Options')"
  click "$options" 165 21
  case "$position" in
    top) click "$options" 355 79 ;;
    bottom) click "$options" 355 105 ;;
    left) click "$options" 355 131; multi=1 ;;
    right) click "$options" 355 157; multi=1 ;;
  esac
  if [ "$multi" != "$want_multi" ]; then
    click "$options" 28 247
    multi="$want_multi"
  fi
  click "$options" 442 551
  wait_window_gone '^Edit Options'
}

# Position, Multi lines, where the list's selected row must then be, and the picture.
# Several lines of 31 tabs take far more room beside the list than one line: each step
# can be told from the one before it.
while read -r -u 3 position want_multi where picture; do
  set_tab_options "$position" "$want_multi"
  wait_for "the list beside the tabs $position (multi lines $want_multi)" list_shows "$where"
  [ "$picture" = - ] || screenshot "$picture" "$main" >/dev/null
done 3<<EOF
top 0 x<10&&x+w>880&&y>=$((bottom_row_y+20)) tabs-live-top
bottom 1 x<10&&x+w>880&&y<$((bottom_row_y+5)) tabs-live-bottom-multi-lines
left 1 x>=100&&x+w>880 tabs-live-left
right 1 x<10&&x+w<=800 tabs-live-right
right 0 x<10&&x+w>850&&x+w<=880 tabs-live-right-one-line
top 1 x<10&&x+w>880&&y>=$((bottom_row_y+60)) tabs-live-top-multi-lines
bottom 0 x<10&&x+w>880&&y<$((bottom_row_y+5)) tabs-live-bottom
EOF

focus_window "$main"
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
grep -q '^TabPosition=1' "$ini" && grep -q '^MultiTabLines=0' "$ini" ||
  desktop_fail "the last tab options were not kept: $(grep -E '^(TabPosition|MultiTabLines)=' "$ini" | tr '\n' ' ')"
echo PASS
