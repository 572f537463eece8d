#!/usr/bin/env bash
# A second start that cannot reach the running copy's socket (it looks in another
# runtime folder) finds the data folder locked: it says "Application is already running"
# in a message box, ends with exit code 0 once that is answered, and has loaded and
# written no table. The first copy runs on and ends as usual.
source "$DESKTOP_LIB"
desktop_start
velmora_start
first=$VELMORA_PID
main="$(wait_window '^Velmora')"
focus_window "$main"
# Alt+F4 and a fresh start give the folder its table files, which the second start
# must then leave alone.
keys alt+F4
[ "$(wait_exit)" = 0 ] || desktop_fail "the first run did not end cleanly"
velmora_start
first=$VELMORA_PID
main="$(wait_window '^Velmora')"
data="$(velmora_data)"
before="$(cd "$data" && ls -la --time-style=full-iso && sha256sum -- *)"

other="$DT/runtime-other"
mkdir -p "$other" && chmod 700 "$other"
XDG_RUNTIME_DIR="$other" velmora_start
second=$VELMORA_PID
box="$(wait_window '^Velmora$')"
[ -n "$box" ] || desktop_fail "no message box"
focus_window "$box"
screenshot second-start-refused >/dev/null
keys Return
code="$(wait_exit "$second")"
[ "$code" = 0 ] || desktop_fail "the second start ended with $code"
after="$(cd "$data" && ls -la --time-style=full-iso && sha256sum -- *)"
[ "$before" = "$after" ] || desktop_fail "the second start changed the data folder"
kill -0 "$first" || desktop_fail "the first copy is gone"

VELMORA_PID=$first
focus_window "$main"
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
[ -s "$data/todo.tbl" ] || desktop_fail "todo.tbl was not written"
echo PASS
