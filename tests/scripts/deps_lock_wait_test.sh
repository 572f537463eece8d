#!/usr/bin/env bash
# The set-up waits for another package install instead of failing. A stand-in for that
# install holds dpkg's front-end lock and watches the lock file: apt opens it on every
# try, so a second open means apt is waiting for it, and only then is the lock let go.
# scripts/deps.sh runs with every package installed but is told to run apt-get anyway;
# it must end well. An apt that gave up at its first try ends the set-up with an error.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
lock=/var/lib/dpkg/lock-frontend
python=/usr/bin/python3
if [ "$(id -u)" -ne 0 ] || [ ! -w "$lock" ] || [ ! -x "$python" ]; then
  echo "SKIP: needs root, dpkg's lock file and $python"
  exit 77
fi
work="$(mktemp -d)"
holder=""
cleanup() {
  [ -n "$holder" ] && kill "$holder" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"$python" -c '
import ctypes, fcntl, os, sys
path = sys.argv[1]
lock = open(path, "w")
fcntl.lockf(lock, fcntl.LOCK_EX)
libc = ctypes.CDLL(None, use_errno=True)
watch = libc.inotify_init()
if watch < 0 or libc.inotify_add_watch(watch, path.encode(), 0x20) < 0:  # IN_OPEN
    print("no inotify", flush=True)
    sys.exit(0)
print("held", flush=True)
opens = 0
while opens < 2:
    opens += len(os.read(watch, 4096)) // 16  # events on a file carry no name
' "$lock" >"$work/holder.out" 2>&1 &
holder=$!
limit=$((SECONDS + 600))
until grep -q "held\|no inotify" "$work/holder.out"; do
  kill -0 "$holder" 2>/dev/null || { cat "$work/holder.out"; echo "FAIL: the stand-in ended"; exit 1; }
  [ $SECONDS -lt $limit ] || { echo "FAIL: the stand-in never took the lock"; exit 1; }
  sleep 0.05
done
if grep -q "no inotify" "$work/holder.out"; then
  echo "SKIP: inotify is not available"
  exit 77
fi

code=0
VELMORA_DEPS_ALWAYS=1 "$root/scripts/deps.sh" >"$work/deps.out" 2>&1 || code=$?
if [ "$code" -ne 0 ]; then
  echo "FAIL: the set-up ended with $code while another install held the lock:"
  cat "$work/deps.out"
  exit 1
fi
echo PASS
