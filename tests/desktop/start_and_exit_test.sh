#!/usr/bin/env bash
# A first start on an empty home: the main window comes up, takes the keyboard, and
# Alt+F4 ends the program with exit code 0 after writing its lookup lists and settings.
source "$DESKTOP_LIB"
desktop_start
velmora_start
main="$(wait_window '^Velmora')"
focus_window "$main"
screenshot first-start >/dev/null
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
for f in cat.tbl res.tbl type.tbl pendra.ini; do
  [ -s "$(velmora_data)/$f" ] || desktop_fail "$f was not written"
done
echo PASS
