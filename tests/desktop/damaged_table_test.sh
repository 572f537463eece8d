#!/usr/bin/env bash
# A damaged table file at start. An empty todo.tbl beside a good safety copy: the
# program asks, Return starts from the copy, the tasks are back and the empty file is
# kept beside it. A cut cat.tbl without a safety copy: the start ends with exit code 1
# after saying so, and the data folder is as it was.
source "$DESKTOP_LIB"
: "${DESKTOP_TASKS:?DESKTOP_TASKS must name the task helper}"
desktop_start
data="$(velmora_data)"
mkdir -p "$data"
"$DESKTOP_TASKS" write "$data/todo.~tbl" "Water the plants" "Buy milk" "Call Ann"
: >"$data/todo.tbl"

velmora_start
question="$(wait_window '^Message$')"
focus_window "$question"
screenshot damaged-table-question "$question" >/dev/null
keys Return
main="$(wait_window '^Velmora$')"
focus_window "$main"
screenshot damaged-table-restored "$main" >/dev/null
keys alt+F4
[ "$(wait_exit)" = 0 ] || desktop_fail "the run from the safety copy did not end cleanly"
titles="$("$DESKTOP_TASKS" titles "$data/todo.tbl")"
[ "$titles" = $'Water the plants\nBuy milk\nCall Ann' ] || desktop_fail "the tasks are not back: $titles"
[ -f "$data/todo.tbl.damaged" ] && [ ! -s "$data/todo.tbl.damaged" ] ||
  desktop_fail "the damaged file was not kept: $(ls -la "$data")"

# A list file cut short, with no safety copy of its own.
rm -f "$data/cat.~tbl"
head -c 6 "$data/cat.tbl" >"$DT/cat.cut" && mv "$DT/cat.cut" "$data/cat.tbl"
before="$(cd "$data" && ls -la --time-style=full-iso && sha256sum -- *)"
velmora_start
box="$(wait_window '^Application Error$')"
focus_window "$box"
screenshot damaged-table-no-copy "$box" >/dev/null
keys Return
code="$(wait_exit)"
[ "$code" = 1 ] || desktop_fail "the start without a safety copy ended with $code"
after="$(cd "$data" && ls -la --time-style=full-iso && sha256sum -- *)"
[ "$before" = "$after" ] || desktop_fail "the start without a safety copy changed the data folder"
echo PASS
