#!/usr/bin/env bash
# File -> Print on the real program. Over 100,000 tasks: the wizard shows its six pages,
# Preview shows the report component's progress window ("Preparing report", the page
# being processed, Cancel) while the pages are prepared, and Cancel returns to the
# wizard with nothing lost: Close then keeps the chosen columns. Over a short list of
# long titles: the preview shows the six columns on A4. Screenshots of the wizard's
# pages, the progress window, the wizard after Cancel and the preview are kept.
source "$DESKTOP_LIB"
: "${DESKTOP_TASK_LIST:?DESKTOP_TASK_LIST must name the task list helper}"
desktop_start
data="$(velmora_data)"
"$DESKTOP_TASK_LIST" "$data" 100000 >"$DT/tasks.out" || desktop_fail "the tasks could not be written"

# The wizard's controls, relative to its window (client 460 x 384).
tabs=("38 21" "88 21" "137 21" "186 21" "233 21" "288 21")
pages=(printer paper layout fonts colors content)
preview_button="237 361"
close_button="150 361"

# Closes the wizard with Close and the program with Alt+F4; exit code 0.
close_all() {
  click "$WIZARD" $close_button
  wait_window_gone '^Print To-Do list'
  focus_window "$MAIN"
  keys alt+F4
  local code
  code="$(wait_exit)"
  [ "$code" = 0 ] || desktop_fail "exit code $code"
}

open_print_wizard
for i in "${!tabs[@]}"; do
  click "$WIZARD" ${tabs[$i]}
  screenshot "wizard-${pages[$i]}" "$WIZARD" >/dev/null
done
click "$WIZARD" $preview_button
progress="$(wait_window '^Preparing report')"
screenshot progress-100000-tasks >/dev/null
focus_window "$progress"
keys space  # Cancel, the window's one button
wait_window_gone '^Preparing report'
[ -n "$(window_of '^Print To-Do list')" ] || desktop_fail "Cancel did not return to the wizard"
[ -z "$(window_of '^Preview')" ] || desktop_fail "a preview opened although the build was cancelled"
screenshot wizard-after-cancel "$WIZARD" >/dev/null
close_all
grep -q '^PrintColumn7=21' "$data/pendra.ini" ||
  desktop_fail "the chosen columns were lost: $(grep '^PrintColumn' "$data/pendra.ini" | tr '\n' ' ')"

# A short list of long titles: the title column narrows and wraps, the rest fits.
rm -f "$data"/*.tbl "$data"/*.~tbl
"$DESKTOP_TASK_LIST" "$data" 40 40 >"$DT/tasks.out" || desktop_fail "the tasks could not be written"
open_print_wizard
click "$WIZARD" $preview_button
preview="$(wait_window '^Preview')"
focus_window "$preview"
screenshot preview-six-columns-a4 "$preview" >/dev/null
keys alt+F4
wait_window_gone '^Preview'
focus_window "$WIZARD"
close_all
echo PASS
