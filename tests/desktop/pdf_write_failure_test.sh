#!/usr/bin/env bash
# The "PDF file" printer through the print wizard and the preview, into a folder where
# the file cannot be written: a small memory file system that fills up, and one mounted
# read-only. The user is told the file's name and the system's reason, and no file is
# left there; the program goes on and ends cleanly. Mounting needs root (as in CI); the
# test is skipped without it.
source "$DESKTOP_LIB"
desktop_require_pdf_queue
: "${DESKTOP_TASK_LIST:?DESKTOP_TASK_LIST must name the task list helper}"
desktop_start
full="$DT/full" readonly_folder="$DT/read-only"
mkdir -p "$full" "$readonly_folder"
unmount_all() {
  umount "$full" 2>/dev/null || true
  umount "$readonly_folder" 2>/dev/null || true
  desktop_cleanup
}
trap unmount_all EXIT
mount -t tmpfs -o size=24k tmpfs "$full" 2>/dev/null ||
  { echo "SKIP: cannot mount a small file system here (root is needed)"; exit $DESKTOP_SKIP; }
mount -t tmpfs -o ro,size=24k tmpfs "$readonly_folder" ||
  desktop_fail "cannot mount a read-only file system"

data="$(velmora_data)"
# Far more than 24 KB of printed pages.
"$DESKTOP_TASK_LIST" "$data" 400 >"$DT/tasks.out" || desktop_fail "the tasks could not be written"

open_print_wizard
click "$WIZARD" 48 63  # "PDF file" in the printer list
click "$WIZARD" 237 361  # Preview
preview="$(wait_window '^Preview')"

# The dialog that asks for the PDF file's name: titled like the print form, which is
# still up.
file_name_dialog() {
  local w
  for w in $(program_windows '^Print$'); do
    [ "$w" != "$1" ] || continue
    [[ "$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)" == *"= _NET_WM_WINDOW_TYPE_DIALOG"* ]] || continue
    echo "$w"
    return 0
  done
  return 1
}

# Prints from the preview to the file given and waits for the message box; BOX is it.
print_to() {
  focus_window "$preview"
  keys ctrl+p
  local form ask
  form="$(wait_window '^Print$')"
  focus_window "$form"
  keys End Return
  wait_for "the PDF file's name to be asked" file_name_dialog "$form"
  ask="$(file_name_dialog "$form")"
  focus_window "$ask"
  type_text "$1"
  keys Return
  BOX="$(wait_window '^Error$')"
}

for case in "$full/tasks.pdf|No space left on device|pdf-disk-full" \
  "$readonly_folder/tasks.pdf|Read-only file system|pdf-read-only"; do
  IFS='|' read -r file reason shot <<<"$case"
  print_to "$file"
  # The message must be readable: above the report's progress window, if that is up.
  progress="$(window_of '^Preparing report')"
  if [ -n "$progress" ]; then
    stacking="$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')"
    order="$(for w in $stacking; do case $((w)) in "$((progress))") echo progress ;; "$((BOX))") echo box ;; esac; done)"
    [ "$(tail -n 1 <<<"$order")" = box ] || desktop_fail "the message lies beneath the progress window"
  fi
  focus_window "$BOX"
  screenshot "$shot" "$BOX" >/dev/null
  keys Return
  wait_window_gone '^Error$'
  folder="$(dirname "$file")"
  [ -z "$(ls -A "$folder")" ] || desktop_fail "files were left in $folder: $(ls -A "$folder")"
done

focus_window "$preview"
keys alt+F4
wait_window_gone '^Preview'
focus_window "$WIZARD"
click "$WIZARD" 150 361  # Close
wait_window_gone '^Print To-Do list'
focus_window "$MAIN"
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
echo PASS
