#!/usr/bin/env bash
# The print engine's dialogs on the real program: File -> Print, Preview, then from the
# preview Find text (Ctrl+F), the print dialog (Ctrl+P), the "PDF file" printer's file
# name, Save report (Ctrl+S) and Open report (Ctrl+O). Each opens over the preview and
# is transient for it, as xwininfo and xprop read them; the preview, stored taller than
# the screen, opens wholly on it. The file name proposed is the program's, in the home
# folder: accepting it writes ~/Velmora.pdf. A screenshot of each dialog over the
# preview is kept.
source "$DESKTOP_LIB"
: "${DESKTOP_TASK_LIST:?DESKTOP_TASK_LIST must name the task list helper}"
desktop_require xwininfo
desktop_start
data="$(velmora_data)"
"$DESKTOP_TASK_LIST" "$data" 60 12 >"$DT/tasks.out" || desktop_fail "the tasks could not be written"
# A preview stored by a run on a taller screen.
sed -i 's/^PreviewWindowHeight=.*/PreviewWindowHeight=1500/' "$data/pendra.ini"
grep -q '^PreviewWindowHeight=1500' "$data/pendra.ini" || desktop_fail "the preview's height could not be stored"

preview_button="237 361"  # in the wizard's window (client 460 x 384)

# The geometry of a window (its client area) as xwininfo reads it: "left top width height"
# on the screen.
geometry() {
  xwininfo "$@" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                       /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# The same with the frame the window manager puts round it (_NET_FRAME_EXTENTS: left,
# right, top, bottom), once the window manager has told it.
frame_geometry() {
  local x y w h l r t b
  wait_for "the frame of window $1" sh -c "xprop -id $1 _NET_FRAME_EXTENTS | grep -q ' = '"
  read -r x y w h < <(geometry -id "$1")
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.* = //; s/,//g')
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# The window the window manager keeps the dialog with (WM_TRANSIENT_FOR), in decimal.
transient_for() {
  local id
  id="$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"
  [ -n "$id" ] && printf '%d\n' "$id"
}

read -r screen_w screen_h < <(geometry -root | awk '{print $3, $4}')

# Checks a dialog of the preview: it is transient for the preview and its middle lies
# over the preview, wholly on the screen, frames and all; NAME says which dialog.
check_over_preview() {
  local name="$1" dialog="$2"
  local owner dx dy dw dh px py pw ph
  owner="$(transient_for "$dialog")"
  [ "$owner" = "$PREVIEW" ] || desktop_fail "$name is transient for window '${owner:-none}', not the preview ($PREVIEW)"
  read -r dx dy dw dh < <(frame_geometry "$dialog")
  read -r px py pw ph < <(frame_geometry "$PREVIEW")
  local mx=$((dx + dw / 2)) my=$((dy + dh / 2))
  [ $mx -ge $px ] && [ $mx -lt $((px + pw)) ] && [ $my -ge $py ] && [ $my -lt $((py + ph)) ] ||
    desktop_fail "$name at $dx,$dy ${dw}x$dh is not over the preview at $px,$py ${pw}x$ph"
  [ $dx -ge 0 ] && [ $dy -ge 0 ] && [ $((dx + dw)) -le $screen_w ] && [ $((dy + dh)) -le $screen_h ] ||
    desktop_fail "$name at $dx,$dy ${dw}x$dh is not wholly on the ${screen_w}x$screen_h screen"
  echo "$name: $dx,$dy ${dw}x$dh over the preview at $px,$py ${pw}x$ph" >>"$DT/positions.out"
}

# Waits until the window of that id is no longer on the screen.
wait_gone() {
  wait_for "window $1 to go" sh -c "! xwininfo -id $1 2>/dev/null | grep -q IsViewable"
}

# Opens a dialog of the preview by its keys, checks it stands over the preview, keeps a
# screenshot and closes it with Escape: dialog_over_preview KEYS TITLE SCREENSHOT
dialog_over_preview() {
  focus_window "$PREVIEW"
  keys "$1"
  local dialog
  dialog="$(wait_window "^$2\$")"
  check_over_preview "$2" "$dialog"
  screenshot "$3" >/dev/null
  focus_window "$dialog"
  keys Escape
  wait_gone "$dialog"
}

open_print_wizard
click "$WIZARD" $preview_button
PREVIEW="$(wait_window '^Preview$')"
focus_window "$PREVIEW"
[ "$(transient_for "$PREVIEW")" = "$WIZARD" ] || desktop_fail "the preview is not transient for the wizard"
read -r fx fy fw fh < <(frame_geometry "$PREVIEW")
[ $fx -ge 0 ] && [ $fy -ge 0 ] && [ $((fx + fw)) -le $screen_w ] && [ $((fy + fh)) -le $screen_h ] ||
  desktop_fail "the preview with its frame at $fx,$fy ${fw}x$fh is not wholly on the ${screen_w}x$screen_h screen"
echo "preview with its frame: $fx,$fy ${fw}x$fh on ${screen_w}x$screen_h" >>"$DT/positions.out"

dialog_over_preview ctrl+f "Find text" print-find-text

focus_window "$PREVIEW"
keys ctrl+p
print="$(wait_window '^Print$')"
check_over_preview "the print dialog" "$print"
screenshot print-dialog >/dev/null
focus_window "$print"
keys Return  # OK: the "PDF file" printer then asks for the file's name
wait_gone "$print"
name="$(wait_window '^Print$')"
check_over_preview "the PDF file's name" "$name"
screenshot print-pdf-file-name >/dev/null
focus_window "$name"
keys Return  # the name proposed
wait_gone "$name"
wait_for "the PDF file proposed, in the home folder" test -s "$HOME/Velmora.pdf"

dialog_over_preview ctrl+s "Save report" print-save-report

dialog_over_preview ctrl+o "Open report" print-open-report

focus_window "$PREVIEW"
keys alt+F4
wait_window_gone '^Preview$'
focus_window "$WIZARD"
keys Escape
wait_window_gone '^Print To-Do list'
focus_window "$MAIN"
keys alt+F4
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
cat "$DT/positions.out"
echo PASS
