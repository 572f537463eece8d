#!/usr/bin/env bash
# With "Use system tray" on: the title bar's close takes the window to the tray; a task
# editor opened from the tray's menu and cancelled there leaves the program running (it
# was the last window on the screen); Restore brings the window back; File > Exit then
# ends the program (exit code 0) and the task just added is in todo.tbl.
source "$DESKTOP_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/tray_lib.sh"
tray_desktop_start "Book the ferry"
data="$DATA"

velmora_start
main="$(wait_main_window)"
focus_window "$main"
keys alt+F4
wait_for "the window to go to the tray" main_window_hidden
velmora_running || desktop_fail "the title bar's close ended the program instead of going to the tray"
screenshot in-tray >/dev/null

tray_menu 2
editor="$(wait_window '^New Task')"
focus_window "$editor"
screenshot editor-from-tray >/dev/null
keys Escape
wait_closed "$editor"

# The program answers its tray menu again: it did not end with the editor.
tray_menu 1
main="$(wait_main_window)"
velmora_running || desktop_fail "the program ended when the editor closed"
focus_window "$main"
keys F4
editor="$(wait_window '^New Task')"
focus_window "$editor"
type_text "Renew the passport"
keys Return
wait_closed "$editor"
focus_window "$main"
keys alt+f x
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
titles="$("$DESKTOP_TASKS" titles "$data/todo.tbl")"
grep -qx "Book the ferry" <<<"$titles" || desktop_fail "the first task is gone: $titles"
grep -qx "Renew the passport" <<<"$titles" || desktop_fail "the task added before Exit was not saved: $titles"
echo PASS
