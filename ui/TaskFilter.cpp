/*
 * Decides whether one task is shown in the list. IsTaskVisible applies its tests in a fixed order:
 * templates first, then the quick-filter tab, then, only while FilterOn is set, the flag, notes,
 * set, include/exclude and date-window tests. A task is hidden by the first test it fails. Each
 * set test is skipped when QuickFilterMode holds the number tied to that field: 1 status, 2
 * priority, 3 category, 4 resource, 5 type.
 */
#include "ui/TaskFilter.h"

#include "core/BTodo.h"
#include "ui/QuickFilterTabs.h"

namespace {

// An empty set places no restriction, so any value passes.
bool InSetOrEmpty(const TIdArray& set, int32_t value) { return set.isEmpty() || set.contains(value); }

// A non-empty include list decides alone; otherwise the exclude list.
bool PassesInclExcl(const TIdArray& incl, const TIdArray& excl, int32_t value) {
  if (!incl.isEmpty()) return incl.contains(value);
  return !excl.contains(value);
}

// Both ends are inclusive, so a window whose first equals its last passes exactly that one value.
bool InWindow(TDateTime value, TDateTime first, TDateTime last) { return first <= value && value <= last; }

// 1: only tasks that have it, 2: only tasks without; any other mode lets all through.
bool PassesModeFilter(int mode, bool has) {
  if (mode == 1) return has;
  if (mode == 2) return !has;
  return true;
}

}  // namespace

// Gives -1 when the mode has no quick-filter kind.
int TaskTabValue(const TTdTodo& task, int mode, TDateTime today) {
  const TQuickFilterKind* kind = QuickFilterKind(mode);
  return kind ? kind->ValueOf(task, today) : -1;
}

bool PassesTabFilter(const TTdTodo& task, const TTdAppOptions& options, const TTabFilter& tab, TDateTime today) {
  const int mode = options.QuickFilterMode;
  // An ignored or inactive tab, or mode 0, lets every task through; a mode at or past
  // kQuickFilterModeCount hides every task.
  if (tab.Ignore || !tab.Active || mode == 0) return true;
  if (mode >= kQuickFilterModeCount) return false;
  return TaskTabValue(task, mode, today) == tab.Value;
}

bool IsTaskVisible(const TTdTodo& task, const TTdAppOptions& o, const TTabFilter& tab, TDateTime today) {
  if (task.IsTemplate() && !o.ViewTemplates) return false;
  if (!PassesTabFilter(task, o, tab, today)) return false;
  if (!o.FilterOn) return true;
  const int mode = o.QuickFilterMode;
  if (!PassesModeFilter(o.FilterFlagMode, task.Flagged())) return false;
  if (!PassesModeFilter(o.FilterNotesMode, !task.Notes.isEmpty())) return false;
  // Each set test below is skipped when the quick-filter mode matches its field, even if the tab
  // itself is inactive.
  if (mode != 2 && !InSetOrEmpty(o.FilterPriority, task.Priority)) return false;
  if (mode != 5 && !InSetOrEmpty(o.FilterType, task.Type)) return false;
  if (mode != 1 && !InSetOrEmpty(o.FilterStatus, task.Status)) return false;
  if (mode != 3 && !PassesInclExcl(o.FilterCategoryIncl, o.FilterCategoryExcl, task.Category)) return false;
  if (mode != 4 && !PassesInclExcl(o.FilterResourceIncl, o.FilterResourceExcl, task.Resource)) return false;
  if (o.FilterCreatedDates && !InWindow(task.Created, o.FilterCreatedFirst, o.FilterCreatedLast)) return false;
  if (o.FilterDueDates && !InWindow(task.Due, o.FilterDueFirst, o.FilterDueLast)) return false;
  // The completed window applies only to tasks that report IsOK; every other task passes this test
  // whatever its completion date.
  if (o.FilterCompletedDates && task.IsOK() &&
      !InWindow(task.Completed, o.FilterCompletedFirst, o.FilterCompletedLast))
    return false;
  if (o.FilterReminderDates && !InWindow(task.ReminderDateTime, o.FilterReminderFirst, o.FilterReminderLast))
    return false;
  return true;
}
