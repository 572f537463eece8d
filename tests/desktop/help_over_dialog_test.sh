#!/usr/bin/env bash
# Help asked for from a modal dialog (F1 in the new-task editor): the help window comes
# up above the editor, away from the screen's top-left corner, takes the keyboard while
# the editor is open, and Esc closes it and leaves the editor open. Then the Help button
# brings it back, and the program ends cleanly without a word on standard error.
source "$DESKTOP_LIB"
desktop_start
velmora_start
main="$(wait_window '^Velmora')"
focus_window "$main"

# The window that has the keyboard once its title starts as given; prints its id.
active_named() {
  wait_for "a window named \"$1\" to take the keyboard" \
    sh -c "xdotool getwindowname \"\$(xdotool getactivewindow)\" | grep -q '$1'"
  xdotool getactivewindow
}

# Waits until the window of that id is no longer on the screen (closed or hidden). By id:
# a search by title also finds windows whose other names hold the text.
wait_gone() {
  wait_for "window $1 to go" sh -c "! xwininfo -id $1 2>/dev/null | grep -q IsViewable"
}

# True when window $2 is stacked above window $1.
stacked_above() {
  local order below above
  order="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g')"
  below="$(printf '%s\n' "$order" | grep -n -i "^$(printf '0x%x' "$1")$" | cut -d: -f1)"
  above="$(printf '%s\n' "$order" | grep -n -i "^$(printf '0x%x' "$2")$" | cut -d: -f1)"
  [ -n "$below" ] && [ -n "$above" ] && [ "$above" -gt "$below" ]
}

keys F4
editor="$(active_named '^New Task')"
keys F1
help="$(active_named '^Velmora Help')"
wait_for "the help above the editor" stacked_above "$editor" "$help"
eval "$(xdotool getwindowgeometry --shell "$help")"
[ "$X" -gt 40 ] && [ "$Y" -gt 40 ] || desktop_fail "the help opened at $X,$Y, in the corner"
screenshot help-over-editor >/dev/null

# Keys reach it (a window blocked by the dialog would drop them): Esc closes the help
# alone, and the editor has the keyboard again.
keys Escape
wait_gone "$help"
[ "$(active_named '^New Task')" = "$editor" ] || desktop_fail "the editor did not get the keyboard back"

# The editor's Help button (Alt+H) opens the help once more, above the editor.
keys alt+h
help="$(active_named '^Velmora Help')"
wait_for "the help above the editor again" stacked_above "$editor" "$help"
keys Escape
wait_gone "$help"

active_named '^New Task' >/dev/null
keys Escape
wait_gone "$editor"
close_quietly "$main"
echo PASS
