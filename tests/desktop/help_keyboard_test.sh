#!/usr/bin/env bash
# The help read from the keyboard: F1 in the main window opens the help on the main
# window's topic with the page's text holding the keyboard. Page Down, Space and Down
# scroll it (each leaves a different picture; none of them presses a button), End and
# Home go to its end and back to the very picture it opened with, and Tab goes on
# through the page's links to the buttons: Space there opens the contents. Nothing is
# written on standard error.
source "$DESKTOP_LIB"
desktop_start
velmora_start
main="$(wait_window '^Velmora$')"
focus_window "$main"

keys F1
help="$(wait_window '^Velmora Help - The main window$')"
focus_window "$help"

# Pictures of the help window, numbered; `differs N` waits until the window looks other
# than picture N (the key has been handled and painted).
SHOTS=0
shot() {
  SHOTS=$((SHOTS + 1))
  screenshot "help-$SHOTS" "$help" >/dev/null
}
differs() {
  local current="$DT/help-now.png"
  "$DESKTOP_SHOT" "$current" "$help" >/dev/null && ! cmp -s "$current" "$DT/help-$1.png"
}
# The window's title as the program set it, without the name the toolkit adds after it.
title() { local name; name="$(xdotool getwindowname "$help")"; echo "${name% — Velmora}"; }
title_is() { [ "$(title)" = "$1" ]; }

# The picture settles once the window has painted itself after coming up.
shot
wait_for "the help to settle" sh -c "\"$DESKTOP_SHOT\" \"$DT/help-now.png\" $help >/dev/null && cmp -s \"$DT/help-now.png\" \"$DT/help-1.png\" || { cp \"$DT/help-now.png\" \"$DT/help-1.png\"; false; }"
opened=$SHOTS

for key in Next space Down; do
  keys "$key"
  wait_for "the page to scroll on $key" differs "$SHOTS"
  shot
  [ "$key" != Next ] || cp "$DT/help-$SHOTS.png" "$DT/help-after-page-down.png"
  title_is "Velmora Help - The main window" || desktop_fail "$key left the main window's topic: $(title)"
done

keys End
wait_for "End to scroll to the end" differs "$SHOTS"
keys Home
wait_for "Home to show the page as it opened" sh -c "\"$DESKTOP_SHOT\" \"$DT/help-now.png\" $help >/dev/null && cmp -s \"$DT/help-now.png\" \"$DT/help-$opened.png\""

# Tab walks the page's links and then reaches the buttons, the first of which that can
# be pressed is Contents; Space on a link only scrolls the page.
reached=0
for _ in $(seq 1 80); do
  keys Tab space
  if title_is "Velmora Help"; then reached=1; break; fi
done
[ $reached = 1 ] || desktop_fail "Tab never reached the Contents button"

keys Escape
wait_for "the help to close" sh -c "! xwininfo -id $help 2>/dev/null | grep -q IsViewable"
close_quietly "$main"
echo PASS
