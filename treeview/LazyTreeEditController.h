#pragma once
// The in-place edit's life cycle: which cell may be edited, starting an edit through an
// edit link, and ending it by accepting or cancelling. It owns the edit in progress
// (LazyTreeEditSession), enters and leaves the editing states in the tree's state record,
// and asks its host for the owner's answers, the editor and the tree's own steps.
#include "treeview/LazyTreeEditSession.h"
#include "treeview/LazyTreeStateHost.h"

#include <memory>

class ILTEditLink;

class TLazyTreeEditHost : public TLazyTreeStateHost {
public:
  // The tree's CanEditCell: the owner's OnEditing unless a descendant answers.
  virtual bool MayEditCell(PLazyNode Node, int Column) = 0;
  virtual void EditEnded() = 0;      // the owner's OnEdited
  virtual void EditCancelled() = 0;  // the owner's OnEditCancelled
  virtual int ColumnCount() = 0;
  virtual bool ReadOnly() = 0;
  // The tree is on its way out: the owner hears nothing more.
  virtual bool Destroying() = 0;
  virtual void FocusNode(PLazyNode Node) = 0;
  virtual void InitializeNode(PLazyNode Node) = 0;
  virtual void CancelHint() = 0;
  // The editor for the focused cell (the tree's CreateEditLink); nil: no editor.
  virtual std::shared_ptr<ILTEditLink> CreateEditLink() = 0;
  virtual void EditLinkReleased() = 0;
  virtual void ScrollIntoView(PLazyNode Node) = 0;
  // Link takes the focused node's cell in Column and is placed over it (false: it cannot
  // edit it). The focus is read afresh: the owner's editor may have moved it.
  virtual bool PlaceEditor(ILTEditLink& Link, int Column) = 0;

protected:
  ~TLazyTreeEditHost() = default;
};

class TLazyTreeEditController {
public:
  TLazyTreeEditController(TLazyTreeEditHost& Host, TLazyTreeViewState& View);
  TLazyTreeEditController(const TLazyTreeEditController&) = delete;
  TLazyTreeEditController& operator=(const TLazyTreeEditController&) = delete;

  ILTEditLink* Link() const { return session_.Link(); }
  PLazyNode Node() const { return session_.Node(); }
  int Column() const { return session_.Column(); }
  int Delay() const { return session_.Delay(); }
  void SetDelay(int Value) { session_.SetDelay(Value); }

  bool IsEditing() const { return view_.states.Contains(tsEditing); }
  bool IsEditingNode(PLazyNode Node) const { return IsEditing() && Node && Node == view_.focusedNode; }
  // Focuses Node and starts an edit of its cell when the host allows it; true while an
  // edit runs (also one that ran before).
  bool EditCell(PLazyNode Node, int Column);
  // Starts an edit of the focused node in the edit's column.
  void Start();
  // Accepts the edit: true when none runs any more.
  bool Finish();
  // Cancels the edit: true when one was cancelled.
  bool Abort();
  // Ends the edit without a word to the owner, for a tree or program on its way out or
  // a node that goes away.
  void DropSilently();

private:
  void Enter(TLazyTreeStates States) { ChangeTreeStates(view_, host_, States); }
  void Leave(TLazyTreeStates States) { ChangeTreeStates(view_, host_, {}, States); }
  // The link is done: forgotten, unless a newer edit runs, and the host hears of it.
  void Release(const std::shared_ptr<ILTEditLink>& Link);

  TLazyTreeEditHost& host_;
  TLazyTreeViewState& view_;
  TLazyTreeEditSession session_;
};
