# Sourced by the tray tests after lib.sh: the program's main window, its tray icon and
# the icon's menu, told apart among the program's windows by their kind.

velmora_running() { kill -0 "$VELMORA_PID" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$VELMORA_PID/status"; }

# The visible windows of the program, one "id kind" a line. The kind is "icon" for the
# tray icon (a window the tray host embeds, marked to be left alone by the window
# manager), "menu" for a window titled "Velmora" put up for another (the icon's menu),
# "main" for the other window titled "Velmora" and "other" for the rest.
velmora_windows() {
  local w kind
  for w in $(program_windows); do
    if xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _KDE_NET_WM_WINDOW_TYPE_OVERRIDE; then
      kind=icon
    elif [ "$(xdotool getwindowname "$w" 2>/dev/null)" != Velmora ]; then
      kind=other
    elif xprop -id "$w" WM_TRANSIENT_FOR 2>/dev/null | grep -q 'window id'; then
      kind=menu
    else
      kind=main
    fi
    echo "$w $kind"
  done
}
main_window_id() { velmora_windows | awk '$2 == "main" { print $1; exit }'; }
tray_icon_id() { velmora_windows | awk '$2 == "icon" { print $1; exit }'; }
tray_menu_id() { velmora_windows | awk '$2 == "menu" { print $1; exit }'; }
main_window_shown() { [ -n "$(main_window_id)" ]; }
main_window_hidden() { [ -z "$(main_window_id)" ]; }
tray_menu_shown() { [ -n "$(tray_menu_id)" ]; }

# Waits for the main window; prints its id.
wait_main_window() {
  wait_for "the main window" main_window_shown
  main_window_id
}

# Opens the tray icon's menu with a right click and picks the item at the place given
# among its items (1 Restore, 2 Add Task..., 3 Exit).
tray_menu() {
  local icon WINDOW X Y WIDTH HEIGHT SCREEN
  icon="$(tray_icon_id)"
  [ -n "$icon" ] || desktop_fail "the program has no tray icon"
  eval "$(xdotool getwindowgeometry --shell "$icon")"
  click "$icon" $((WIDTH / 2)) $((HEIGHT / 2)) 3
  wait_for "the tray icon's menu" tray_menu_shown
  local i
  for ((i = 0; i < $1; i++)); do keys Down; done
  keys Return
}

window_closed() { ! grep -qx "$1" <<<"$(program_windows)"; }
wait_closed() { wait_for "window $1 to close" window_closed "$1"; }

# Starts the display with a tray host and writes the settings of a first start with
# "Use system tray" on and the tasks given (as desktop_tasks write takes them); DATA is
# the data folder.
tray_desktop_start() {
  desktop_start --tray
  DATA="$(velmora_data)"
  mkdir -p "$DATA"
  printf '[General]\nUseSystemTray=1\n' >"$DATA/pendra.ini"
  "$DESKTOP_TASKS" write "$DATA/todo.tbl" "$@"
}
