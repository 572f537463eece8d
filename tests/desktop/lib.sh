# Sourced by the desktop tests: the real program on a real X display (Xvfb) with a
# window manager (openbox) and, when asked, a tray host (trayer), driven by xdotool.
# Every run has its own display, home, data, config, runtime and temporary folders, so
# tests (and people) running the program at the same time never meet: the program is
# single-instance per user and keeps its files under the XDG folders.
#
# Waiting is always for a condition (a window, a file, the process's end) with a bound
# far above what any machine needs; nothing here sleeps for a time it hopes is enough.
#
# Environment: VELMORA (the program), DESKTOP_SHOT (the screenshot helper), and
# optionally DESKTOP_ARTIFACTS, a folder where screenshots and logs are kept.
set -euo pipefail

: "${VELMORA:?VELMORA must name the program}"
DESKTOP_TIMEOUT="${DESKTOP_TIMEOUT:-120}"
DESKTOP_SKIP=77

desktop_fail() {
  echo "FAIL: $*" >&2
  desktop_dump_logs
  exit 1
}

desktop_dump_logs() {
  local f
  # What was on the screen tells a lost key from a window that came up in its way.
  if [ -n "${XVFB_PID:-}" ]; then
    echo "--- windows (the active one: $(xdotool getactivewindow getwindowname 2>/dev/null || echo none))" >&2
    wmctrl -l >&2 2>/dev/null || true
  fi
  for f in "$DT"/velmora*.err "$DT"/xvfb.err "$DT"/openbox.out "$DT"/openbox.err; do
    [ -s "$f" ] && { echo "--- $f" >&2; tail -n 40 "$f" >&2; }
  done
  return 0
}

# Waits until the command given succeeds, at most DESKTOP_TIMEOUT seconds (or $WAIT_FOR).
wait_for() {
  local what="$1"; shift
  local limit=$((SECONDS + ${WAIT_FOR:-$DESKTOP_TIMEOUT}))
  until "$@" >/dev/null 2>&1; do
    [ $SECONDS -lt $limit ] || desktop_fail "timed out waiting for $what"
    sleep 0.05
  done
}

desktop_require() {
  local tool
  for tool in Xvfb openbox xdotool wmctrl xprop "$@"; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit $DESKTOP_SKIP; }
  done
}

# For the tests that pick a printer by its row in the print wizard: the rows are the
# print server's queues, the "PDF" queue first, then the "PDF file" printer.
desktop_require_pdf_queue() {
  lpstat -p PDF >/dev/null 2>&1 ||
    { echo "SKIP: the print server has no queue named PDF (scripts/start-cups.sh adds it)"; exit $DESKTOP_SKIP; }
}

desktop_cleanup() {
  local pid
  for pid in ${DESKTOP_PIDS:-}; do kill "$pid" 2>/dev/null || true; done
  for pid in ${DESKTOP_PIDS:-}; do wait "$pid" 2>/dev/null || true; done
  [ -z "${XVFB_PID:-}" ] || x_server_stop
  if [ -n "${DESKTOP_ARTIFACTS:-}" ] && [ -d "${DT:-}" ]; then
    mkdir -p "$DESKTOP_ARTIFACTS"
    cp "$DT"/*.png "$DT"/*.err "$DT"/*.out "$DESKTOP_ARTIFACTS"/ 2>/dev/null || true
  fi
  [ -n "${DT:-}" ] && rm -rf "$DT"
}

# Starts the display and the window manager; with --tray also the tray host.
desktop_start() {
  local tray=0
  [ "${1:-}" = "--tray" ] && tray=1
  desktop_require $([ $tray = 1 ] && echo trayer)
  DT="$(mktemp -d "${TMPDIR:-/tmp}/velmora-desktop.XXXXXX")"
  DESKTOP_PIDS=""
  trap desktop_cleanup EXIT
  export HOME="$DT/home" XDG_DATA_HOME="$DT/data" XDG_CONFIG_HOME="$DT/config"
  export XDG_RUNTIME_DIR="$DT/runtime" XDG_CACHE_HOME="$DT/cache" TMPDIR="$DT/tmp"
  mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME" "$TMPDIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER
  export QT_QPA_PLATFORM=xcb QT_HASH_SEED=0 LC_ALL=C.UTF-8 TZ="${TZ:-Europe/Berlin}"
  # A window manager that could not reach its display (see x_server_start) gets a new
  # display, a few times at most.
  local attempt
  for attempt in 1 2 3; do
    x_server_start
    openbox --sm-disable >"$DT/openbox.out" 2>"$DT/openbox.err" &
    OPENBOX_PID=$!
    wait_for "the window manager" window_manager_up_or_ended
    window_manager_up && break
    wait "$OPENBOX_PID" 2>/dev/null || true
    x_server_stop
    [ $attempt -lt 3 ] || desktop_fail "the window manager did not start"
  done
  DESKTOP_PIDS="$OPENBOX_PID $DESKTOP_PIDS"
  if [ $tray = 1 ]; then
    # A tray host that ends before its panel shows (as it may on a loaded machine) is
    # started again, a few times at most.
    local attempt
    for attempt in 1 2 3; do
      trayer --edge top --align right --widthtype pixel --width 120 --height 24 --SetDockType true \
        --transparent false --tint 0xcccccc >>"$DT/trayer.out" 2>>"$DT/trayer.err" &
      TRAYER_PID=$!
      DESKTOP_PIDS="$TRAYER_PID $DESKTOP_PIDS"
      wait_for "the tray host" tray_host_up_or_ended
      xdotool search --onlyvisible --class trayer >/dev/null 2>&1 && return 0
    done
    desktop_fail "the tray host did not start: $(tail -n 5 "$DT/trayer.err")"
  fi
}

# X servers started and stopped at the same time race for display numbers: a server
# that stops removes its lock file and socket after a new one may have taken its number,
# and the new server then runs without a socket its clients can reach. So the desktop
# tests start and stop their servers one at a time, under a lock in the folder every X
# server shares.
X_SERVERS_LOCK=/tmp/.velmora-desktop-x-servers.lock
X_SERVERS_LOCK_FD=""

# The lock's descriptor is kept here, not in a local, so that the clean-up on a signal
# lets go of a lock this test holds instead of waiting for it on a second descriptor.
x_servers_lock() {
  exec {X_SERVERS_LOCK_FD}>>"$X_SERVERS_LOCK"
  flock -w "$DESKTOP_TIMEOUT" "$X_SERVERS_LOCK_FD"
}

x_servers_unlock() {
  [ -z "$X_SERVERS_LOCK_FD" ] || exec {X_SERVERS_LOCK_FD}>&-
  X_SERVERS_LOCK_FD=""
}

x_server_start() {
  local fifo="$DT/display" number
  rm -f "$fifo"
  mkfifo "$fifo"
  x_servers_lock || desktop_fail "timed out waiting for another test to start or stop its X server"
  # Xvfb picks a free display itself and writes its number to the pipe; it must not
  # inherit the lock, which would be held for as long as the server runs.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>>"$DT/xvfb.err" {X_SERVERS_LOCK_FD}>&- &
  XVFB_PID=$!
  read -r -t "$DESKTOP_TIMEOUT" number <"$fifo" || { x_servers_unlock; desktop_fail "Xvfb did not start"; }
  x_servers_unlock
  export DISPLAY=":$number"
}

x_server_stop() {
  x_servers_unlock
  # Stopped even when the lock is not had in time: the clean-up must end.
  x_servers_lock || true
  kill "$XVFB_PID" 2>/dev/null || true
  wait "$XVFB_PID" 2>/dev/null || true
  x_servers_unlock
  XVFB_PID=""
}

# The window manager names itself on the root window early in its start, before it has
# set up the desktops and starts managing windows; the client list comes last. A tray
# host started in between read a half-made desktop now and then and never showed.
window_manager_up() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" &&
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -q "window id"
}

window_manager_up_or_ended() { window_manager_up || ! kill -0 "$OPENBOX_PID" 2>/dev/null; }

# The tray host's panel shows, or the tray host ended.
tray_host_up_or_ended() {
  xdotool search --onlyvisible --class trayer >/dev/null 2>&1 || ! kill -0 "$TRAYER_PID" 2>/dev/null ||
    grep -q '^State:.*Z' "/proc/$TRAYER_PID/status" 2>/dev/null
}

# The data folder the program uses in this run.
velmora_data() { echo "$XDG_DATA_HOME/velmora-software/velmora"; }

# Starts the program in the background; VELMORA_PID is its process id. Output goes to
# $DT/velmora<N>.out and .err, and its exit code to $DT/velmora<N>.code when it ends, so
# wait_exit can tell it from any shell, a command substitution's included.
VELMORA_RUNS=0
velmora_start() {
  VELMORA_RUNS=$((VELMORA_RUNS + 1))
  local run="$DT/velmora$VELMORA_RUNS"
  {
    "$VELMORA" "$@" >"$run.out" 2>"$run.err" &
    echo $! >"$run.pid.tmp" && mv "$run.pid.tmp" "$run.pid"
    local code=0
    wait $! || code=$?
    echo "$code" >"$run.code.tmp" && mv "$run.code.tmp" "$run.code"
  } &
  DESKTOP_PIDS="$! $DESKTOP_PIDS"
  wait_for "the program's process" test -s "$run.pid"
  VELMORA_PID="$(cat "$run.pid")"
  VELMORA_RUN="$run"
  VELMORA_CODE_FILE="$run.code"
  VELMORA_CODE="$run.code"
  DESKTOP_PIDS="$VELMORA_PID $DESKTOP_PIDS"
}

# The program's visible windows whose title matches the pattern (every one without a
# pattern), one id a line. xdotool ends with an X error when a window it looks at goes
# away meanwhile (a tool tip, a closing dialog); its answer is then no answer, so it is
# asked again rather than read as "no such window".
program_windows() {
  local out attempt err="$DT/xdotool.err"
  for attempt in 1 2 3 4 5 6 7 8 9 10; do
    if out="$(xdotool search --all --onlyvisible --pid "$VELMORA_PID" ${1:+--name "$1"} 2>"$err")"; then
      printf '%s\n' "$out"
      return 0
    fi
    grep -q "X Error" "$err" || return 0
  done
  return 0
}

# The id of the first visible window of the program whose title matches the pattern.
window_of() {
  local ids
  ids="$(program_windows "$1")"
  echo "${ids%%$'\n'*}"
}

# How many windows of the program are visible, popups such as an open drop-down list too.
window_count() { program_windows | grep -c . || true; }
windows_more_than() { [ "$(window_count)" -gt "$1" ]; }
windows_at_most() { [ "$(window_count)" -le "$1" ]; }

# A visible window of the program has a title matching the pattern.
has_window() { [ -n "$(program_windows "$1")" ]; }

# No visible window of the program has a title matching the pattern.
has_no_window() { [ -z "$(program_windows "$1")" ]; }

# Waits for a visible window of the program whose title matches; prints its id.
wait_window() {
  local limit=$((SECONDS + DESKTOP_TIMEOUT))
  until has_window "$1"; do
    [ ! -s "$VELMORA_RUN.code" ] || desktop_fail "the program ended ($(cat "$VELMORA_RUN.code")) while a window named \"$1\" was awaited"
    [ $SECONDS -lt $limit ] || desktop_fail "timed out waiting for a window named \"$1\""
    sleep 0.05
  done
  window_of "$1"
}

# Waits until no visible window of the program has a title matching the pattern.
wait_window_gone() {
  wait_for "the window \"$1\" to close" has_no_window "$1"
}

# Waits until the window has the keyboard focus (after the window manager gave it): it
# is the active window and the X input focus is on it, so the next keys reach it.
focus_window() {
  local id="$1"
  xdotool windowactivate "$id" 2>/dev/null || true
  wait_for "window $id to take the focus" sh -c "[ \"\$(xdotool getactivewindow)\" = $id ] && [ \"\$(xdotool getwindowfocus -f)\" = $id ] || { xdotool windowactivate $id; false; }"
  # Now and then (a few runs in a hundred on a busy machine) the first key combination
  # after a window took the focus went past the window manager: Alt+F4 reached the
  # program as two plain keys and nothing closed, though the same keys a moment later
  # did. A lone Shift first, which no window acts on, has made every next binding hold.
  xdotool key --clearmodifiers shift
}

# Sends keys to the active window, e.g. keys F4, keys ctrl+z, keys Return.
keys() { xdotool key --clearmodifiers --delay 30 "$@"; }

# Types text into the active window.
type_text() { xdotool type --clearmodifiers --delay 20 "$1"; }

# Clicks at (x, y) relative to the window: click WINDOW X Y [BUTTON].
click() {
  xdotool mousemove --window "$1" --sync "$2" "$3" click "${4:-1}"
}

# Waits for the program started last (or the run given, e.g. "$DT/velmora1") to end and
# prints its exit code.
wait_exit() {
  local run="${1:-$VELMORA_RUN}"
  wait_for "the program to end" test -s "$run.code"
  cat "$run.code"
}

# Closes the main window with Alt+F4 and checks the program ended with exit code 0 and
# wrote nothing to standard error.
close_quietly() {
  focus_window "$1"
  keys alt+F4
  local code
  code="$(wait_exit)"
  [ "$code" = 0 ] || desktop_fail "exit code $code"
  [ ! -s "$VELMORA_RUN.err" ] || desktop_fail "the program wrote to standard error: $(head -c 400 "$VELMORA_RUN.err")"
}

# Starts the program and opens File -> Print: MAIN is the main window, WIZARD the print
# wizard's, which has the focus.
open_print_wizard() {
  velmora_start
  MAIN="$(wait_window '^Velmora$')"
  focus_window "$MAIN"
  keys ctrl+p
  WIZARD="$(wait_window '^Print To-Do list')"
  focus_window "$WIZARD"
}

# Saves a screenshot of the whole screen (or of one window) as $DT/NAME.png and prints
# the path; kept in DESKTOP_ARTIFACTS when that is set.
screenshot() {
  local name="$1" window="${2:-}"
  "${DESKTOP_SHOT:?DESKTOP_SHOT must name the screenshot helper}" "$DT/$name.png" $window >/dev/null
  echo "$DT/$name.png"
}
