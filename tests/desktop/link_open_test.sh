#!/usr/bin/env bash
# Links double-clicked in the task list's Link column, with the desktop's opener replaced
# by one that only writes down its arguments: a file whose name holds spaces, quotes and
# shell metacharacters, and a file: address of a script, each reach the opener as one
# argument, through no shell, and the script never runs; an address of another scheme
# is refused with a message and reaches no opener.
source "$DESKTOP_LIB"
: "${DESKTOP_TASKS:?DESKTOP_TASKS must name the task helper}"
desktop_start
data="$(velmora_data)"
mkdir -p "$data" "$DT/bin" "$DT/docs"
cat >"$DT/bin/xdg-open" <<OPENER
#!/bin/sh
{ printf '%s' "\$#"; for argument in "\$@"; do printf '\t%s' "\$argument"; done; printf '\n'; } >>"$DT/opened.log"
OPENER
chmod +x "$DT/bin/xdg-open"
: >"$DT/opened.log"

name='a b;touch PWNED & '\''q'\'' "d" $(touch PWNED2) `touch PWNED3` |x.txt'
echo "a plan" >"$DT/docs/$name"
printf '#!/bin/sh\ntouch "%s/ran"\n' "$DT" >"$DT/docs/run me.sh"
chmod +x "$DT/docs/run me.sh"
"$DESKTOP_TASKS" write "$data/todo.tbl" "link:A file=$DT/docs/$name" "link:B script=file://$DT/docs/run%20me.sh" \
  "link:C share=smb://server/share/plan.doc"
# The Link column first, the tool bar off: the first column's cells lie just below the
# menu bar and the header, a row every 18 pixels.
{
  printf '[Toolbar]\nShowToolbar=0\n[Properties]\nDisplayImageAssociation=1\n[Positions]\n'
  position=0
  for column in Association Done ID Title Category Priority DateTimeCreated DateTimeDue Status Percent \
    DateTimeCompleted Notes DateTimeReminder Resource Flagged DaysGone DaysLeft Type Recurring; do
    printf 'Pos%s=%d\n' "$column" $position
    position=$((position + 1))
  done
} >"$data/pendra.ini"

cd "$DT"
PATH="$DT/bin:$PATH" velmora_start
main="$(wait_window '^Velmora$')"
focus_window "$main"
screenshot link-column "$main" >/dev/null
double_click_row() { xdotool mousemove --window "$main" --sync 12 $((47 + $1 * 18)) click --repeat 2 --delay 60 1; }
# The percent-encoded text as it reads decoded.
decoded() { local s="${1//+/%2B}"; printf '%b' "${s//%/\\x}"; }
opened() { sed -n "$1p" "$DT/opened.log"; }
opened_lines() { wc -l <"$DT/opened.log"; }
opened_at_least() { [ "$(opened_lines)" -ge "$1" ]; }
# Double-clicks a row until the command given holds: on a starved machine the second
# click can come later than a double click allows, and the two are single clicks.
open_row() {
  local row="$1" what="$2" try limit
  shift 2
  for try in 1 2 3; do
    double_click_row "$row"
    limit=$((SECONDS + 15))
    while [ $SECONDS -lt $limit ]; do
      "$@" >/dev/null 2>&1 && return 0
      sleep 0.05
    done
  done
  desktop_fail "timed out waiting for $what"
}

open_row 0 "the file to be opened" opened_at_least 1
IFS=$'\t' read -r count url <<<"$(opened 1)"
[ "$count" = 1 ] || desktop_fail "the file reached the opener as $count arguments: $(opened 1)"
[ "$(decoded "${url#file://}")" = "$DT/docs/$name" ] || desktop_fail "the opener was given $url"

# A double click given again may have opened the file twice before the script's address.
script_opened() {
  local count url
  while IFS=$'\t' read -r count url; do
    [ "$count" = 1 ] && [ "$(decoded "${url#file://}")" = "$DT/docs/run me.sh" ] && return 0
  done <"$DT/opened.log"
  return 1
}
open_row 1 "the script's address to be opened as one argument" script_opened
lines="$(opened_lines)"

open_row 2 "the refusal of the smb address" has_window '^Message$'

box="$(wait_window '^Message$')"
focus_window "$box"
screenshot link-refused "$box" >/dev/null
keys Return
wait_window_gone '^Message$'
[ "$(opened_lines)" = "$lines" ] || desktop_fail "the smb address reached the opener: $(tail -n 1 "$DT/opened.log")"

focus_window "$main"
keys alt+F4
[ "$(wait_exit)" = 0 ] || desktop_fail "the program did not end cleanly"
for f in PWNED PWNED2 PWNED3 ran; do
  [ ! -e "$DT/$f" ] && [ ! -e "$DT/docs/$f" ] || desktop_fail "a shell ran: $f was made"
done
echo PASS
