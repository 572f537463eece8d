#!/usr/bin/env bash
# Help › Visit Velmora on the Internet on a desktop that has no browser: the desktop's
# launcher (here a stand-in that fails as xdg-open does without a browser, and says so
# on its standard error) is asked, a message tells the user, and the program's standard
# error stays empty.
source "$DESKTOP_LIB"
desktop_start
mkdir -p "$DT/bin"
cat >"$DT/bin/xdg-open" <<SCRIPT
#!/bin/sh
printf '%s' "\$1" > "$DT/asked"
echo "xdg-open: no method available for opening '\$1'" >&2
exit 3
SCRIPT
chmod +x "$DT/bin/xdg-open"
PATH="$DT/bin:$PATH" velmora_start
main="$(wait_window '^Velmora$')"
focus_window "$main"

# The Help menu: Contents, then the web link.
keys alt+h Down Return
message="$(wait_window '^Message$')"
[ "$(cat "$DT/asked")" = "https://velmora.example.org/" ] || desktop_fail "the launcher was asked for $(cat "$DT/asked")"
screenshot web-link-message "$message" >/dev/null
focus_window "$message"
keys Return
wait_window_gone '^Message$'

close_quietly "$main"
echo PASS
