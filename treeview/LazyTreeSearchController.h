#pragma once
// The incremental search as the tree runs it: which keys reach it and what each does to
// the search text (both decided by LazyTreeIncrementalSearch, which it owns), the walk in
// the search's mode, what a hit does to focus, selection and states, and the timer that
// ends it. It asks its host for the rest.
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeIncrementalSearch.h"
#include "treeview/LazyTreeStateHost.h"

class TLazyTreeSearchHost : public TLazyTreeStateHost {
public:
  // 0 when Node matches Text: the tree's comparison (the owner's, or a descendant's own).
  virtual int MatchNode(PLazyNode Node, const QString& Text) = 0;
  // The node after (Forward) or before Node in Mode's order, nil past the end; for a nil
  // Node the first node at that end.
  virtual PLazyNode Neighbour(PLazyNode Node, bool Forward, TLTIncrementalSearch Mode) = 0;
  // Node is shown: every ancestor expanded and visible.
  virtual bool IsNodeInView(PLazyNode Node) = 0;
  // A whole search in isAll order answered at once, without the walk (true; Found: the
  // first match from Node on, once round, or nil); false leaves it to the walk.
  virtual bool SeekMatch(PLazyNode, const QString&, bool, PLazyNode&) { return false; }
  // What a hit does: the selection goes, the focus moves when the owner lets it (true),
  // the owner hears of a moved focus, and the hit is selected.
  virtual void ClearSelection() = 0;
  virtual bool MoveFocus(PLazyNode Node) = 0;
  virtual void FocusChanged(PLazyNode Node, int Column) = 0;
  virtual void SelectNode(PLazyNode Node) = 0;
  // A search that found nothing.
  virtual void Beep() = 0;

protected:
  ~TLazyTreeSearchHost() = default;
};

class TLazyTreeSearchController {
public:
  TLazyTreeSearchController(TLazyTreeSearchHost& Host, TLazyTreeViewState& View);
  TLazyTreeSearchController(const TLazyTreeSearchController&) = delete;
  TLazyTreeSearchController& operator=(const TLazyTreeSearchController&) = delete;

  // Settings; a change ends the running search's timer.
  TLTIncrementalSearch Mode() const { return search_.Mode(); }
  void SetMode(TLTIncrementalSearch Value);
  TLTSearchDirection Direction() const { return search_.Direction(); }
  void SetDirection(TLTSearchDirection Value);
  TLTSearchStart Start() const { return search_.Start(); }
  void SetStart(TLTSearchStart Value);
  int Timeout() const { return search_.Timeout(); }
  void SetTimeout(int Value);
  bool Enabled() const { return search_.Enabled(); }

  QString Buffer() const { return search_.Buffer(); }
  PLazyNode LastHit() const { return search_.LastHit(); }
  void Forget() { search_.Forget(); }
  void ForgetNode(PLazyNode Node) { search_.ForgetNode(Node); }

  // A key pressed while the search runs: true when the search took it.
  bool RunningSearchKey(int Key, const QString& Text);
  // A key no key command took: a printable one without Ctrl or Alt starts or continues
  // the search (true).
  bool StartingKey(const QString& Text, TShiftState Shift);
  // One character typed into the search (8: backspace); restarts the search timer.
  void TypeKey(QChar Key);
  // The search timer ran out: the search ends and forgets its text.
  void TimedOut();

private:
  // The next node of the walk in the search's mode, wrapping at either end.
  PLazyNode Step(PLazyNode Node, bool Forward);

  TLazyTreeSearchHost& host_;
  TLazyTreeViewState& view_;
  TLazyTreeIncrementalSearch search_;
  const TLazyTreeIncrementalSearch::TWalk walk_;
};
