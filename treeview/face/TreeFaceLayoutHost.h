#pragma once
// The control as its layouter sees it: initialising nodes, measuring them and the layout
// states, each answered by the control (TreeFaceLayout.cpp). Only the control's own
// files that build or define it include this header.
#include "treeview/LazyTrees.h"

class TBaseLazyTree::TLayoutHost final : public TLazyTreeLayoutHost {
public:
  explicit TLayoutHost(TBaseLazyTree& Tree) : tree_(Tree) {}
  void InitializeNode(PLazyNode Node) override;
  void InitializeChildren(PLazyNode Node) override;
  void MeasureItem(PLazyNode Node, int& Height) override;
  void ApplyMeasuredHeight(PLazyNode Node, int Height) override;
  TLazyTreeStates LayoutStates() const override;
  void ChangeLayoutStates(TLazyTreeStates Enter, TLazyTreeStates Leave) override;

private:
  TBaseLazyTree& tree_;
};
