#pragma once
// The control as its search and edit controllers see it: each question answered by the
// control's own operations, virtual ones included, and by the owner's events
// (TreeFaceInteractionHost.cpp). Only the control's own files that build or define it
// include this header.
#include "treeview/LazyTrees.h"

class TBaseLazyTree::TInteractionHost final : public TLazyTreeInteractionHost {
public:
  // Only the tree's reference is kept: the tree is not built yet.
  explicit TInteractionHost(TBaseLazyTree& Tree) : tree_(Tree) {}

  void StatesChanging(TLazyTreeStates Enter, TLazyTreeStates Leave) override;
  void StartTimer(int Id, int Milliseconds) override;
  void StopTimer(int Id) override;

  int MatchNode(PLazyNode Node, const QString& Text) override;
  PLazyNode Neighbour(PLazyNode Node, bool Forward, TLTIncrementalSearch Mode) override;
  bool IsNodeInView(PLazyNode Node) override;
  bool SeekMatch(PLazyNode Node, const QString& Text, bool Forward, PLazyNode& Found) override;
  void ClearSelection() override;
  bool MoveFocus(PLazyNode Node) override;
  void FocusChanged(PLazyNode Node, int Column) override;
  void SelectNode(PLazyNode Node) override;
  void Beep() override;

  bool MayEditCell(PLazyNode Node, int Column) override;
  void EditEnded() override;
  void EditCancelled() override;
  int ColumnCount() override;
  bool ReadOnly() override;
  bool Destroying() override;
  void FocusNode(PLazyNode Node) override;
  void InitializeNode(PLazyNode Node) override;
  void CancelHint() override;
  std::shared_ptr<ILTEditLink> CreateEditLink() override;
  void EditLinkReleased() override;
  void ScrollIntoView(PLazyNode Node) override;
  bool PlaceEditor(ILTEditLink& Link, int Column) override;

  int OwnerSearch(PLazyNode Node, const QString& Text) override;
  bool OwnerMayEdit(PLazyNode Node, int Column) override;
  std::shared_ptr<ILTEditLink> OwnerEditLink(int Column) override;

private:
  TBaseLazyTree& tree_;
};
