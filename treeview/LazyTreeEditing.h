#pragma once
// The in-place editing life cycle, as a base of the control over its interaction objects:
// which cell may be edited, starting an edit through an edit link, and ending it by
// accepting or cancelling (LazyTreeEditing.cpp). It works on the tree through the tree's
// public operations and, for the owner's editing events, through hooks the tree attaches
// once. Every operation is virtual, so a descendant may take part in it.
#include "treeview/LazyTreeInteraction.h"

#include <functional>
#include <memory>

class TBaseLazyTree;
class ILTEditLink;

class TLazyTreeEditing : public TLazyTreeInteraction {
public:
  // An open edit: the base tree has no editor.
  virtual bool IsEditing() const;
  virtual bool EndEditNode() { return FinishEdit(); }
  // In-place editing; the editor comes from CreateEditLink.
  virtual bool EditCell(PLazyNode Node, int Column);
  virtual bool CanEditCell(PLazyNode Node, int Column);
  void StartEdit();
  virtual bool FinishEdit();
  virtual bool AbortEdit();
  bool IsEditingNode(PLazyNode Node) const;
  std::function<void(TBaseLazyTree*, PLazyNode Node, int Column, std::shared_ptr<ILTEditLink>& EditLink)> OnCreateEditor;

protected:
  // The owner's editing events and the tree's facts an edit reads beside its public ones.
  struct TEditingHooks {
    std::function<bool(PLazyNode Node, int Column)> CanEdit;  // OnEditing
    std::function<bool()> EndEdit;                            // OnEdited
    std::function<void()> CancelEdit;                         // OnEditCancelled
    std::function<int()> ColumnCount;
    // Leaves the editing states without telling the owner.
    std::function<void()> DropEditStates;
  };
  // Only the pointer is kept: the tree is not built yet.
  TLazyTreeEditing(TBaseLazyTree* Tree, std::function<void(int Id)> TimerFired);
  ~TLazyTreeEditing();
  // Once, in the tree's constructor.
  void AttachEditing(TEditingHooks Hooks) { editingHooks_ = std::move(Hooks); }

  // An open edit is ended or cancelled (IsEditing and EndEditNode are public).
  virtual void CancelEditNode() { AbortEdit(); }
  virtual bool EditNode(PLazyNode Node, int Column) { return EditCell(Node, Column); }
  virtual bool CanEdit(PLazyNode Node, int Column);
  // The editor: the base tree asks OnCreateEditor.
  virtual std::shared_ptr<ILTEditLink> CreateEditLink();
  virtual void EditLinkReleased() {}
  // Ends an edit without a word to the owner, for a tree or program on its way out.
  void DropEditSilently();

private:
  TBaseLazyTree& editTree_;
  TEditingHooks editingHooks_;
};
