#pragma once
// Where the tree stands while it runs: its states and how deep the update bracket is, the
// scroll offsets (zero or negative) and ranges, the focused node and column and the node
// under the mouse, and the changes the owner has yet to hear of. Entering a state, moving
// an offset or the focus and delivering a change all reach the owner or the widget, so
// those operations stand on the tree (LazyTreesExpand.cpp, LazyTreesScroll.cpp,
// LazyTreesSelection.cpp); a node that is freed leaves the focus and the pending changes
// (LazyTreesStructure.cpp).
#include "treeview/LazyTreeTypes.h"

class TLazyTreeViewState {
public:
  int UpdateCount() const { return updateCount_; }
  TLazyTreeStates TreeStates() const { return states_; }
  int OffsetX() const { return offsetX_; }
  int OffsetY() const { return offsetY_; }
  int RangeX() const { return rangeX_; }
  int RangeY() const { return rangeY_; }
  PLazyNode FocusedNode() const { return focusedNode_; }
  int FocusedColumn() const { return focusedColumn_; }
  PLazyNode HotNode() const { return hotNode_; }

protected:
  int updateCount_ = 0;
  TLazyTreeStates states_;

  int offsetX_ = 0;
  int offsetY_ = 0;
  int rangeX_ = 0;
  int rangeY_ = 0;
  // Set while the tree moves its own scroll bars, whose echo must not scroll it again.
  bool updatingScrollBars_ = false;

  PLazyNode focusedNode_ = nullptr;
  int focusedColumn_ = -1;
  PLazyNode hotNode_ = nullptr;

  // Delivered at once or after the change delay.
  PLazyNode lastStructureChangeNode_ = nullptr;
  TChangeReason lastStructureChangeReason_ = crIgnore;
  PLazyNode lastChangedNode_ = nullptr;
};
