// Scroll offsets and ranges, the scroll bars, the frame, the geometry of rows, the paint
// of the rows in view, hit testing and the standard tree-view queries.
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTrees.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

// ---- Offsets and ranges ---------------------------------------------------------------

int TBaseLazyTree::ClientWidth() const { return viewport()->width(); }
// Client sizes are the viewport's. The frame, scroll bars and viewport margins, including the
// header height set by ApplyFrame, are excluded.
int TBaseLazyTree::ClientHeight() const { return viewport()->height(); }

// Each setter changes one axis and keeps the other offset.
void TBaseLazyTree::SetOffsetX(int value) { SetOffsets(QPoint(value, view_.offsetY)); }
void TBaseLazyTree::SetOffsetY(int value) { SetOffsets(QPoint(view_.offsetX, value)); }

// Offsets are 0 or negative, and each scroll bar holds the negated offset. With client 400 and
// rangeX 650, x is clamped to [−250, 0]. The function returns false when nothing changes.
bool TBaseLazyTree::SetOffsets(QPoint newOffsets, TScrollUpdateOptions options, QRect clipRect) {
  // A range smaller than the window leaves nothing to scroll: the offset stays 0.
  const int x = std::clamp(newOffsets.x(), std::min(0, ClientWidth() - view_.rangeX), 0);
  const int y = std::clamp(newOffsets.y(), std::min(0, ClientHeight() - view_.rangeY), 0);
  if (x == view_.offsetX && y == view_.offsetY) return false;
  const int dx = x - view_.offsetX, dy = y - view_.offsetY;
  view_.offsetX = x;
  view_.offsetY = y;
  // Runs on every change, even under an update lock. DoScroll also still fires; only painting and
  // the bars are skipped.
  CancelHint();
  if (view_.updateCount == 0 && !destroying_) {
    if (options.Contains(suoScrollClientArea)) {
      // With a shown background image the whole viewport is repainted instead of shifting pixels.
      // Otherwise the given clip rectangle, or the whole viewport, is scrolled.
      if (!appearance_.background.isNull() && options_->PaintOptions().Contains(toShowBackground))
        viewport()->update();
      else if (clipRect.isValid())
        viewport()->scroll(dx, dy, clipRect);
      else
        viewport()->scroll(dx, dy);
    }
    // Bars are left alone while a thumb is being dragged. The flag stops scrollContentsBy from
    // feeding the new values back in.
    if (options.Contains(suoUpdateNCArea) && !view_.states.Contains(tsThumbTracking)) {
      view_.updatingScrollBars = true;
      if (dx != 0) horizontalScrollBar()->setValue(-view_.offsetX);
      if (dy != 0) verticalScrollBar()->setValue(-view_.offsetY);
      view_.updatingScrollBars = false;
    }
  }
  // Rows moved under the cursor, so the hot node is found again.
  UpdateHotNode(viewport()->mapFromGlobal(QCursor::pos()));
  DoScroll(dx, dy);
  return true;
}

void TBaseLazyTree::scrollContentsBy(int, int) {
  // Deltas are ignored. Offsets are read from the bar values and negated. The flag breaks the loop
  // when the control itself sets bar values.
  if (view_.updatingScrollBars) return;
  SetOffsets(QPoint(-horizontalScrollBar()->value(), -verticalScrollBar()->value()),
             TScrollUpdateOptions{suoScrollClientArea});
}

void TBaseLazyTree::UpdateScrollBars(bool doRepaint) {
  // Deferred while updates are locked or the control is being destroyed.
  if (destroying_ || view_.updateCount > 0) return;
  RefreshScrollBars(doRepaint);
}

void TBaseLazyTree::RefreshScrollBars(bool doRepaint) {
  if (view_.updatingScrollBars) return;
  // The vertical range is the root's total height (at least one default row height) minus the
  // root's own height. A total of 1020 with a root of 20 gives 1000.
  view_.rangeY = static_cast<int>(std::max<std::int64_t>(RootNode()->TotalHeight, DefaultNodeHeight()) - RootNode()->NodeHeight);
  if (ColumnCount() > 0) {
    view_.rangeX = ColumnsWidth();
  } else {
    // Without columns the widest row among those in the window sets the range.
    view_.rangeX = HorizontalRangeWithoutColumns();
  }
  view_.updatingScrollBars = true;
  QScrollBar* v = verticalScrollBar();
  // The bar maximum is range minus client, never below 0. A range of 1000 and a client of 300 give
  // 0..700, with one page step per client height.
  v->setRange(0, std::max(0, view_.rangeY - ClientHeight()));
  v->setPageStep(std::max(ClientHeight(), 1));
  v->setSingleStep(scrollBarOptions_->VerticalIncrement());
  QScrollBar* h = horizontalScrollBar();
  h->setRange(0, std::max(0, view_.rangeX - ClientWidth()));
  h->setPageStep(std::max(ClientWidth(), 1));
  h->setSingleStep(scrollBarOptions_->HorizontalIncrement());
  view_.updatingScrollBars = false;
  // The offsets follow the new ranges (clamped), then the bars follow the offsets.
  SetOffsets(QPoint(view_.offsetX, view_.offsetY));
  // Set again here because SetOffsets writes the bars only when the offsets moved, and not during
  // thumb tracking.
  view_.updatingScrollBars = true;
  h->setValue(-view_.offsetX);
  v->setValue(-view_.offsetY);
  view_.updatingScrollBars = false;
  if (doRepaint) viewport()->update();
}

void TBaseLazyTree::ApplyScrollBarPolicies() {
  const TScrollStyle bars = scrollBarOptions_->ScrollBars();
  // AlwaysVisible makes a chosen bar always on. A bar not chosen by the style is always off.
  const Qt::ScrollBarPolicy shown = scrollBarOptions_->AlwaysVisible() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
  setVerticalScrollBarPolicy(bars == ssVertical || bars == ssBoth ? shown : Qt::ScrollBarAlwaysOff);
  setHorizontalScrollBarPolicy(bars == ssHorizontal || bars == ssBoth ? shown : Qt::ScrollBarAlwaysOff);
}

void TBaseLazyTree::ApplyFrame() {
  // Only bsSingle gets a styled panel frame. Every other border style gets no frame.
  setFrameShape(appearance_.borderStyle == bsSingle ? QFrame::StyledPanel : QFrame::NoFrame);
  setFrameShadow(QFrame::Sunken);
  int width = 0;
  // Bevel width times the number of inner and outer bevels that are not bvNone. A width of 2 with
  // both gives 4 on each chosen edge.
  if (appearance_.bevelKind != bkNone)
    width = appearance_.bevelWidth * ((appearance_.bevelInner != bvNone ? 1 : 0) + (appearance_.bevelOuter != bvNone ? 1 : 0));
  auto edge = [&](TBevelEdge e) { return appearance_.bevelEdges.Contains(e) ? width : 0; };
  // The top margin also takes the header height so the header sits above the viewport. The header
  // is then laid out against the new margins.
  setViewportMargins(edge(beLeft), edge(beTop) + HeaderHeight(), edge(beRight), edge(beBottom));
  if (header_) header_->UpdateGeometry();
  update();
}

void TBaseLazyTree::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  // tsSizing guards against re-entry. A client height below 1 skips the work.
  if (view_.states.Contains(tsSizing) || ClientHeight() < 1) return;
  DoStateChange({tsSizing});
  header_->TreeResized();
  // Ranges follow the new size without forcing a repaint.
  UpdateScrollBars(false);
  DoStateChange({}, {tsSizing});
}

// ---- Geometry and repainting ----------------------------------------------------------

QRect TBaseLazyTree::GetDisplayRect(PLazyNode node, int column, bool textOnly) {
  // Returns the clipped form of the cell or text rectangle.
  return CellDisplayRect(node, column, textOnly, false);
}

void TBaseLazyTree::InvalidateTree() {
  if (!destroying_) viewport()->update();
}

void TBaseLazyTree::InvalidateNodeRow(PLazyNode node) {
  // Skipped under an update lock, while destroying, for a node IsRealNode rejects, or while
  // hidden. Otherwise the row's full client-wide strip is updated in viewport coordinates.
  if (view_.updateCount > 0 || destroying_ || !IsRealNode(node) || !isVisible()) return;
  const int top = NodeTop(node);
  if (top >= 0) viewport()->update(QRect(0, top + view_.offsetY, ClientWidth(), node->NodeHeight));
}

bool TBaseLazyTree::LocatesRowsQuickly() const {
  // True when the cache state is set, or when at most 4096 rows are visible.
  constexpr unsigned kRowsCountedQuickly = 4096;
  return view_.states.Contains(tsUseCache) || VisibleCount() <= kRowsCountedQuickly;
}

void TBaseLazyTree::InvalidateFromNode(PLazyNode node) {
  if (view_.updateCount > 0 || destroying_) return;
  // A node IsRealNode rejects repaints the whole tree. An uninitialised or invisible node repaints
  // nothing.
  if (!IsRealNode(node)) {
    InvalidateTree();
    return;
  }
  if (!node->Has(nsInitialized) || !node->Has(nsVisible)) return;
  const int top = NodeTop(node);
  // A row at or below the viewport's bottom needs nothing. Otherwise everything from the row's top
  // down to the bottom is updated. With top 200 and offsetY −150, that is y 50 down to the bottom.
  if (top < 0 || top + view_.offsetY >= ClientHeight()) return;
  viewport()->update(QRect(0, top + view_.offsetY, ClientWidth(), ClientHeight() - top - view_.offsetY));
}

void TBaseLazyTree::InvalidateChildren(PLazyNode node, bool recursive) {
  // A null node means the root. The root's own row is never invalidated, only its children.
  // Recursion visits every descendant, and InvalidateNodeRow filters out the rows not shown.
  if (!node) node = RootNode();
  if (node != RootNode()) InvalidateNodeRow(node);
  for (PLazyNode run = GetFirstChildNode(node); run; run = GetNextSiblingNode(run)) {
    if (recursive)
      InvalidateChildren(run, true);
    else
      InvalidateNodeRow(run);
  }
}

void TBaseLazyTree::InvalidateColumnStrip(int column) {
  // Invalid columns and update locks are ignored. The strip is the column's bounds shifted by
  // offsetX, over the full client height.
  if (view_.updateCount > 0 || column < 0 || column >= ColumnCount()) return;
  const QRect bounds = ColumnBounds(column);
  viewport()->update(QRect(bounds.left() + view_.offsetX, 0, bounds.width(), ClientHeight()));
}

void TBaseLazyTree::RedrawNodeRow(PLazyNode node) {
  // Repaints at once rather than queueing, and does not check the update lock.
  if (!IsRealNode(node) || !isVisible()) return;
  const int top = NodeTop(node);
  if (top >= 0) viewport()->repaint(QRect(0, top + view_.offsetY, ClientWidth(), node->NodeHeight));
}

// ---- Painting -------------------------------------------------------------------------

void TBaseLazyTree::paintEvent(QPaintEvent* e) {
  QPainter painter(viewport());
  PaintTree(painter, e->rect());
}

void TBaseLazyTree::PaintTree(QPainter& canvas, const QRect& window) {
  // The update rectangle in tree coordinates, drawn where it is.
  PaintTree(canvas, window.translated(-view_.offsetX, -view_.offsetY), window.topLeft(), WindowPaintSwitches);
}

// ---- Hit testing ----------------------------------------------------------------------

void TBaseLazyTree::HitTestAt(int x, int y, bool relative, THitInfo& hit) {
  hit = THitInfo();
  // Edge checks use the unshifted x and y. A point beyond the wider of client and range gets only
  // the outside flags and no node.
  if (x < 0) hit.HitPositions.Include(hpToLeft);
  if (x > std::max(ClientWidth(), view_.rangeX)) hit.HitPositions.Include(hpToRight);
  if (y < 0) hit.HitPositions.Include(hpAbove);
  if (y > std::max(ClientHeight(), view_.rangeY)) hit.HitPositions.Include(hpBelow);
  if (!hit.HitPositions.Empty()) return;
  // Relative coordinates are shifted into tree space. x 50 with offsetX −100 becomes 150.
  if (relative) {
    x -= view_.offsetX;
    y -= view_.offsetY;
  }
  PLazyNode node = NodeAtPosition(y, false);
  const int column = ColumnCount() > 0 ? ColumnAtX(x) : -1;
  // With columns, an x outside every column counts as nowhere, as does a row with no node.
  if (!node || (ColumnCount() > 0 && column < 0)) {
    hit.HitPositions.Include(hpNowhere);
    return;
  }
  if (!node->Has(nsInitialized)) InitializeNode(node);
  hit.HitNode = node;
  hit.HitColumn = column;
  hit.HitPositions.Include(hpOnItem);
  // x becomes relative to the cell span and is passed with the cell width. The cell's reading
  // direction picks which row hit test runs.
  const auto [left, right] = CellSpan(node, column);
  if (ColumnIsRightToLeft(column))
    HitTestRowRightToLeft(node, column, x - left, right - left, hit);
  else
    HitTestRow(node, column, x - left, right - left, hit);
}

// ---- Queries for accessibility tools --------------------------------------------------

PLazyNode TBaseLazyTree::TVMGetNextItem(TTreeViewQuery query, PLazyNode item) {
  // Queries relative to an item give null for a node IsRealNode rejects. Top-level nodes report no
  // parent, and any unlisted query gives null.
  const bool real = IsRealNode(item);
  switch (query) {
    case TVGN_ROOT: return GetFirst();
    case TVGN_NEXT: return real ? GetNextSiblingNode(item) : nullptr;
    case TVGN_PREVIOUS: return real ? GetPreviousSiblingNode(item) : nullptr;
    case TVGN_PARENT: return real && item->Parent != RootNode() ? item->Parent : nullptr;
    case TVGN_CHILD: return real ? GetFirstChildNode(item) : nullptr;
    case TVGN_FIRSTVISIBLE: return GetFirstVisible();
    case TVGN_NEXTVISIBLE: return real ? GetNextVisible(item) : nullptr;
    case TVGN_PREVIOUSVISIBLE: return real ? GetPreviousVisibleNode(item) : nullptr;
    case TVGN_DROPHILITE: return drag_.dropTarget;
    case TVGN_CARET: return view_.focusedNode;
    case TVGN_LASTVISIBLE: return GetLastVisibleNode();
  }
  return nullptr;
}

bool TBaseLazyTree::TVMGetItemRect(PLazyNode item, bool textOnly, QRect& rect) {
  if (!IsRealNode(item) || !IsNodeInView(item)) return false;
  // textOnly measures the main column's text. Otherwise column −1 gives the whole row. The result
  // is false for a node not in view or an empty rectangle.
  rect = GetDisplayRect(item, textOnly ? MainColumn() : -1, textOnly);
  return !rect.isEmpty();
}

bool TBaseLazyTree::TVMGetItem(TTreeViewItem& item) {
  PLazyNode node = item.Item;
  if (!IsRealNode(node)) return false;
  if (!node->Has(nsInitialized)) InitializeNode(node);
  // A node flagged as having children but with a ChildCount of 0 reports 1.
  item.ChildCount = node->Has(nsHasChildren) ? std::max<int>(static_cast<int>(node->ChildCount), 1) : 0;
  bool ghosted = false;
  item.Image = DoGetImageIndex(node, ikNormal, MainColumn(), ghosted);
  item.SelectedImage = DoGetImageIndex(node, ikSelected, MainColumn(), ghosted);
  item.StateImage = DoGetImageIndex(node, ikState, MainColumn(), ghosted);
  item.OverlayImage = DoGetImageIndex(node, ikOverlay, MainColumn(), ghosted);
  item.State = {};
  if (node == view_.focusedNode) item.State.Include(tvisFocused);
  if (node->Has(nsSelected)) item.State.Include(tvisSelected);
  // Cut is reported only while a cut is pending.
  if (node->Has(nsCutOrCopy) && view_.states.Contains(tsCutPending)) item.State.Include(tvisCut);
  if (node == drag_.dropTarget) item.State.Include(tvisDropHilited);
  if (node->Has(nsExpanded)) item.State.Include(tvisExpanded);
  item.Text = NodeText(node, MainColumn());
  return true;
}
