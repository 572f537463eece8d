// Incremental search as the tree runs it: the keys that reach it, the walk in its mode,
// and what a hit does to focus and selection (the search itself is
// LazyTreeIncrementalSearch).
#include "platform/Desktop.h"
#include "treeview/LazyTreeIncrementalSearch.h"
#include "treeview/LazyTreeInteraction.h"
#include "treeview/LazyTrees.h"

int TLazyTreeInteraction::SearchNodeText(PLazyNode node, const QString& text) { return searchHooks_.Match(node, text); }

void TLazyTreeInteraction::ForgetSearchHit() { search_->Forget(); }

// One step of the search walk in the mode's node order: raw getters for isInitializedOnly, visible
// ones for isVisibleOnly, plain GetNext/GetPrevious otherwise. A nil node, or a step past either
// end, wraps round to the first node (forward) or the last (backward).
PLazyNode TLazyTreeInteraction::SearchStep(PLazyNode node, bool forward) {
  TBaseLazyTree& t = searchTree_;
  switch (search_->Mode()) {
    case isInitializedOnly:
      if (node) node = forward ? t.GetNextRaw(node) : t.GetPreviousRaw(node);
      return node ? node : forward ? t.GetFirstRaw() : t.GetLastRaw();
    case isVisibleOnly:
      if (node) node = forward ? t.GetNextVisible(node) : t.GetPreviousVisibleNode(node);
      return node ? node : forward ? t.GetFirstVisible() : t.GetLastVisibleNode();
    default:
      if (node) node = forward ? t.GetNext(node) : t.GetPrevious(node);
      return node ? node : forward ? t.GetFirst() : t.GetLast();
  }
}

void TLazyTreeInteraction::IncrementalSearchKey(QChar key) {
  TBaseLazyTree& tree = searchTree_;
  // The timeout counts from this key. When the search is disabled, the early return leaves the
  // timer stopped.
  StopTimer(SearchTimer);
  if (!search_->Enabled()) return;
  // A key whose code is 0 searches nothing, but it still restarts the timer below.
  if (key.unicode() != 0) {
    // Typing drops an edit that a click made pending.
    if (tree.TreeStates().Contains(tsEditPending)) {
      StopTimer(EditTimer);
      tree.DoStateChange({}, {tsEditPending});
    }
    tree.DoStateChange({tsIncrementalSearching});
    // The walk hands the search its stepping, its match test (0 means a match) and its in-view
    // test, all bound to this tree.
    const TLazyTreeIncrementalSearch::TWalk walk{
        [this](PLazyNode node, bool forward) { return SearchStep(node, forward); },
        [this](PLazyNode node, const QString& text) { return SearchNodeText(node, text); },
        [&tree](PLazyNode node) { return tree.IsNodeInView(node); }};
    const TLazyTreeIncrementalSearch::TOutcome outcome = search_->TypeKey(key, tree.FocusedNode(), walk);
    // A hit replaces the whole selection with the found node. The focus-change hook runs only when
    // ChangeFocus succeeded and the focused node really changed.
    if (outcome.Found) {
      tree.UnselectAll();
      const PLazyNode old = tree.FocusedNode();
      if (tree.ChangeFocus(outcome.Found, true) && tree.FocusedNode() != old)
        searchHooks_.FocusChange(tree.FocusedNode(), tree.FocusedColumn());
      tree.SetNodeSelected(outcome.Found, true);
    } else if (outcome.Searched) {
      Desktop().Beep();
    }
  }
  // Every key that reaches an enabled search starts a new full Timeout.
  input_->StartTimer(SearchTimer, search_->Timeout());
}
