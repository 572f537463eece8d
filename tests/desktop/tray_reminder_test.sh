#!/usr/bin/env bash
# With "Use system tray" on and the window in the tray, reminder windows are the only
# windows on the screen. Acknowledging one must not end the program: the next reminder
# still comes, and so does the one closed unanswered, at the following pass.
source "$DESKTOP_LIB"
source "$(dirname "${BASH_SOURCE[0]}")/tray_lib.sh"
tray_desktop_start "remind:Water the plants" "remind:Call the plumber"
data="$DATA"

# A reminder window other than the one named (or none) is on the screen, or the program ended.
reminder_or_end() {
  local shown
  shown="$(window_of '^Reminder')"
  ! velmora_running || { [ -n "$shown" ] && [ "$shown" != "$1" ]; }
}
# Waits for a reminder window other than the one given (a pass comes every 25 seconds),
# failing as soon as the program ends instead; focuses it and sets REMINDER to its id.
next_reminder() {
  wait_for "a reminder window ($2)" reminder_or_end "$1"
  velmora_running || desktop_fail "the program ended while it waited in the tray ($2)"
  REMINDER="$(window_of '^Reminder')"
  focus_window "$REMINDER"
}

velmora_start
main="$(wait_main_window)"
# The title bar's close, asked of the main window itself through the window manager:
# the first reminder may already be up and have the keyboard, so Alt+F4 could reach it.
wmctrl -ic "$main"
wait_for "the window to go to the tray" main_window_hidden

next_reminder none "first pass"
screenshot reminder-from-tray >/dev/null
keys Return  # "OK, I've got it"
next_reminder "$REMINDER" "the second task's, after the first was acknowledged"
keys Escape  # closed unanswered: it comes again at the next pass
next_reminder "$REMINDER" "the next pass"
keys Return
wait_closed "$REMINDER"
velmora_running || desktop_fail "the program ended after the last reminder"
kill -TERM "$VELMORA_PID"
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
"$DESKTOP_TASKS" reminders "$data/todo.tbl" >"$DT/reminders.out"
grep -qx "Water the plants off" "$DT/reminders.out" || desktop_fail "$(cat "$DT/reminders.out")"
grep -qx "Call the plumber off" "$DT/reminders.out" || desktop_fail "$(cat "$DT/reminders.out")"
echo PASS
