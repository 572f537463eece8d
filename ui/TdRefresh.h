#pragma once
// What the main window does after a change, and in which order. A change is what one
// command did: the option groups it changed (TChangeGroups), the tasks it changed
// (TTaskChange) and what the user moved in the list (a tab, the focus). RefreshSteps maps
// it to steps; the window runs its own (the look, the status bar) and the task list the
// others (TTaskTreeView::RunRefreshStep), each doing the work of the change only.
#include "core/TdChangeGroups.h"
#include "core/TdOption.h"
#include "core/TdTaskChange.h"

#include <cstdint>
#include <vector>

class TTdTodo;

// The steps, in the order they run.
enum class TRefreshStep : uint8_t {
  ViewSettings,    // ApplyViewSettings
  FilterButton,    // the filter switch's look follows FilterOn
  TemplatesCheck,  // View templates' check mark follows ViewTemplates
  StayOnTop,
  Tray,
  LookupNames,  // names the rows show changed: sort keys and measured widths forgotten
  Rows,         // the rows follow the task change: made, dropped, filtered, put in order
  Tabs,         // the quick-filter tabs counted afresh and built again, the tab kept
  TabCounts,    // the tabs' counts follow the task change (built again if tabs come or go)
  Refilter,     // every row tested against the filter again
  Sort,         // the rows in the order of the sort keys; a repaint without keys
  FitColumns,
  Focus,   // the change's row, else the focused row, its neighbour or the first row
  Notes,   // the notes pane shows the focused task
  Status,  // the status bar and the actions' states
};
using TRefreshSteps = std::vector<TRefreshStep>;

// What the user did in the list itself.
enum class TListEvent : uint8_t {
  None,
  Started,      // the window's start: the tabs, the saved tab, the first row
  TabSwitched,  // another quick-filter tab was chosen
  FocusMoved,   // another row took the focus (keys, clicks, a search hit)
  NotesTyped,   // the notes pane wrote its task's notes
};

struct TMainChange {
  TMainChange() = default;
  TMainChange(TChangeGroups options) : Options(options) {}
  TMainChange(TTaskChange tasks) : Tasks(std::move(tasks)) {}
  TMainChange(TListEvent event, const TTdTodo* focusTask = nullptr) : Event(event), FocusTask(focusTask) {}

  bool Empty() const {
    return Options.Empty() && Tasks.Empty() && Event == TListEvent::None && !FocusTask && !Status;
  }

  TChangeGroups Options;
  TTaskChange Tasks;
  TListEvent Event = TListEvent::None;
  // The task whose row takes the focus when it shows (a new task, a search hit).
  const TTdTodo* FocusTask = nullptr;
  // The status bar and the actions' states follow, though nothing else changed (a
  // cancelled dialog, a search without a hit).
  bool Status = false;
};

// The steps a change calls for, given the options as they are now (whether the filter is
// on, the tab mode, AutoFitColumns). Nothing changed: none.
TRefreshSteps RefreshSteps(const TMainChange& change, const TTdAppOptions& options);

// Whether a change of these fields can move a task to another quick-filter tab, or in or
// out of the tabs' counts, in this tab mode.
bool FieldsMoveTabCounts(TTaskFields fields, int quickFilterMode);
