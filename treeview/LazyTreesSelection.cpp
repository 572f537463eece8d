// Focus, selecting single nodes and the node accessors (visibility, height, top node).
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTrees.h"

#include <QGuiApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

// ---- Selection (the set itself is TLazySelection) -------------------------------------

bool TBaseLazyTree::AddToSelection(PLazyNode node) {
  // Virtual nodes (IsRealNode false), nodes already selected and disabled nodes are refused with
  // false, so a caller can tell whether the selection actually grew.
  if (!IsRealNode(node) || node->Has(nsSelected) || node->Has(nsDisabled)) return false;
  // The level and sibling constraints are read from the options on each call and handed to the
  // selection set, which alone decides whether the node may join next to the nodes already in it.
  const TLTSelectionOptions options = options_->SelectionOptions();
  if (!selection_.Admits(node, options.Contains(toLevelSelectConstraint), options.Contains(toSiblingSelectConstraint)))
    return false;
  // The nsSelected flag and the entry in selection_ are always set together here and cleared
  // together in RemoveFromSelection, so the two never disagree.
  node->Include(nsSelected);
  selection_.Insert(node);
  Change(node);
  return true;
}

void TBaseLazyTree::RemoveFromSelection(PLazyNode node) {
  // A null node is reported through LazyTreeCheck; a node that is not selected returns at once, so
  // removing a node twice changes nothing.
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil!") || !node->Has(nsSelected)) return;
  node->Exclude(nsSelected);
  selection_.Remove(node);
  Change(node);
}

void TBaseLazyTree::UnselectAll() {
  // Nothing happens while the tree is being destroyed or when nothing is selected. Inside an
  // update (updateCount_ > 0) the repaint is left for later and Clear is told that an update is
  // running.
  if (selection_.IsEmpty() || destroying_) return;
  if (updateCount_ == 0) InvalidateTree();
  selection_.Clear(updateCount_ > 0);
  DoStateChange({}, {tsClearPending});
  Change(nullptr);
}

void TBaseLazyTree::SelectAllNodes(bool visibleOnly) {
  // Selecting all needs toMultiSelect. Every node not yet selected is collected, walking only
  // visible nodes when visibleOnly is set, and all of them are handed to AddToSelection in one
  // call. When that call returns false, no anchor is set and nothing is repainted.
  if (!options_->SelectionOptions().Contains(toMultiSelect)) return;
  QVector<PLazyNode> collected;
  for (PLazyNode run = visibleOnly ? GetFirstVisible() : GetFirst(); run;
       run = visibleOnly ? GetNextVisible(run) : GetNext(run))
    if (!run->Has(nsSelected)) collected.append(run);
  if (!AddToSelection(collected)) return;
  // Without an anchor, the focused node becomes the anchor, which may be null.
  if (!selection_.Anchor()) selection_.SetAnchor(focusedNode_);
  InvalidateTree();
}

// The set sorts itself into tree order; resolve is passed through unchanged.
QVector<PLazyNode> TBaseLazyTree::SortedSelection(bool resolve) { return selection_.InTreeOrder(resolve); }

void TBaseLazyTree::SetNodeSelected(PLazyNode node, bool value) {
  // This is a no-op for virtual nodes and when the node already has the requested state.
  if (!IsRealNode(node) || node->Has(nsSelected) == value) return;
  if (value) {
    // The first selected node becomes the anchor. In single-select mode, any earlier selection is
    // cleared before the new node is added.
    if (selection_.IsEmpty())
      selection_.SetAnchor(node);
    else if (!options_->SelectionOptions().Contains(toMultiSelect))
      UnselectAll();
    AddToSelection(node);
    // A focused column that is unset (-1) or hidden is replaced, but only when a main column
    // exists. The main column is taken if it is visible, otherwise the first visible column.
    // Example: focusedColumn_ = -1 and column 0 is the main column but hidden gives
    // FirstVisibleColumn().
    if ((focusedColumn_ < 0 || !IsColumnVisible(focusedColumn_)) && MainColumn() >= 0)
      focusedColumn_ = IsColumnVisible(MainColumn()) ? MainColumn() : FirstVisibleColumn();
    // This makes sure an anchor exists after the change; the branch above set one only when the
    // selection started out empty.
    if (!selection_.Anchor()) selection_.SetAnchor(node);
  } else {
    RemoveFromSelection(node);
  }
  // Only a row that is currently in view is repainted.
  if (IsNodeInView(node)) InvalidateNodeRow(node);
}

// ---- Focus ----------------------------------------------------------------------------

bool TBaseLazyTree::ChangeFocus(PLazyNode node, bool ask) {
  // An open editor must close successfully first; if EndEditNode fails, focus stays where it is
  // and false is returned.
  if (IsEditing() && !EndEditNode()) return false;
  // The root stands for "no focused node", so it is stored as null.
  if (node == RootNode()) node = nullptr;
  // With ask set, the owner may veto the move. Both column arguments are the current column,
  // because only the node changes here.
  if (node != focusedNode_ && ask && !DoFocusChanging(focusedNode_, node, focusedColumn_, focusedColumn_))
    return false;
  if (node != focusedNode_) {
    PLazyNode old = focusedNode_;
    // With toAutoExpand, moving focus between siblings toggles the old, expanded sibling shut; in
    // every other case the old row is only repainted.
    if (options_->AutoOptions().Contains(toAutoExpand) && old && node && old->Parent == node->Parent &&
        old->Has(nsExpanded))
      ToggleExpanded(old);
    else if (old)
      InvalidateNodeRow(old);
    focusedNode_ = node;
  }
  // This block also runs when the node did not change, so focusing the same node again still
  // repaints and scrolls it.
  if (focusedNode_) {
    // A focused node with columns present gets column 0 when no column was focused.
    if (ColumnCount() > 0 && focusedColumn_ < 0) focusedColumn_ = 0;
    if (options_->AutoOptions().Contains(toAutoExpand) && !focusedNode_->Has(nsExpanded)) ToggleExpanded(focusedNode_);
    InvalidateNodeRow(focusedNode_);
    if (updateCount_ == 0) {
      // Centring is suppressed while any mouse button is down, so the row under the pointer is not
      // moved to the middle of the view.
      const bool buttonDown = states_.Intersects({tsLeftButtonDown, tsMiddleButtonDown, tsRightButtonDown});
      ScrollIntoView(focusedNode_, options_->SelectionOptions().Contains(toCenterScrollIntoView) && !buttonDown,
                     !options_->AutoOptions().Contains(toDisableAutoscrollOnFocus));
    }
  }
  // While nothing is selected, the anchor follows the focus, and can become null with it.
  if (selection_.IsEmpty()) selection_.SetAnchor(focusedNode_);
  return true;
}

void TBaseLazyTree::SetFocusedNode(PLazyNode node) {
  if (node == RootNode()) node = nullptr;
  const PLazyNode old = focusedNode_;
  // DoFocusChange fires only when the change was allowed, focus really landed on the requested
  // node, and that node differs from the previous one.
  if (ChangeFocus(node, true) && focusedNode_ == node && node != old) DoFocusChange(node, focusedColumn_);
}

void TBaseLazyTree::SetFocusedColumn(int column) {
  if (column == focusedColumn_) return;
  // The owner is asked with the same node on both sides and the old and new column; a veto leaves
  // everything unchanged.
  if (!DoFocusChanging(focusedNode_, focusedNode_, focusedColumn_, column)) return;
  // Any editor is ended before the column switches, and the result of EndEditNode is not checked
  // here.
  if (IsEditing()) EndEditNode();
  focusedColumn_ = column;
  if (focusedNode_) {
    ScrollIntoView(focusedNode_, options_->SelectionOptions().Contains(toCenterScrollIntoView),
                   !options_->AutoOptions().Contains(toDisableAutoscrollOnFocus));
    InvalidateNodeRow(focusedNode_);
  }
  // The owner is notified after every accepted column change, even when no node is focused.
  DoFocusChange(focusedNode_, focusedColumn_);
}

// ---- Node accessors -------------------------------------------------------------------

void TBaseLazyTree::SetNodeHeight(PLazyNode node, int value) {
  // NodeHeight is a 16-bit field, so the value is clamped to 0..65535 first. Example: 70000
  // becomes 65535 and -5 becomes 0.
  value = std::clamp(value, 0, 0xFFFF);
  // Read-only trees ignore height changes.
  if (!IsRealNode(node) || node->NodeHeight == value || options_->MiscOptions().Contains(toReadOnly)) return;
  // Only rows in view are read by the cache's worker.
  const bool inView = IsNodeInView(node);
  if (inView) StopValidation();
  // The difference is taken before the field is overwritten. Example: going from 18 to 24 gives
  // diff 6, which UpdateTotalHeight adds to the stored totals.
  const int diff = value - node->NodeHeight;
  node->NodeHeight = static_cast<std::uint16_t>(value);
  store_.UpdateTotalHeight(node, diff, true);
  // A row out of view only updates the stored totals; the layout cache is not adjusted and
  // validation is not restarted.
  if (!inView) return;
  layouter_.AdjustCache(node, diff, TLazyTreeLayouter::rgNone, 0);
  // Inside an update, restarting validation, scroll bars and repaint are left out.
  if (updateCount_ == 0) {
    RestartValidation();
    UpdateScrollBars(true);
    InvalidateFromNode(node);
  }
}

bool TBaseLazyTree::GetNodeVisible(PLazyNode node) {
  // A null node means the root. Other nodes are initialised first, so the flag reflects what the
  // owner set during initialisation.
  if (!node) node = RootNode();
  if (node != RootNode() && !node->Has(nsInitialized)) InitializeNode(node);
  return node->Has(nsVisible);
}

void TBaseLazyTree::SetNodeVisible(PLazyNode node, bool value) {
  if (!LazyTreeCheck(IsRealNode(node), "Invalid parameter.") || node->Has(nsVisible) == value) return;
  // Validation is halted before any count or height changes.
  StopValidation();
  PLazyNode parent = node->Parent;
  // Whether the parent's children show, and the visible row count, are both read before the
  // change, so the code can compare against them afterwards.
  const bool parentShows = store_.ChildrenShown(parent);
  const unsigned before = VisibleCount();
  if (value) {
    node->Include(nsVisible);
    // The parent's total height grows by the node's subtree height only when the parent is
    // expanded.
    if (parent->Has(nsExpanded)) store_.UpdateTotalHeight(parent, static_cast<int>(node->TotalHeight), true);
    // Rows added are the node plus its visible descendants, and only under a parent whose children
    // show. Example: a node with 3 visible descendants under a shown parent adds 4.
    const unsigned shown = parentShows ? 1 + store_.CountVisibleChildren(node) : 0;
    store_.AddVisibleRows(shown);
    // The root never carries nsAllChildrenHidden, so the flag is cleared only on real parents.
    if (parent != RootNode()) parent->Exclude(nsAllChildrenHidden);
    if (shown > 0) layouter_.AdjustCache(node, node->TotalHeight, TLazyTreeLayouter::rgNone, shown);
  } else {
    // This is the mirror of showing: the node and its visible descendants leave the row count, but
    // only when the parent's children were shown.
    if (parentShows) store_.AddVisibleRows(-1 - std::int64_t(store_.CountVisibleChildren(node)));
    if (parent->Has(nsExpanded)) store_.UpdateTotalHeight(parent, -static_cast<int>(node->TotalHeight), true);
    node->Exclude(nsVisible);
    // Inside an update the flags are recomputed once at its end, not once per hidden node.
    if (updateCount_ > 0)
      DoStateChange({tsUpdateHiddenChildrenNeeded});
    else
      store_.UpdateHiddenChildren(parent);
    // The layout cache drops the node's whole subtree height.
    if (parentShows) layouter_.AdjustCache(node, -std::int64_t(node->TotalHeight), TLazyTreeLayouter::rgSubtree, 0);
  }
  // Inside an update, validation stays halted and the refresh is left to the end of the update.
  if (updateCount_ > 0) return;
  // A node out of view changed no row: the halted cache holds as it is.
  RestartValidation();
  // Scroll bars and the full repaint are needed only when the visible row count moved.
  if (VisibleCount() != before) {
    UpdateScrollBars(true);
    InvalidateTree();
  }
}

void TBaseLazyTree::SetNodeFullyVisible(PLazyNode node, bool value) {
  if (!LazyTreeCheck(IsRealNode(node), "Invalid parameter")) return;
  SetNodeVisible(node, value);
  if (!value) return;
  // Each ancestor up to the root is expanded if collapsed and made visible if hidden, so the node
  // can actually appear as a row.
  for (PLazyNode run = node->Parent; run != RootNode(); run = run->Parent) {
    if (!run->Has(nsExpanded)) ToggleExpanded(run);
    if (!run->Has(nsVisible)) SetNodeVisible(run, true);
  }
}

void TBaseLazyTree::SetNodeDisabled(PLazyNode node, bool value) {
  // Setting the same state again does nothing; a real change repaints the row.
  if (!IsRealNode(node) || node->Has(nsDisabled) == value) return;
  node->Set(nsDisabled, value);
  InvalidateNodeRow(node);
}

void TBaseLazyTree::SetNodeFreeNotify(PLazyNode node, bool value) {
  // Virtual nodes are ignored without a report.
  if (IsRealNode(node)) node->Set(nsFreeNotify, value);
}

PLazyNode TBaseLazyTree::TopNode() {
  // The node whose row covers vertical position 0 is returned, initialised first so the caller
  // sees it complete.
  PLazyNode node = NodeAtPosition(0, true);
  if (node && !node->Has(nsInitialized)) InitializeNode(node);
  return node;
}

void TBaseLazyTree::SetTopNode(PLazyNode node) {
  if (!IsRealNode(node)) return;
  // Every ancestor is expanded first, so that NodeTop measures a row that can actually be shown.
  for (PLazyNode run = node->Parent; run != RootNode(); run = run->Parent)
    if (!run->Has(nsExpanded)) ToggleExpanded(run);
  const int top = NodeTop(node);
  // A negative top means no position was found, and nothing scrolls. Otherwise the offset is the
  // negated top. Example: top 240 gives SetOffsetY(-240).
  if (top >= 0) SetOffsetY(-top);
}

bool TBaseLazyTree::ScrollIntoView(PLazyNode node, bool center, bool horizontally) {
  if (!IsRealNode(node)) return false;
  // The result compares against this value, so scrolling caused by opening ancestors also counts
  // as a change.
  const int before = offsetY_;  // opening an ancestor may scroll already
  // Closed ancestors are collected outermost first (each one is prepended) and opened in that
  // order, from the top of the tree down.
  QVector<PLazyNode> closed;
  for (PLazyNode run = node->Parent; run != RootNode(); run = run->Parent)
    if (!run->Has(nsExpanded)) closed.prepend(run);
  for (PLazyNode run : closed) ToggleExpanded(run);
  const bool columns = ColumnCount() > 0;
  // Measured without initialising the node: scrolling must not call the owner.
  const int top = NodeTop(node);
  if (top < 0) return false;
  // The row rectangle is in view coordinates, so top + offsetY_ is negative above the view. Its
  // width is at least the client width or the horizontal range.
  QRect r(offsetX_, top + offsetY_, std::max(ClientWidth(), rangeX_), node->NodeHeight);
  // When columns exist, only the focused column's span has to come into view.
  if (columns && focusedColumn_ >= 0) {
    const QRect bounds = ColumnBounds(focusedColumn_);
    r.setLeft(bounds.left() + offsetX_);
    r.setWidth(bounds.width());
  }
  const int clientHeight = ClientHeight();
  int newOffsetY = offsetY_;
  bool result = false;
  // For a row above the view, its top is brought to the view's top, or to the middle when
  // centring. Example: offsetY_ = -300 and r.top() = -40 gives -260.
  if (r.top() < 0) {
    newOffsetY = offsetY_ - r.top() + (center ? clientHeight / 2 : 0);
  } else if (r.bottom() + 1 > clientHeight || center) {
    int target = center ? clientHeight / 2 : clientHeight;
    // A horizontal bar about to appear would cover the row again.
    const TScrollStyle bars = scrollBarOptions_->ScrollBars();
    // The bar is reserved for only when there are no columns, horizontal bars are allowed, the bar
    // is not yet shown, and it will show (it is always visible or the content is wider than the
    // client area).
    if (!columns && (bars == ssHorizontal || bars == ssBoth) && !horizontalScrollBar()->isVisible() &&
        (scrollBarOptions_->AlwaysVisible() || rangeX_ > ClientWidth()))
      target -= style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    newOffsetY = offsetY_ + target - (r.bottom() + 1);
  }
  if (newOffsetY != offsetY_) SetOffsetY(newOffsetY);
  // The vertical part reports true when the offset differs from the value before the ancestors
  // were opened.
  result = offsetY_ != before;
  // A rectangle that sticks out on either side is centred horizontally. Example: ClientWidth 600,
  // r.left() 700 and width 100 shift the offset by 300 - 750 = -450.
  if (horizontally && (r.left() < 0 || r.right() + 1 > ClientWidth())) {
    SetOffsetX(offsetX_ + ClientWidth() / 2 - (r.left() + r.width() / 2));
    result = true;
  }
  return result;
}
