#!/usr/bin/env bash
# Every page of the options dialog changed and applied with OK, without a restart, as a
# user does it; then what the change brings is used at once: "Always on top" keeps the
# window above the rest while its questions, the help and the folder picker still come up
# in front of it; the tabs by status give a new task the status of the tab it was added
# on, and the filter whose only condition the tabs took over goes off. On the way: a
# title of two words typed into the list finds its task without ticking a box, the menu
# key opens the list's menu on the focused row, and Escape and Enter close the font
# dialog. What was applied is in the settings at exit and again after a restart.
source "$DESKTOP_LIB"
: "${DESKTOP_TASKS:?DESKTOP_TASKS must name the task helper}"
desktop_start
data="$(velmora_data)"
mkdir -p "$data"
# A filter whose only condition is the status; every tab of the status tabs to come.
printf '[General]\nHideZeroTabs=0\n[Filter]\nFilterOn=1\nFilterStatus=0;1\n' >"$data/pendra.ini"
"$DESKTOP_TASKS" write "$data/todo.tbl" "Water the plants" "Buy milk" "Call Ann"

# Where the window manager stacks a window, bottom first (-1: not at all).
stack_position() {
  local hex w i=0
  hex="$(printf '0x%x' "$1")"
  for w in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,/ /g'); do
    [ "$w" = "$hex" ] && { echo "$i"; return 0; }
    i=$((i + 1))
  done
  echo -1
}

# The window given comes up in front of the main window, which stays on top.
in_front_of_main() {
  [ "$(stack_position "$1")" -gt "$(stack_position "$MAIN")" ] ||
    desktop_fail "window $1 ($(xdotool getwindowname "$1")) is behind the main window"
}

# The main window, once it stays on top.
main_on_top() {
  local w
  for w in $(program_windows '^Velmora$'); do
    [[ "$(xprop -id "$w" _NET_WM_STATE 2>/dev/null)" == *_NET_WM_STATE_ABOVE* ]] && { echo "$w"; return 0; }
  done
  return 1
}

# A visible window of the program that is none of the windows given.
other_window() {
  local w
  for w in $(program_windows); do
    case " $* " in *" $w "*) continue ;; esac
    echo "$w"
    return 0
  done
  return 1
}

options_page() {
  click "$OPTIONS" "$1" 21
}

velmora_start
MAIN="$(wait_window '^Velmora$')"
focus_window "$MAIN"
# The pointer far from the list: a menu opened by the keyboard must not follow it.
xdotool mousemove 1270 1010

# "buy m": the space belongs to the title typed, and no task is ticked by it.
keys End
type_text "buy m"
# The menu key: the list's menu on the focused row (the first, "Buy milk"), near the top.
keys Menu
wait_for "the list's menu" other_window "$MAIN"
menu="$(other_window "$MAIN")"
main_y="$(xdotool getwindowgeometry "$MAIN" | sed -n 's/.*Position: [0-9]*,\([0-9]*\).*/\1/p')"
menu_y="$(xdotool getwindowgeometry "$menu" | sed -n 's/.*Position: [0-9]*,\([0-9]*\).*/\1/p')"
screenshot options-live-list-menu >/dev/null
[ "$menu_y" -lt $((main_y + 180)) ] || desktop_fail "the menu opened at y $menu_y, far below the first row (window at $main_y)"
keys Escape
wait_for "the list's menu to close" sh -c "! xdotool search --onlyvisible --pid $VELMORA_PID 2>/dev/null | grep -qx $menu"

# The options, page by page.
focus_window "$MAIN"
keys F12
OPTIONS="$(wait_window '^Edit Options$')"
focus_window "$OPTIONS"
# General: Always on top and Confirm "Exit"; the notes font dialog closed by Escape,
# then by Enter.
click "$OPTIONS" 40 79
click "$OPTIONS" 407 79
for key in Escape Return; do
  click "$OPTIONS" 72 326
  font="$(wait_window '^Font')"
  focus_window "$font"
  keys "$key"
  wait_window_gone '^Font'
done
screenshot options-live-general "$OPTIONS" >/dev/null
# Toolbar: no captions under the buttons.
options_page 100
click "$OPTIONS" 28 487
# Tab Filter: tabs by status, above the list.
options_page 160
click "$OPTIONS" 40 105
click "$OPTIONS" 354 79
screenshot options-live-tab-filter "$OPTIONS" >/dev/null
# Fields: the ID column shown.
options_page 215
click "$OPTIONS" 379 380
# List: solid grid lines and short column captions.
options_page 255
click "$OPTIONS" 224 131
click "$OPTIONS" 361 131
# Defaults: new tasks are urgent.
options_page 302
click "$OPTIONS" 163 81
keys End Return
screenshot options-live-defaults "$OPTIONS" >/dev/null
keys Return
wait_window_gone '^Edit Options$'

# Always on top took the window above the rest (the window is made anew for it).
wait_for "the window to stay on top" main_on_top
MAIN="$(main_on_top)"
focus_window "$MAIN"
# Its question comes up in front of it.
keys Home Delete
question="$(wait_window '^Message')"
in_front_of_main "$question"
screenshot options-live-question-in-front >/dev/null
focus_window "$question"
keys n
wait_window_gone '^Message'
# And so does the help.
focus_window "$MAIN"
keys F1
help="$(wait_window 'Help')"
in_front_of_main "$help"
focus_window "$help"
keys Escape
wait_window_gone 'Help'
# And the backup's folder picker.
focus_window "$MAIN"
keys alt+f b
wait_for "the folder picker" other_window "$MAIN"
picker="$(other_window "$MAIN")"
in_front_of_main "$picker"
focus_window "$picker"
keys Escape
wait_for "the folder picker to close" sh -c "! xdotool search --onlyvisible --pid $VELMORA_PID 2>/dev/null | grep -qx $picker"

# The status tabs stand above the list: the second tab, "Open", takes a new task.
focus_window "$MAIN"
keys shift+Tab Right
keys F4
editor="$(wait_window '^New Task$')"
focus_window "$editor"
type_text "Opened on its tab"
keys Return
wait_window_gone '^New Task$'

# Confirm "Exit" asks, in front of the window.
focus_window "$MAIN"
keys alt+f x
question="$(wait_window '^Message')"
in_front_of_main "$question"
focus_window "$question"
keys Return
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
[ ! -s "$VELMORA_RUN.err" ] || desktop_fail "standard error: $(head -c 2000 "$VELMORA_RUN.err")"

states="$("$DESKTOP_TASKS" states "$data/todo.tbl" | tr '\n' ' ')"
echo "tasks: $states"
[[ "$states" == *"Buy milk|0|"* ]] || desktop_fail "typing a title ticked a task: $states"
[[ "$states" == *"Opened on its tab|1|4 "* ]] || desktop_fail "the new task lacks its tab's status or the default priority: $states"
ini="$(tr -d '\r' <"$data/pendra.ini")"
for setting in AlwaysOnTop=1 ConfirmExit=1 ButtonText=0 QuickFilterMode=1 TabPosition=0 DisplayID=1 DottedGrid=0 \
  ShortColumnNames=1 DefaultPriority=4 FilterOn=0; do
  grep -qx "$setting" <<<"$ini" || desktop_fail "the settings lack $setting"
done

# A second start keeps the window on top.
velmora_start
wait_window '^Velmora$' >/dev/null
wait_for "the window to stay on top after a restart" main_on_top
MAIN="$(main_on_top)"
screenshot options-live-second-start "$MAIN" >/dev/null
focus_window "$MAIN"
keys alt+f x
question="$(wait_window '^Message')"
focus_window "$question"
keys Return
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code at the second start"
echo PASS
