#!/usr/bin/env bash
# The real program under Xvfb with a window manager, driven by real keys and clicks
# (xdotool), over N realistic tasks (100,000 by default): for each action the window
# thread's CPU time (read from /proc/<pid>/task/<pid>/schedstat in nanoseconds) from the
# key to the moment the thread goes idle, and its longest busy stretch (bench/busy_watch:
# the longest time it ran without going back to wait for events, that is, how long the
# window could not answer). Every round counts, the first after the start too. Prints
# the median, the 95th percentile and the maximum of each, with the load average, and
# beside them the same for a fixed few milliseconds of work (bench/fixed_work), run once
# for each action timed and after as long an idle spell: what the machine alone adds to
# the slowest rounds.
#
#   build/... bench/desktop_actions.sh [N] [rounds]
#
# Environment: VELMORA (the program), MAIN_WINDOW_BENCH (writes the tasks and settings),
# DESKTOP_SHOT (the screenshot helper), as the desktop tests have them; defaults are the
# build folder's.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${BUILD_DIR:-$here/../build}"
export VELMORA="${VELMORA:-$build/app/velmora}"
export DESKTOP_SHOT="${DESKTOP_SHOT:-$build/tests/desktop/desktop_shot}"
MAIN_WINDOW_BENCH="${MAIN_WINDOW_BENCH:-$build/bench/main_window_bench}"
FIXED_WORK="${FIXED_WORK:-$build/bench/fixed_work}"
BUSY_WATCH="${BUSY_WATCH:-$build/bench/busy_watch}"
COUNT="${1:-100000}"
ROUNDS="${2:-7}"
source "$here/../tests/desktop/lib.sh"

# The window thread's CPU time in nanoseconds: the first field of its schedstat.
cpu_ns() { cut -d' ' -f1 "/proc/$VELMORA_PID/task/$VELMORA_PID/schedstat"; }
now_ns() { date +%s%N; }

# Waits until the window thread has been idle for 300 ms: 30 samples 10 ms apart, none
# with 2 ms of CPU or more (an idle window still wakes now and then: timers, a blinking
# cursor), and none with any in the first 200 ms after it was called, which short actions
# take. Prints the CPU time and the moment of the last busy sample.
settle() {
  local began="$(now_ns)" last="$(cpu_ns)" quiet=0 now cpu busy_cpu busy_at
  busy_cpu="$last"
  busy_at="$began"
  while [ $quiet -lt 30 ]; do
    sleep 0.01
    now="$(now_ns)"
    cpu="$(cpu_ns)"
    if [ $((cpu - last)) -ge 2000000 ] || { [ "$cpu" != "$last" ] && [ $((now - began)) -lt 200000000 ]; }; then
      quiet=0
      busy_cpu="$cpu"
      busy_at="$now"
    else
      quiet=$((quiet + 1))
    fi
    last="$cpu"
  done
  echo "$busy_cpu $busy_at"
}

# One timed action: the keys or clicks given run, then the figures are appended to the
# action's lists.
declare -A CPU SPAN
FIXED=""
timed() {
  local name="$1"; shift
  local start_cpu watch
  settle >/dev/null
  "$BUSY_WATCH" "$VELMORA_PID" >"$DT/busy-stretch" &
  watch=$!
  start_cpu="$(cpu_ns)"
  "$@"
  local end_cpu end_ns
  read -r end_cpu end_ns < <(settle)
  kill -TERM "$watch"
  wait "$watch" || true
  CPU[$name]+="$(( (end_cpu - start_cpu) / 1000 )) "
  SPAN[$name]+="$(cat "$DT/busy-stretch") "
}

# median, p95 and max of microsecond figures, in ms.
spread() {
  tr ' ' '\n' | grep . | sort -n | awk '{ v[NR] = $1 } END {
    p = int((NR * 95 + 99) / 100); if (p < 1) p = 1;
    printf "median %.1f p95 %.1f max %.1f ms (%d rounds)", v[int((NR + 1) / 2)] / 1000, v[p] / 1000, v[NR] / 1000, NR }'
}

desktop_start
data="$(velmora_data)"
mkdir -p "$data"
"$MAIN_WINDOW_BENCH" "--write-data=$COUNT" "$data" >/dev/null
velmora_start
main="$(wait_window '^Velmora')"
focus_window "$main"
settle >/dev/null
screenshot "desktop-actions-$COUNT" "$main" >/dev/null

# Where the title's header and the five tabs are in the window as the settings above lay
# it out (1000 x 700, the tool bar with captions, the tabs below the notes); override
# when the look differs.
: "${TITLE_X:=100}" "${HEADER_Y:=74}" "${TAB_Y:=663}" "${TAB_XS:=88 235 370 510 630}"
read -r -a tab_xs <<<"$TAB_XS"

for round in $(seq 1 "$ROUNDS"); do
  timed "check off" keys space
  keys F4
  wait_window 'Task' >/dev/null
  type_text "Added $round"
  timed "add (Enter in the editor)" keys Return
  keys F5
  wait_window 'Task' >/dev/null
  type_text " edited"
  timed "edit (Enter in the editor)" keys Return
  timed "delete" keys Delete
  timed "undo" keys ctrl+z
  keys F2
  type_text " renamed"
  timed "rename (Enter in the cell)" keys Return
  timed "title click" click "$main" "$TITLE_X" "$HEADER_Y"
  timed "tab switch" click "$main" "${tab_xs[$((round % ${#tab_xs[@]}))]}" "$TAB_Y"
  timed "filter toggle" keys alt+i i
  timed "key down" keys Down
  timed "search letter" keys c
  # The machine's share: the same few milliseconds of work, once for each action timed,
  # on the cores the program runs on, each after the 300 ms of idling an action waits for.
  FIXED+="$("$FIXED_WORK" 11 300 | tr '\n' ' ') "
done
screenshot "desktop-actions-$COUNT-after" "$main" >/dev/null
echo "the real program, $COUNT tasks, $ROUNDS rounds; load average $(cut -d' ' -f1-3 /proc/loadavg)"
for name in "check off" "add (Enter in the editor)" "edit (Enter in the editor)" "delete" "undo" \
            "rename (Enter in the cell)" "title click" "tab switch" "filter toggle" "key down" "search letter"; do
  printf '%-28s cpu %s  longest busy stretch %s\n' "$name" "$(echo "${CPU[$name]:-}" | spread)" "$(echo "${SPAN[$name]:-}" | spread)"
done
printf '%-28s cpu %s\n' "fixed work (the machine)" "$(echo "$FIXED" | spread)"
keys alt+F4
wait_exit >/dev/null || true
