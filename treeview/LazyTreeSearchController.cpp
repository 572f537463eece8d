// The search's keys, its walk in the tree and what a hit or a miss does.
#include "treeview/LazyTreeSearchController.h"

#include "treeview/LazyTreeTimers.h"

TLazyTreeSearchController::TLazyTreeSearchController(TLazyTreeSearchHost& host, TLazyTreeViewState& view)
    : host_(host),
      view_(view),
      // Made once: the walk costs no allocation per key.
      walk_{[this](PLazyNode node, bool forward) { return Step(node, forward); },
            [this](PLazyNode node, const QString& text) { return host_.MatchNode(node, text); },
            [this](PLazyNode node) { return host_.IsNodeInView(node); },
            [this](PLazyNode node, const QString& text, bool forward, PLazyNode& found) {
              return host_.SeekMatch(node, text, forward, found);
            }} {}

void TLazyTreeSearchController::SetMode(TLTIncrementalSearch v) {
  // An unchanged mode returns early and leaves a running search's timer alone; the other setters
  // stop the timer even when the value is the same.
  if (v == search_.Mode()) return;
  search_.SetMode(v);
  host_.StopTimer(SearchTimer);
}

void TLazyTreeSearchController::SetDirection(TLTSearchDirection v) {
  search_.SetDirection(v);
  host_.StopTimer(SearchTimer);
}

void TLazyTreeSearchController::SetStart(TLTSearchStart v) {
  search_.SetStart(v);
  host_.StopTimer(SearchTimer);
}

void TLazyTreeSearchController::SetTimeout(int v) {
  search_.SetTimeout(v);
  host_.StopTimer(SearchTimer);
}

bool TLazyTreeSearchController::RunningSearchKey(int key, const QString& text) {
  // Keys are taken only while a search runs and only those TakesWhileRunning accepts; anything
  // else returns false so the caller handles the key.
  if (!view_.states.Contains(tsIncrementalSearching) || !TLazyTreeIncrementalSearch::TakesWhileRunning(key))
    return false;
  TypeKey(TLazyTreeIncrementalSearch::RunningKeyCharacter(key, text));
  return true;
}

bool TLazyTreeSearchController::StartingKey(const QString& text, TShiftState shift) {
  const QChar first = TLazyTreeIncrementalSearch::StartingCharacter(text, shift);
  if (first.isNull() || !search_.Enabled()) return false;
  // The pending state is held only while the first character is typed and is cleared afterwards,
  // whatever the search found.
  ChangeTreeStates(view_, host_, {tsIncrementalSearchPending});
  TypeKey(first);
  ChangeTreeStates(view_, host_, {}, {tsIncrementalSearchPending});
  return true;
}

PLazyNode TLazyTreeSearchController::Step(PLazyNode node, bool forward) {
  const TLTIncrementalSearch mode = search_.Mode();
  // Past either end Neighbour gives nil, so the walk wraps: going forward from the last node falls
  // through to Neighbour(nullptr, forward), which is the first node. A nil start also begins at
  // that end.
  if (node) node = host_.Neighbour(node, forward, mode);
  return node ? node : host_.Neighbour(nullptr, forward, mode);
}

void TLazyTreeSearchController::TypeKey(QChar key) {
  // The timer is stopped first and started again at the end, so each key, including a null one,
  // gets the full timeout; a disabled search returns without restarting it.
  host_.StopTimer(SearchTimer);
  if (!search_.Enabled()) return;
  if (key.unicode() != 0) {
    // Typing drops an edit that a click made pending.
    if (view_.states.Contains(tsEditPending)) {
      host_.StopTimer(EditTimer);
      ChangeTreeStates(view_, host_, {}, {tsEditPending});
    }
    ChangeTreeStates(view_, host_, {tsIncrementalSearching});
    const TLazyTreeIncrementalSearch::TOutcome outcome = search_.TypeKey(key, view_.focusedNode, walk_);
    if (outcome.Found) {
      host_.ClearSelection();
      const PLazyNode old = view_.focusedNode;
      // FocusChanged is sent only when the owner allowed the move and the focus really changed;
      // the hit is selected even if the move was refused.
      if (host_.MoveFocus(outcome.Found) && view_.focusedNode != old)
        host_.FocusChanged(view_.focusedNode, view_.focusedColumn);
      host_.SelectNode(outcome.Found);
    } else if (outcome.Searched) {
      host_.Beep();
    }
  }
  host_.StartTimer(SearchTimer, search_.Timeout());
}

void TLazyTreeSearchController::TimedOut() {
  ChangeTreeStates(view_, host_, {}, {tsIncrementalSearching});
  // The timer is stopped so it does not fire again for a search that has already ended.
  host_.StopTimer(SearchTimer);
  search_.Forget();
}
