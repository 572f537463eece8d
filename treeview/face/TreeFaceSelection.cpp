// Focus, selecting single nodes and the node accessors (visibility, height, top node).
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTrees.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

// ---- Selection (the set itself is TLazySelection) -------------------------------------

bool TBaseLazyTree::AddToSelection(PLazyNode node) {
  // Refuses the root or a node that is not real, a node already selected and a disabled node;
  // false tells the caller that nothing changed.
  if (!IsRealNode(node) || node->Has(nsSelected) || node->Has(nsDisabled)) return false;
  const TLTSelectionOptions options = options_->SelectionOptions();
  // The level and sibling constraints go to the selection, which decides whether this node may
  // join the nodes already in it.
  if (!selection_.Admits(node, options.Contains(toLevelSelectConstraint), options.Contains(toSiblingSelectConstraint)))
    return false;
  // The node's flag and the selection set change together, so the flag and membership in the set
  // always agree.
  node->Include(nsSelected);
  selection_.Insert(node);
  Change(node);
  return true;
}

void TBaseLazyTree::RemoveFromSelection(PLazyNode node) {
  // A null node fails the check; a node that is not selected is left alone, so removing a node
  // twice does nothing.
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil!") || !node->Has(nsSelected)) return;
  node->Exclude(nsSelected);
  selection_.Remove(node);
  Change(node);
}

void TBaseLazyTree::UnselectAll() {
  // Nothing is done while the tree is being destroyed.
  if (selection_.IsEmpty() || destroying_) return;
  // Inside an update no repaint is asked for here; the update's end repaints.
  if (view_.updateCount == 0) {
    // A few selected rows are repainted by themselves: a key that moves the selection
    // through a long list repaints the rows it leaves and reaches, not the whole window.
    constexpr unsigned kRowsRepaintedOneByOne = 32;
    // For example, 20 selected rows with LocatesRowsQuickly true cost 20 row repaints; 40 rows, or
    // slow row lookup, repaint the whole tree once.
    if (selection_.Count() <= kRowsRepaintedOneByOne && LocatesRowsQuickly())
      for (PLazyNode node : selection_.Nodes()) InvalidateNodeRow(node);
    else
      InvalidateTree();
  }
  // Clear is told whether an update is open.
  selection_.Clear(view_.updateCount > 0);
  DoStateChange({}, {tsClearPending});
  // Null reports a change of the tree as a whole rather than of one node.
  Change(nullptr);
}

void TBaseLazyTree::SelectAllNodes(bool visibleOnly) {
  // Selecting all has no meaning in a single-select tree, so nothing happens there.
  if (!options_->SelectionOptions().Contains(toMultiSelect)) return;
  // Unselected nodes are gathered and join in one bulk merge rather than one insert per node.
  QVector<PLazyNode> collected;
  for (PLazyNode run = visibleOnly ? GetFirstVisible() : GetFirst(); run;
       run = visibleOnly ? GetNextVisible(run) : GetNext(run))
    if (!run->Has(nsSelected)) collected.append(run);
  // False means no node was admitted, so the anchor and the window stay as they were.
  if (!AddToSelection(collected)) return;
  // The focused node becomes the anchor only if none is set; it may be null.
  if (!selection_.Anchor()) selection_.SetAnchor(view_.focusedNode);
  InvalidateTree();
}

QVector<PLazyNode> TBaseLazyTree::SortedSelection(bool resolve) { return selection_.InTreeOrder(resolve); }

void TBaseLazyTree::SetNodeSelected(PLazyNode node, bool value) {
  // Asking for the state the node already has does nothing.
  if (!IsRealNode(node) || node->Has(nsSelected) == value) return;
  if (value) {
    // The first selected node becomes the anchor; in a single-select tree the old selection goes
    // first.
    if (selection_.IsEmpty())
      selection_.SetAnchor(node);
    else if (!options_->SelectionOptions().Contains(toMultiSelect))
      UnselectAll();
    // AddToSelection may still refuse the node, for example when it is disabled; the focused
    // column and the anchor are set either way.
    AddToSelection(node);
    // When no visible column has focus and a main column exists, focus goes to the main column if
    // visible, else to the first visible column.
    if ((view_.focusedColumn < 0 || !IsColumnVisible(view_.focusedColumn)) && MainColumn() >= 0)
      view_.focusedColumn = IsColumnVisible(MainColumn()) ? MainColumn() : FirstVisibleColumn();
    if (!selection_.Anchor()) selection_.SetAnchor(node);
  } else {
    RemoveFromSelection(node);
  }
  // Rows out of view need no repaint.
  if (IsNodeInView(node)) InvalidateNodeRow(node);
}

// ---- Focus ----------------------------------------------------------------------------

bool TBaseLazyTree::ChangeFocus(PLazyNode node, bool ask) {
  // An open edit that refuses to end blocks the focus change.
  if (IsEditing() && !EndEditNode()) return false;
  // The root is never focused; asking for it clears the focus.
  if (node == RootNode()) node = nullptr;
  // With ask set, DoFocusChanging may veto a real change; the focused column is the same on both
  // sides.
  if (node != view_.focusedNode && ask && !DoFocusChanging(view_.focusedNode, node, view_.focusedColumn, view_.focusedColumn))
    return false;
  if (node != view_.focusedNode) {
    PLazyNode old = view_.focusedNode;
    // With auto expand, moving between siblings collapses the expanded sibling left behind;
    // otherwise the old row is only repainted.
    if (options_->AutoOptions().Contains(toAutoExpand) && old && node && old->Parent == node->Parent &&
        old->Has(nsExpanded))
      ToggleExpanded(old);
    else if (old)
      InvalidateNodeRow(old);
    view_.focusedNode = node;
  }
  if (view_.focusedNode) {
    // A tree with columns and no focused column takes column 0.
    if (ColumnCount() > 0 && view_.focusedColumn < 0) view_.focusedColumn = 0;
    if (options_->AutoOptions().Contains(toAutoExpand) && !view_.focusedNode->Has(nsExpanded)) ToggleExpanded(view_.focusedNode);
    InvalidateNodeRow(view_.focusedNode);
    if (view_.updateCount == 0) {
      // While any mouse button is down, centring is skipped and the row is only brought into view.
      const bool buttonDown = view_.states.Intersects({tsLeftButtonDown, tsMiddleButtonDown, tsRightButtonDown});
      ScrollIntoView(view_.focusedNode, options_->SelectionOptions().Contains(toCenterScrollIntoView) && !buttonDown,
                     !options_->AutoOptions().Contains(toDisableAutoscrollOnFocus));
    }
  }
  // With nothing selected the anchor follows the focus, null included.
  if (selection_.IsEmpty()) selection_.SetAnchor(view_.focusedNode);
  return true;
}

void TBaseLazyTree::SetFocusedNode(PLazyNode node) {
  // The root maps to null before the old focus is read, so focusing the root with nothing focused
  // is no change.
  if (node == RootNode()) node = nullptr;
  const PLazyNode old = view_.focusedNode;
  // DoFocusChange is heard only when ChangeFocus succeeded and focus really moved to the node
  // asked for.
  if (ChangeFocus(node, true) && view_.focusedNode == node && node != old) DoFocusChange(node, view_.focusedColumn);
}

void TBaseLazyTree::SetFocusedColumn(int column) {
  if (column == view_.focusedColumn) return;
  // DoFocusChanging may refuse; the node is the same on both sides, only the column differs.
  if (!DoFocusChanging(view_.focusedNode, view_.focusedNode, view_.focusedColumn, column)) return;
  if (IsEditing()) EndEditNode();
  view_.focusedColumn = column;
  if (view_.focusedNode) {
    ScrollIntoView(view_.focusedNode, options_->SelectionOptions().Contains(toCenterScrollIntoView),
                   !options_->AutoOptions().Contains(toDisableAutoscrollOnFocus));
    InvalidateNodeRow(view_.focusedNode);
  }
  // Heard even when no node is focused.
  DoFocusChange(view_.focusedNode, view_.focusedColumn);
}

// ---- Node accessors -------------------------------------------------------------------

void TBaseLazyTree::SetNodeHeight(PLazyNode node, int value) {
  // Clamped to 0..65535 to fit the 16-bit field: 70000 becomes 65535, -5 becomes 0.
  value = std::clamp(value, 0, 0xFFFF);
  // A read-only tree keeps its heights.
  if (!IsRealNode(node) || node->NodeHeight == value || options_->MiscOptions().Contains(toReadOnly)) return;
  // Only rows in view are read by the cache's worker.
  const bool inView = IsNodeInView(node);
  if (inView) StopValidation();
  // For example 18 to 24 gives a diff of 6, added to the totals above the node.
  const int diff = value - node->NodeHeight;
  node->NodeHeight = static_cast<std::uint16_t>(value);
  store_.UpdateTotalHeight(node, diff, true);
  // Out of view only the totals change; cache, scroll bars and window are untouched.
  if (!inView) return;
  layouter_.AdjustCache(node, diff, TLazyTreeLayouter::rgNone, 0);
  if (view_.updateCount == 0) {
    RestartValidation();
    UpdateScrollBars(true);
    // Repaints from this node down, since every row below it has moved.
    InvalidateFromNode(node);
  }
}

bool TBaseLazyTree::GetNodeVisible(PLazyNode node) {
  // Null asks about the root.
  if (!node) node = RootNode();
  // The visible flag is read only after the node is initialised, when the owner has had its say.
  if (node != RootNode() && !node->Has(nsInitialized)) InitializeNode(node);
  return node->Has(nsVisible);
}

void TBaseLazyTree::SetNodeVisible(PLazyNode node, bool value) {
  if (!LazyTreeCheck(IsRealNode(node), "Invalid parameter.") || node->Has(nsVisible) == value) return;
  StopValidation();
  PLazyNode parent = node->Parent;
  const bool parentShows = store_.ChildrenShown(parent);
  // Kept to decide at the end whether scroll bars and window need updating.
  const unsigned before = VisibleCount();
  if (value) {
    node->Include(nsVisible);
    // The node's subtree height counts toward its parent only while the parent is expanded.
    if (parent->Has(nsExpanded)) store_.UpdateTotalHeight(parent, static_cast<int>(node->TotalHeight), true);
    // A node with 3 visible descendants under a shown parent adds 1 + 3 = 4 rows; under a hidden
    // parent it adds none.
    const unsigned shown = parentShows ? 1 + store_.CountVisibleChildren(node) : 0;
    store_.AddVisibleRows(shown);
    // The root keeps no all-children-hidden flag.
    if (parent != RootNode()) parent->Exclude(nsAllChildrenHidden);
    if (shown > 0) layouter_.AdjustCache(node, node->TotalHeight, TLazyTreeLayouter::rgNone, shown);
  } else {
    // The rows are counted while the node is still flagged visible: the same node removes -1 - 3 =
    // -4 rows.
    if (parentShows) store_.AddVisibleRows(-1 - std::int64_t(store_.CountVisibleChildren(node)));
    if (parent->Has(nsExpanded)) store_.UpdateTotalHeight(parent, -static_cast<int>(node->TotalHeight), true);
    node->Exclude(nsVisible);
    // Inside an update the flags are recomputed once at its end, not once per hidden node;
    // the hidden root keeps none, so hiding a top-level node asks for nothing.
    if (parent != RootNode()) {
      if (view_.updateCount > 0)
        DoStateChange({tsUpdateHiddenChildrenNeeded});
      else
        store_.UpdateHiddenChildren(parent);
    }
    // rgSubtree tells the cache that the node's whole subtree leaves.
    if (parentShows) layouter_.AdjustCache(node, -std::int64_t(node->TotalHeight), TLazyTreeLayouter::rgSubtree, 0);
  }
  // Inside an update its end restarts validation and repaints.
  if (view_.updateCount > 0) return;
  // A node out of view changed no row: the halted cache holds as it is.
  RestartValidation();
  // Only a change in visible rows updates the scroll bars and repaints.
  if (VisibleCount() != before) {
    UpdateScrollBars(true);
    InvalidateTree();
  }
}

void TBaseLazyTree::SetNodeFullyVisible(PLazyNode node, bool value) {
  if (!LazyTreeCheck(IsRealNode(node), "Invalid parameter")) return;
  // Hiding hides this node only; showing also opens and shows every ancestor below the root.
  SetNodeVisible(node, value);
  if (!value) return;
  for (PLazyNode run = node->Parent; run != RootNode(); run = run->Parent) {
    if (!run->Has(nsExpanded)) ToggleExpanded(run);
    if (!run->Has(nsVisible)) SetNodeVisible(run, true);
  }
}

void TBaseLazyTree::SetNodeDisabled(PLazyNode node, bool value) {
  if (!IsRealNode(node) || node->Has(nsDisabled) == value) return;
  // Repaints the row so the new state is drawn.
  node->Set(nsDisabled, value);
  InvalidateNodeRow(node);
}

void TBaseLazyTree::SetNodeFreeNotify(PLazyNode node, bool value) {
  // FinishNodeDeletion calls DoFreeNode for a node with this flag even if it was never
  // initialised.
  if (IsRealNode(node)) node->Set(nsFreeNotify, value);
}

PLazyNode TBaseLazyTree::TopNode() {
  // The node at vertical position 0 of the view.
  PLazyNode node = NodeAtPosition(0, true);
  // Initialised so the caller can read the owner's data.
  if (node && !node->Has(nsInitialized)) InitializeNode(node);
  return node;
}

void TBaseLazyTree::SetTopNode(PLazyNode node) {
  if (!IsRealNode(node)) return;
  // Collapsed ancestors are expanded first; a node inside a collapsed branch has no top.
  for (PLazyNode run = node->Parent; run != RootNode(); run = run->Parent)
    if (!run->Has(nsExpanded)) ToggleExpanded(run);
  // A negative top means no position, and nothing scrolls.
  const int top = NodeTop(node);
  if (top >= 0) SetOffsetY(-top);
}

bool TBaseLazyTree::ScrollIntoView(PLazyNode node, bool center, bool horizontally) {
  if (!IsRealNode(node)) return false;
  const int before = view_.offsetY;  // opening an ancestor may scroll already
  // Prepending turns the upward walk into top-down order: for A > B > node, A opens before B.
  QVector<PLazyNode> closed;
  for (PLazyNode run = node->Parent; run != RootNode(); run = run->Parent)
    if (!run->Has(nsExpanded)) closed.prepend(run);
  for (PLazyNode run : closed) ToggleExpanded(run);
  const bool columns = ColumnCount() > 0;
  // Measured without initialising the node: scrolling must not call the owner.
  const int top = NodeTop(node);
  // No position returns false, though ancestors may already be expanded.
  if (top < 0) return false;
  // The row in viewport coordinates, as wide as the client area or the content, whichever is
  // larger.
  QRect r(view_.offsetX, top + view_.offsetY, std::max(ClientWidth(), view_.rangeX), node->NodeHeight);
  if (columns && view_.focusedColumn >= 0) {
    const QRect bounds = ColumnBounds(view_.focusedColumn);
    r.setLeft(bounds.left() + view_.offsetX);
    r.setWidth(bounds.width());
  }
  const int clientHeight = ClientHeight();
  int newOffsetY = view_.offsetY;
  bool result = false;
  // Above the view: with offset -200 and top -40 the offset becomes -160, plus half the client
  // height when centring.
  if (r.top() < 0) {
    newOffsetY = view_.offsetY - r.top() + (center ? clientHeight / 2 : 0);
  } else if (r.bottom() + 1 > clientHeight || center) {
    int target = center ? clientHeight / 2 : clientHeight;
    // A horizontal bar about to appear would cover the row again.
    const TScrollStyle bars = scrollBarOptions_->ScrollBars();
    // Applies only without columns, when horizontal bars are allowed, the bar is not shown yet,
    // and it is always visible or the content is wider.
    if (!columns && (bars == ssHorizontal || bars == ssBoth) && !horizontalScrollBar()->isVisible() &&
        (scrollBarOptions_->AlwaysVisible() || view_.rangeX > ClientWidth()))
      target -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    newOffsetY = view_.offsetY + target - (r.bottom() + 1);
  }
  if (newOffsetY != view_.offsetY) SetOffsetY(newOffsetY);
  // Counts a vertical scroll caused by expanding ancestors too.
  result = view_.offsetY != before;
  // A row partly outside is centred: client 400, left 500, width 100 gives offsetX - 350.
  if (horizontally && (r.left() < 0 || r.right() + 1 > ClientWidth())) {
    SetOffsetX(view_.offsetX + ClientWidth() / 2 - (r.left() + r.width() / 2));
    result = true;
  }
  return result;
}
