#pragma once
// The tree's interaction objects and their settings as the face offers them: the input
// controller with the timers and the clock, the search controller and the edit
// controller. A base of the control that owns them and forwards the tree's public search
// and editing operations to them; the operations a descendant may take over stay virtual
// here, and the controllers reach them through the host the control gives at
// construction (TreeFaceInteractionHost.h).
#include "treeview/LazyTreeEditController.h"
#include "treeview/LazyTreeInputController.h"
#include "treeview/LazyTreeSearchController.h"

#include <functional>
#include <memory>

class TBaseLazyTree;
class ILTEditLink;

// The control as its search and edit controllers see it, and the owner's answers the
// tree's default search and editing operations give.
class TLazyTreeInteractionHost : public TLazyTreeSearchHost, public TLazyTreeEditHost {
public:
  virtual ~TLazyTreeInteractionHost() = default;
  virtual int OwnerSearch(PLazyNode Node, const QString& Text) = 0;  // OnIncrementalSearch
  virtual bool OwnerMayEdit(PLazyNode Node, int Column) = 0;         // OnEditing
  // OnCreateEditor for the focused node in Column; nil when the owner does not answer.
  virtual std::shared_ptr<ILTEditLink> OwnerEditLink(int Column) = 0;
};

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
  void SetIncrementalSearch(TLTIncrementalSearch v) { search_->SetMode(v); }
  TLTSearchDirection IncrementalSearchDirection() const { return search_->Direction(); }
  void SetIncrementalSearchDirection(TLTSearchDirection v) { search_->SetDirection(v); }
  TLTSearchStart IncrementalSearchStart() const { return search_->Start(); }
  void SetIncrementalSearchStart(TLTSearchStart v) { search_->SetStart(v); }
  int IncrementalSearchTimeout() const { return search_->Timeout(); }
  void SetIncrementalSearchTimeout(int v) { search_->SetTimeout(v); }
  // 0 when Node matches Text; the base tree asks OnIncrementalSearch.
  virtual int SearchNodeText(PLazyNode Node, const QString& Text) { return host_->OwnerSearch(Node, Text); }

  // ---- In-place editing; a changed delay applies to a pending edit at once ----
  ILTEditLink* EditLink() const { return edit_.Link(); }
  int EditColumn() const { return edit_.Column(); }
  int EditDelay() const { return edit_.Delay(); }
  void SetEditDelay(int v);
  // An open edit: the base tree has no editor.
  virtual bool IsEditing() const { return edit_.IsEditing(); }
  virtual bool EndEditNode() { return FinishEdit(); }
  // In-place editing; the editor comes from CreateEditLink.
  virtual bool EditCell(PLazyNode Node, int Column) { return edit_.EditCell(Node, Column); }
  virtual bool CanEditCell(PLazyNode Node, int Column) { return host_->OwnerMayEdit(Node, Column); }
  void StartEdit() { edit_.Start(); }
  virtual bool FinishEdit() { return edit_.Finish(); }
  virtual bool AbortEdit() { return edit_.Abort(); }
  bool IsEditingNode(PLazyNode Node) const { return edit_.IsEditingNode(Node); }
  std::function<void(TBaseLazyTree*, PLazyNode Node, int Column, std::shared_ptr<ILTEditLink>& EditLink)> OnCreateEditor;

protected:
  // Timer expiries go to TimerFired with the timer's id. The host and the state record
  // are only kept: the tree is not built yet.
  TLazyTreeInteraction(std::unique_ptr<TLazyTreeInteractionHost> Host, TLazyTreeViewState& View,
                       std::function<void(int Id)> TimerFired);
  // Outlives the control's own members: the control stops every timer and ends any edit
  // in its destructor, so nothing here calls back into it.
  virtual ~TLazyTreeInteraction();
  TLazyTreeInteraction(const TLazyTreeInteraction&) = delete;
  TLazyTreeInteraction& operator=(const TLazyTreeInteraction&) = delete;

  // Incremental search: the keys that reach the search while it runs.
  virtual void IncrementalSearchKey(QChar Key) { search_->TypeKey(Key); }
  // The incremental search forgets where it last matched.
  virtual void ForgetSearchHit() { search_->Forget(); }

  // An open edit is ended or cancelled (IsEditing and EndEditNode are public).
  virtual void CancelEditNode() { AbortEdit(); }
  virtual bool EditNode(PLazyNode Node, int Column) { return EditCell(Node, Column); }
  virtual bool CanEdit(PLazyNode Node, int Column) { return host_->OwnerMayEdit(Node, Column); }
  // The editor: the base tree asks OnCreateEditor.
  virtual std::shared_ptr<ILTEditLink> CreateEditLink() { return host_->OwnerEditLink(edit_.Column()); }
  virtual void EditLinkReleased() {}
  // Ends an edit without a word to the owner, for a tree or program on its way out.
  void DropEditSilently() { edit_.DropSilently(); }

  // Keys, mouse, wheel and panning between events, and the timers (LazyTreeInputController.h).
  std::unique_ptr<TLazyTreeInputController> input_;
  // The control as the controllers below see it; made by the control.
  std::unique_ptr<TLazyTreeInteractionHost> host_;
  // The search's settings, text and last hit, its keys and walk (LazyTreeSearchController.h).
  std::unique_ptr<TLazyTreeSearchController> search_;
  // The edit in progress and its life cycle (LazyTreeEditController.h).
  TLazyTreeEditController edit_;
};
