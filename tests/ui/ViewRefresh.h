#pragma once
// A change run through the task list's own refresh steps, as the main window runs them,
// for the tests of the list without a window.
#include "ui/TdRefresh.h"
#include "ui/TdTaskTree.h"

inline void RefreshView(TTaskTreeView& view, const TTdAppOptions& options, TMainChange change) {
  view.BeginRefresh(change);
  for (TRefreshStep step : RefreshSteps(change, options)) view.RunRefreshStep(step, change);
  view.EndRefresh();
}
