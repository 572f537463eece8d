#!/usr/bin/env bash
# Starts that must not go on beside a running copy, though they cannot reach its socket:
# one with too few file descriptors to run (as prlimit gives it), and one that finds a
# symbolic link planted where the lock file belongs. Each refuses, says why, ends with
# exit code 1 and writes nothing; the running copy runs on.
source "$DESKTOP_LIB"
desktop_start
data="$(velmora_data)"
# A first run gives the folder its files.
velmora_start
focus_window "$(wait_window '^Velmora$')"
keys alt+F4
[ "$(wait_exit)" = 0 ] || desktop_fail "the first run did not end cleanly"

velmora_start
first=$VELMORA_PID first_run=$VELMORA_RUN
main="$(wait_window '^Velmora$')"
program="$VELMORA"
other="$DT/runtime-other"
mkdir -p "$other" && chmod 700 "$other"
folder_state() { cd "$data" && ls -la --time-style=full-iso && sha256sum -- *.tbl pendra.ini; }

for limit in 6 9; do
  before="$(folder_state)"
  VELMORA=prlimit XDG_RUNTIME_DIR="$other" velmora_start --nofile=$limit -- "$program"
  code="$(wait_exit)"
  [ "$code" = 1 ] || desktop_fail "the start with $limit descriptors ended with $code"
  grep -q "too few file descriptors" "$VELMORA_RUN.err" ||
    desktop_fail "the start with $limit descriptors did not say why: $(cat "$VELMORA_RUN.err")"
  [ "$before" = "$(folder_state)" ] || desktop_fail "the start with $limit descriptors changed the data folder"
done

# The running copy's lock file replaced by a link to a file elsewhere.
rm "$data/velmora.lock"
ln -s "$DT/elsewhere" "$data/velmora.lock"
before="$(folder_state)"
XDG_RUNTIME_DIR="$other" velmora_start
box="$(wait_window '^Application Error$')"
focus_window "$box"
screenshot lock-file-link "$box" >/dev/null
keys Return
code="$(wait_exit)"
[ "$code" = 1 ] || desktop_fail "the start beside a planted link ended with $code"
[ "$before" = "$(folder_state)" ] || desktop_fail "the start beside a planted link changed the data folder"
[ ! -e "$DT/elsewhere" ] || desktop_fail "the link was followed"

kill -0 "$first" || desktop_fail "the running copy is gone"
VELMORA_PID=$first VELMORA_RUN=$first_run
focus_window "$main"
keys alt+F4
[ "$(wait_exit)" = 0 ] || desktop_fail "the running copy did not end cleanly"
echo PASS
