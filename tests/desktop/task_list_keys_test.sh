#!/usr/bin/env bash
# The task list as a keyboard user meets it: a row reached by Home and Down is renamed
# with F2 (no click has put the focus into its Title cell), and the new title is read back
# from todo.tbl after File > Exit. On the way a checked-off (green) task is selected and
# the notes pane takes the focus: the list's unfocused selection is one colour from the
# row's first cell to the window's right edge, the part right of the last column too.
source "$DESKTOP_LIB"
: "${DESKTOP_TASKS:?DESKTOP_TASKS must name the task helper}"
desktop_start
data="$(velmora_data)"
mkdir -p "$data"
# The rows stand in title order.
"$DESKTOP_TASKS" write "$data/todo.tbl" "done:Archive the letters" "Buy milk" "done:Clean the garage" \
  "done:Dust the shelves"
completed="#80ff80"  # CompletedBkColor's default, light green
selected="#80ffff"   # SelectedBkColor's default: the focused selection

velmora_start
main="$(wait_window '^Velmora$')"
focus_window "$main"
keys Home Down F2
type_text "Buy oat milk"
keys Return Down

# Where the third row is, in a picture of the main window: the first green run at the
# window's right edge is the first row; the third run at least 8 pixels high from there,
# down a line through the check-box column's empty part, is the third row (the grid lines
# between rows are one pixel high). Prints the row's colour there and at the right edge.
third_row_colours() {
  local shot="$1" width far top height colour row=0 first
  width="$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: \([0-9]*\)x.*/\1/p')"
  far=$((width - 20))
  first="$("$DESKTOP_SHOT" runs "$shot" "$far" | awk -v c="$completed" '$3 == c { print $1; exit }')"
  [ -n "$first" ] || return 1
  while read -r top height colour; do
    [ "$top" -ge "$first" ] && [ "$height" -ge 8 ] || continue
    row=$((row + 1))
    if [ $row = 3 ]; then
      echo "$colour $("$DESKTOP_SHOT" pixel "$shot" "$far" $((top + height / 2)))"
      return 0
    fi
  done < <("$DESKTOP_SHOT" runs "$shot" 26)
  return 1
}

# The list shows its selection unfocused once the row's cell is no longer the focused
# selection colour.
unfocused_selection_shown() {
  local colours
  colours="$(third_row_colours "$(screenshot task-list-unfocused-completed "$main")")" || return 1
  [ "${colours%% *}" != "$selected" ] && [ "${colours%% *}" != "$completed" ]
}

# Into the notes pane: the list loses the focus and keeps "Clean the garage" selected.
geometry="$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')"
click "$main" $((${geometry%x*} / 2)) $((${geometry#*x} - 60))
# Had F2 opened no editor, the typing would have searched and Enter opened the task's
# editor, which keeps the focus.
wait_for "the list to show its selection unfocused (no task editor in the way)" unfocused_selection_shown
colours="$(third_row_colours "$DT/task-list-unfocused-completed.png")"
cell="${colours%% *}" edge="${colours##* }"
[ "$edge" = "$cell" ] ||
  desktop_fail "the selected row is $cell in its cells but $edge right of the last column"

focus_window "$main"
keys alt+f x
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
titles="$("$DESKTOP_TASKS" titles "$data/todo.tbl")"
expected="$(printf '%s\n' "Archive the letters" "Buy oat milk" "Clean the garage" "Dust the shelves")"
[ "$titles" = "$expected" ] || desktop_fail "the tasks saved are: $titles"
echo PASS
