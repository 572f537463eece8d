#!/usr/bin/env bash
# The main window as a user meets it: three tasks are added through the editor, and the
# options' Toolbar page, the category editor's picker and the print wizard's Fonts and
# Colors pages are pictured; at the next start the keyboard is in the task list at once (Space checks the first task off,
# so Archive Tasks can run and archives it); the window is pictured with the list
# focused and unfocused, and with the quick-filter tabs on the left.
source "$DESKTOP_LIB"
desktop_require_pdf_queue
desktop_start
velmora_start
main="$(wait_window '^Velmora')"
focus_window "$main"
for title in "Water the plants" "Pay the rent" "Call the bank"; do
  focus_window "$main"
  keys F4
  focus_window "$(wait_window '^New Task')"
  type_text "$title"
  keys Return
  wait_window_gone '^New Task'
done
# The options' Toolbar page: each button with its own picture.
focus_window "$main"
keys F12
options="$(wait_window '^Edit Options')"
click "$options" 100 21
screenshot options-toolbar "$options" >/dev/null
focus_window "$options"
keys Escape
wait_window_gone '^Edit Options'
# The category editor's picture picker, dropped down: every number whole. The list is a
# window of its own: the first Escape closes it, and only once it is gone does the next
# Escape reach the editor.
focus_window "$main"
keys F6
categories="$(wait_window '^Edit Categories')"
focus_window "$categories"
shown="$(window_count)"
keys Tab Tab alt+Down
wait_for "the picker to drop down" windows_more_than "$shown"
screenshot category-picker >/dev/null
keys Escape
wait_for "the picker to close" windows_at_most "$shown"
focus_window "$categories"
keys Escape
wait_window_gone '^Edit Categories'
# The print wizard's Fonts and Colors pages, with the "PDF file" printer chosen.
focus_window "$main"
keys ctrl+p
wizard="$(wait_window '^Print To-Do list')"
click "$wizard" 47 62
# Its paper source and a size, on the Paper page.
click "$wizard" 87 20
click "$wizard" 92 77
click "$wizard" 305 105
focus_window "$wizard"
keys Down Return
click "$wizard" 183 20
screenshot wizard-fonts "$wizard" >/dev/null
click "$wizard" 231 20
screenshot wizard-colors "$wizard" >/dev/null
focus_window "$wizard"
keys Escape
wait_window_gone '^Print To-Do list'
focus_window "$main"
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "first run: exit code $code"

velmora_start
main="$(wait_window '^Velmora')"
focus_window "$main"
screenshot main-window-focused "$main" >/dev/null
# No Tab first: Space reaches the first row's check box only when the list has the
# keyboard, and only a task checked off lets Archive Tasks (F8) ask its question. The
# rows stand in title order: "Call the bank" is first.
keys space
keys F8
wait_window '^Message$' >/dev/null
keys Return
wait_window_gone '^Message$'
wait_for "the archive to hold the checked task" grep -a -q "Call the bank" "$(velmora_data)/archive.tbl"
# Into the notes pane: the list loses the focus, its selected row its selection colour.
geometry="$(xdotool getwindowgeometry "$main" | sed -n 's/.*Geometry: //p')"
click "$main" $((${geometry%x*} / 2)) $((${geometry#*x} - 60))
screenshot main-window-unfocused "$main" >/dev/null
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "second run: exit code $code"

# The status tabs on the left, several lines asked for: the bar still reaches every tab.
ini="$(velmora_data)/pendra.ini"
sed -i -e 's/^QuickFilterMode=.*/QuickFilterMode=1/' -e 's/^TabPosition=.*/TabPosition=2/' \
  -e 's/^MultiTabLines=.*/MultiTabLines=1/' "$ini"
grep -q '^QuickFilterMode=1' "$ini" || desktop_fail "the settings file has no QuickFilterMode"
velmora_start
main="$(wait_window '^Velmora')"
focus_window "$main"
screenshot main-window-tabs-left "$main" >/dev/null
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "third run: exit code $code"
echo PASS
