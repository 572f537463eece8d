#pragma once
// Where the tree stands while it runs: its states and how deep the update bracket is, the
// scroll offsets (zero or negative) and ranges, the focused node and column and the node
// under the mouse, and the changes the owner has yet to hear of. One small record the
// tree owns and hands by reference to the objects that read or move it. Entering a state,
// moving an offset or the focus and delivering a change all reach the owner or the
// widget, so those operations stand on the tree (TreeFaceExpand.cpp, TreeFaceScroll.cpp,
// TreeFaceSelection.cpp); a node that is freed leaves the focus and the pending changes
// (TreeFaceStructure.cpp).
#include "treeview/LazyTreeTypes.h"

struct TLazyTreeViewState {
  int updateCount = 0;
  bool redrawHeld = false;  // the outermost update turned the viewport's painting off
  TLazyTreeStates states;

  int offsetX = 0;
  int offsetY = 0;
  int rangeX = 0;
  int rangeY = 0;
  // Set while the tree moves its own scroll bars, whose echo must not scroll it again.
  bool updatingScrollBars = false;

  PLazyNode focusedNode = nullptr;
  int focusedColumn = -1;
  PLazyNode hotNode = nullptr;

  // Delivered at once or after the change delay.
  PLazyNode lastStructureChangeNode = nullptr;
  TChangeReason lastStructureChangeReason = crIgnore;
  PLazyNode lastChangedNode = nullptr;
};
