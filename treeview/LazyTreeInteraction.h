#pragma once
// The tree's interaction objects and their settings as the face offers them: the input
// controller with the timers and the clock, the incremental search and the edit session.
// A base of the control; it builds the input controller with the control's timer
// callback, and the control's files work on the three objects directly. It also runs
// the incremental search as the tree offers it (LazyTreeInteractionSearch.cpp), through
// the tree's public operations and hooks for the owner's events.
#include "treeview/LazyTreeEditSession.h"
#include "treeview/LazyTreeIncrementalSearch.h"
#include "treeview/LazyTreeInputController.h"

#include <functional>
#include <memory>

class TBaseLazyTree;

class TLazyTreeInteraction {
public:
  // ---- Timers and clock ----
  // Replaces the timer driver (tests fire timers by hand through the tree's HandleTimer).
  void SetTimerDriver(std::unique_ptr<TLazyTreeTimerDriver> Driver);
  TLazyTreeTimerDriver& Timers() { return input_->Timers(); }
  void SetClock(TLazyTreeClock Clock);
  // Milliseconds on the tree's clock (animations, auto-scroll and hint animation).
  qint64 Now() const { return input_->Now(); }
  void StopTimer(int Id) { input_->StopTimer(Id); }

  // ---- Incremental search; a changed setting ends the running search's timer ----
  QString SearchBuffer() const { return search_->Buffer(); }
  TLTIncrementalSearch IncrementalSearch() const { return search_->Mode(); }
  void SetIncrementalSearch(TLTIncrementalSearch v);
  TLTSearchDirection IncrementalSearchDirection() const { return search_->Direction(); }
  void SetIncrementalSearchDirection(TLTSearchDirection v);
  TLTSearchStart IncrementalSearchStart() const { return search_->Start(); }
  void SetIncrementalSearchStart(TLTSearchStart v);
  int IncrementalSearchTimeout() const { return search_->Timeout(); }
  void SetIncrementalSearchTimeout(int v);
  // 0 when Node matches Text; the base tree asks OnIncrementalSearch.
  virtual int SearchNodeText(PLazyNode Node, const QString& Text);

  // ---- In-place editing; a changed delay applies to a pending edit at once ----
  ILTEditLink* EditLink() const { return edit_.Link(); }
  int EditColumn() const { return edit_.Column(); }
  int EditDelay() const { return edit_.Delay(); }
  void SetEditDelay(int v);

protected:
  // Timer expiries go to TimerFired with the timer's id. Only the tree's pointer is kept:
  // the tree is not built yet.
  TLazyTreeInteraction(TBaseLazyTree* Tree, std::function<void(int Id)> TimerFired);
  // Outlives the control's own members: the control stops every timer and ends any edit
  // in its destructor, so nothing here calls back into it.
  virtual ~TLazyTreeInteraction();
  TLazyTreeInteraction(const TLazyTreeInteraction&) = delete;
  TLazyTreeInteraction& operator=(const TLazyTreeInteraction&) = delete;

  // The owner's OnIncrementalSearch and OnFocusChanged, as a search hit reaches them.
  struct TSearchHooks {
    std::function<int(PLazyNode Node, const QString& Text)> Match;
    std::function<void(PLazyNode Node, int Column)> FocusChange;
  };
  // Once, in the tree's constructor.
  void AttachSearch(TSearchHooks Hooks) { searchHooks_ = std::move(Hooks); }
  // Incremental search: the keys that reach the search while it runs.
  virtual void IncrementalSearchKey(QChar Key);
  // The incremental search forgets where it last matched.
  virtual void ForgetSearchHit();

  // Keys, mouse, wheel and panning between events, and the timers (LazyTreeInputController.h).
  std::unique_ptr<TLazyTreeInputController> input_;
  // The incremental search's settings, text and last hit (LazyTreeIncrementalSearch.h).
  std::unique_ptr<TLazyTreeIncrementalSearch> search_ = std::make_unique<TLazyTreeIncrementalSearch>();
  // The edit link, the cell it edits and the edit delay (LazyTreeEditSession.h).
  TLazyTreeEditSession edit_;

private:
  // The next node of the walk in the search's mode, wrapping at either end.
  PLazyNode SearchStep(PLazyNode Node, bool Forward);

  TBaseLazyTree& searchTree_;
  TSearchHooks searchHooks_;
};
