#!/usr/bin/env bash
# A user's tour of the real program, by keyboard: every menu and every shortcut of the
# main window, each dialog opened and closed, and a task taken through its life: added,
# edited, checked off, deleted and brought back, archived, restored from the archive,
# found (and then deleted), filtered, sorted, exported, backed up and printed to a PDF
# file. What the user would
# check afterwards is read back once the program has ended: the task list, the archive,
# the export, the backup copies and the printed text; exit code 0 and nothing on
# standard error.
source "$DESKTOP_LIB"
desktop_require_pdf_queue
: "${DESKTOP_TASKS:?DESKTOP_TASKS must name the task helper}"
command -v pdftotext >/dev/null || { echo "SKIP: pdftotext is not installed"; exit $DESKTOP_SKIP; }
desktop_start
data="$(velmora_data)"
mkdir -p "$data" "$DT/backup"
# A filter that holds flagged tasks only (none are), kept off until the tour turns it on.
printf '[General]\nExportPath=%s\nBackupFolder=%s/\n[Filter]\nFilterFlagMode=1\n' "$DT/tasks.txt" "$DT/backup" \
  >"$data/pendra.ini"
"$DESKTOP_TASKS" write "$data/todo.tbl" "Water the plants" "Buy milk" "Call Ann"

# Opens a dialog with the keys given and waits for its window; DIALOG is its id.
open_dialog() {
  local title="$1"; shift
  focus_window "$MAIN"
  keys "$@"
  DIALOG="$(wait_window "$title")"
  focus_window "$DIALOG"
}

# Closes the dialog open with the keys given (Escape unless told) and waits for it to go.
close_dialog() {
  local title="$1"; shift
  keys "${@:-Escape}"
  wait_window_gone "$title"
}

# Answers the program's question with its default button, Yes.
answer_yes() {
  focus_window "$(wait_window '^Message$')"
  keys Return
  wait_window_gone '^Message$'
}

# The id of a visible dialog window of the program whose title matches the pattern and
# that is none of the windows given (a dialog may share its title with another window;
# a tool tip that happens to show is no dialog).
other_dialog() {
  local pattern="$1" w; shift
  for w in $(program_windows "$pattern"); do
    case " $* " in *" $w "*) continue ;; esac
    [[ "$(xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null)" == *"= _NET_WM_WINDOW_TYPE_DIALOG"* ]] || continue
    echo "$w"
    return 0
  done
  return 1
}

velmora_start
MAIN="$(wait_window '^Velmora$')"
focus_window "$MAIN"
screenshot tour-start "$MAIN" >/dev/null

# Added, then edited: the editor opens on the new task, which has the focus.
open_dialog '^New Task$' F4
type_text "Draft the budget"
close_dialog '^New Task$' Return
open_dialog '^Edit Task$' F5
keys ctrl+a
type_text "Draft the yearly budget"
close_dialog '^Edit Task$' Return

# Checked off, with the task above it: both are done.
focus_window "$MAIN"
keys space Up space
screenshot tour-checked "$MAIN" >/dev/null

# The first task deleted, then brought back by Undo Delete.
focus_window "$MAIN"
keys Home Delete
answer_yes
focus_window "$MAIN"
keys ctrl+z
answer_yes

# The two done tasks archived; one of them restored from the archive.
focus_window "$MAIN"
keys F8
answer_yes
open_dialog '^View Archive$' F9
screenshot tour-archive "$DIALOG" >/dev/null
keys Home alt+r
answer_yes
focus_window "$DIALOG"
close_dialog '^View Archive$'

# Found, and found again; the task found is the one then deleted.
focus_window "$MAIN"
keys Home
open_dialog '^Find$' ctrl+f
type_text "milk"
keys Return
focus_window "$DIALOG"
close_dialog '^Find$'
focus_window "$MAIN"
keys F3 Delete
answer_yes

# Every other dialog of the shortcuts and the menus, opened and closed.
open_dialog '^Edit Filter$' F10
close_dialog '^Edit Filter$'
# The filter switched on (it hides every task) and off again from its menu.
focus_window "$MAIN"
keys alt+i i
screenshot tour-filter-on "$MAIN" >/dev/null
focus_window "$MAIN"
keys alt+i i
screenshot tour-filter-off "$MAIN" >/dev/null
# Sorted on the title (the first sort column) descending instead of ascending.
open_dialog '^Sort options$' F11
keys Tab space
close_dialog '^Sort options$' Return
open_dialog '^Edit Options$' F12
screenshot tour-options "$DIALOG" >/dev/null
close_dialog '^Edit Options$'
open_dialog '^Edit Categories$' F6
close_dialog '^Edit Categories$'
open_dialog '^Edit Resources$' F7
close_dialog '^Edit Resources$'
open_dialog '^Edit Types$' alt+a i
close_dialog '^Edit Types$'
open_dialog '^About Velmora' alt+h a
close_dialog '^About Velmora'
open_dialog '^Velmora Help$' alt+h c
close_dialog '^Velmora Help$' alt+F4
open_dialog '^Velmora Help - The main window$' F1
close_dialog '^Velmora Help - The main window$' alt+F4
# View templates on and off again.
focus_window "$MAIN"
keys alt+v v
focus_window "$MAIN"
keys alt+v v

# Exported to the file proposed (the export path of the settings).
open_dialog '^Export$' alt+f e
close_dialog '^Export$' Return
wait_for "the export file" test -s "$DT/tasks.txt"

# Backed up into the folder proposed (the backup folder of the settings).
focus_window "$MAIN"
keys alt+f b
wait_for "the folder picker" other_dialog '' "$MAIN"
picker="$(other_dialog '' "$MAIN")"
focus_window "$picker"
screenshot tour-backup-folder "$picker" >/dev/null
keys Return
answer_yes

# Printed on the "PDF file" printer, the last of the printers, from the preview.
open_dialog '^Print To-Do list' ctrl+p
wizard="$DIALOG"
click "$wizard" 48 63  # "PDF file" in the printer list
screenshot tour-wizard "$wizard" >/dev/null
click "$wizard" 237 361
preview="$(wait_window '^Preview')"
focus_window "$preview"
screenshot tour-preview "$preview" >/dev/null
keys ctrl+p
form="$(wait_window '^Print$')"
focus_window "$form"
keys End
screenshot tour-print-form "$form" >/dev/null
keys Return
wait_for "the PDF file's name to be asked" other_dialog '^Print$' "$form"
ask="$(other_dialog '^Print$' "$form")"
focus_window "$ask"
type_text "$DT/tasks.pdf"
keys Return
wait_for "the PDF file" test -s "$DT/tasks.pdf"
focus_window "$preview"
close_dialog '^Preview' alt+F4
focus_window "$wizard"
click "$wizard" 150 361
wait_window_gone '^Print To-Do list'

focus_window "$MAIN"
screenshot tour-end "$MAIN" >/dev/null
keys alt+f x
code="$(wait_exit)"
[ "$code" = 0 ] || desktop_fail "exit code $code"
[ ! -s "$VELMORA_RUN.err" ] || desktop_fail "standard error: $(head -c 2000 "$VELMORA_RUN.err")"

# What the user would look at afterwards.
todo="$("$DESKTOP_TASKS" titles "$data/todo.tbl" | sort | tr '\n' '|')"
archive="$("$DESKTOP_TASKS" titles "$data/archive.tbl" | tr '\n' '|')"
echo "tasks: $todo"
echo "archive: $archive"
[[ "$todo" == *"Water the plants|"* ]] || desktop_fail "the task deleted and brought back is missing: $todo"
[[ "$todo$archive" != *"Buy milk|"* ]] || desktop_fail "the task found and deleted is still there: $todo"
[ "$(grep -o '|' <<<"$archive" | wc -l)" = 1 ] || desktop_fail "the archive should hold one task: $archive"
for t in "Draft the yearly budget" "Call Ann"; do
  [[ "$todo$archive" == *"$t|"* ]] || desktop_fail "\"$t\" is neither in the tasks nor in the archive"
  [[ "$todo" != *"$t|"* || "$archive" != *"$t|"* ]] || desktop_fail "\"$t\" is in both the tasks and the archive"
done
[[ "$todo$archive" != *"Draft the budget|"* ]] || desktop_fail "the edited title was not kept"
grep -q "Water the plants" "$DT/tasks.txt" || desktop_fail "the export lacks a task"
! grep -q "Buy milk" "$DT/tasks.txt" || desktop_fail "the export holds a deleted task"
for f in todo.tbl cat.tbl res.tbl type.tbl archive.tbl; do
  ls "$DT/backup/"*"_$f" >/dev/null 2>&1 || desktop_fail "the backup lacks $f: $(ls "$DT/backup")"
done
pdftotext "$DT/tasks.pdf" "$DT/tasks-pdf.txt"
for t in "Water the plants" "Call Ann|Draft the yearly budget"; do
  grep -Eq "$t" "$DT/tasks-pdf.txt" || desktop_fail "the printed list lacks \"$t\": $(head -c 600 "$DT/tasks-pdf.txt")"
done
! grep -q "Buy milk" "$DT/tasks-pdf.txt" || desktop_fail "the printed list holds a deleted task"
order="$(grep -E -o "Water the plants|Call Ann|Draft the yearly budget" "$DT/tasks-pdf.txt" | tr '\n' '|')"
[[ "$order" == "Water the plants|"* ]] || desktop_fail "the printed list is not sorted descending: $order"
echo PASS
