#!/usr/bin/env bash
# A second start that cannot reach the running copy's socket (it looks in another
# runtime folder) finds the data folder locked: it says "Application is already running"
# in a message box, ends with exit code 0 once that is answered, and has loaded and
# written no table. The first copy runs on and ends as usual.
source "$DESKTOP_LIB"
desktop_start
velmora_start
main="$(wait_window '^Velmora')"
focus_window "$main"
# Alt+F4 and a fresh start give the folder its table files, which the second start
# must then leave alone.
keys alt+F4
[ "$(wait_exit)" = 0 ] || desktop_fail "the first run did not end cleanly"
velmora_start
first=$VELMORA_PID
first_run=$VELMORA_RUN
main="$(wait_window '^Velmora')"
data="$(velmora_data)"
before="$(cd "$data" && ls -la --time-style=full-iso && sha256sum -- *)"

other="$DT/runtime-other"
mkdir -p "$other" && chmod 700 "$other"
XDG_RUNTIME_DIR="$other" velmora_start
second_run=$VELMORA_RUN
# The box is the visible window named "Velmora" that is not the first copy's.
other_velmora_window() { xdotool search --onlyvisible --name '^Velmora$' 2>/dev/null | grep -vx "$main" | head -n 1; }
wait_for "the second start's message box" sh -c "xdotool search --onlyvisible --name '^Velmora\$' | grep -vxq '$main'"
box="$(other_velmora_window)"
[ "$(xdotool getwindowpid "$box")" = "$VELMORA_PID" ] || desktop_fail "the box is not the second start's"
focus_window "$box"
screenshot second-start-refused >/dev/null
keys Return
code="$(wait_exit "$second_run")"
[ "$code" = 0 ] || desktop_fail "the second start ended with $code"
after="$(cd "$data" && ls -la --time-style=full-iso && sha256sum -- *)"
[ "$before" = "$after" ] || desktop_fail "the second start changed the data folder"
kill -0 "$first" || desktop_fail "the first copy is gone"

VELMORA_PID=$first VELMORA_RUN=$first_run
focus_window "$main"
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
[ -s "$data/pendra.ini" ] || desktop_fail "the settings were not written"
echo PASS
