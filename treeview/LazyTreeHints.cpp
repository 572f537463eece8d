// Whether and where a hint shows: header hints, the owner's node hints and tooltips over
// cut-off cell texts, by HintMode.
#include "treeview/LazyTreeHints.h"

#include "treeview/LazyTreeHintWindow.h"
#include "treeview/LazyTrees.h"

#include <QApplication>
#include <QToolTip>

namespace {
// The part of a hint before "|": the rest is meant for a status line.
QString ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }
}  // namespace

// The left edge is built from the unclipped display rectangle. The main column adds indentation
// per level (one more level when the root is shown) and the check image; then come the margin and
// the state and normal images, each with a 2-pixel gap. For example, cell left 0, level 2, indent
// 18, margin 4 and no images give a left edge of 40.
QRect TLazyTreeHints::CellTextRect(PLazyNode node, int column) {
  TBaseLazyTree& tree = hintTree_;
  // Unclipped: a text wider than its cell reaches past the cell's edge.
  const QRect cell = tree.GetDisplayRect(node, column, false);
  if (cell.isEmpty()) return {};
  int left = cell.left();
  // A negative column means the tree has no columns; that case is treated like the main column.
  if (column < 0 || column == hintHooks_.MainColumn()) {
    const int level =
        static_cast<int>(tree.LevelOfNode(node)) + (tree.TreeOptions().PaintOptions().Contains(toShowRoot) ? 1 : 0);
    left += level * tree.Indent();
    if (tree.TreeOptions().MiscOptions().Contains(toCheckSupport) && node->CheckType != ctNone)
      left += hintHooks_.CheckImageWidth() + 2;
  }
  left += tree.Margin();
  for (TLTImageKind kind : {ikState, ikNormal})
    if (const int w = hintHooks_.ImageWidth(node, column, kind); w > 0) left += w + 2;
  const int width = hintHooks_.NodeWidth(node, column);
  const int room = cell.right() + 1 - left;
  // Alignment moves only text narrower than the room. For example, room 100 and width 60, centred,
  // move the left edge by 20. Wider text keeps its left edge and runs past the right.
  if (width < room) {
    const TLTAlignment alignment = tree.ColumnAlignment(column);
    if (alignment == taRightJustify) left += room - width;
    if (alignment == taCenter) left += (room - width) / 2;
  }
  return QRect(left, cell.top(), width, cell.height());
}

// The header covers Y from -HeaderHeight to -1, and counts only when there are columns and the
// header shows hints.
bool TLazyTreeHints::OverHeader(QPoint pos) const {
  return hintHooks_.ColumnCount() > 0 && hintHooks_.HeaderShowsHints() && pos.y() < 0 &&
         pos.y() >= -hintHooks_.HeaderHeight();
}

int TLazyTreeHints::HintShowPause(QPoint pos) const {
  // Tooltips over the rows open without delay.
  if (hintMode_ == hmTooltip && pos.y() >= 0) return 0;
  if (OverHeader(pos) && TLazyTreeHintWindow::StopAnimations()) return 0;
  return -1;
}

bool TLazyTreeHints::HintShow(QPoint pos, THintInfo& info) {
  TBaseLazyTree& tree = hintTree_;
  // Info is reset first, so the caller never sees a previous call's fields.
  info = THintInfo();
  const QPoint global = tree.viewport()->mapToGlobal(pos);
  info.HintPos = global;
  const bool overHeader = OverHeader(pos);
  const THitInfo hit = overHeader ? THitInfo() : hintHooks_.HitAt(pos);
  // While editing, a hint may show anywhere except over the focused node; otherwise the tree needs
  // focus, an active window, or an active application.
  const bool mayShow = tree.IsEditing() ? hit.HitNode != tree.FocusedNode()
                                        : tree.hasFocus() || tree.isActiveWindow() ||
                                              QGuiApplication::applicationState() == Qt::ApplicationActive;
  bool show = !QWidget::mouseGrabber() && showHint_ && mayShow && !hintHooks_.HeaderIsBusy() &&
              !tree.TreeStates().Intersects({tsWheelPanning, tsDrawSelecting, tsScrolling});
  if (show) {
    // HeaderHint and NodeHint leave this placeholder in place; only ControlHint replaces it.
    info.HintStr = QStringLiteral(" ");
    // hmDefault shows only the control's hint. Other modes show a node hint over a node, and
    // hmHintAndDefault falls back to the control's hint over empty space.
    if (overHeader)
      show = HeaderHint(pos, info);
    else if (hintMode_ == hmDefault)
      show = ControlHint(info);
    else if (hit.HitNode)
      show = NodeHint(pos, hit, info);
    else if (hintMode_ == hmHintAndDefault)
      show = ControlHint(info);
    else
      show = false;
  }
  // Only hints in the tree's own window keep their rectangle. The tsHint state then follows the
  // answer.
  lastHintRect_ = show && info.OwnWindow ? info.CursorRect : QRect();
  if (show)
    tree.DoStateChange({tsHint});
  else
    tree.DoStateChange({}, {tsHint});
  return show;
}

bool TLazyTreeHints::HeaderHint(QPoint pos, THintInfo& info) {
  TBaseLazyTree& tree = hintTree_;
  // ColumnAtX gets the X without the tree's horizontal offset, and the cursor rectangle adds the
  // offset back.
  const int column = hintHooks_.ColumnAtX(pos.x() - tree.OffsetX());
  if (column < 0 || (QGuiApplication::mouseButtons() & Qt::LeftButton)) return false;
  const QRect bounds = hintHooks_.ColumnBounds(column);
  const int headerHeight = hintHooks_.HeaderHeight();
  info.CursorRect = QRect(bounds.left() + tree.OffsetX(), -headerHeight, bounds.width(), headerHeight);
  // The hint never opens above the viewport's top, so it stays below the header.
  info.HintPos.setY(std::max(info.HintPos.y(), tree.viewport()->mapToGlobal(QPoint(0, 0)).y()));
  info.Text = hintHooks_.ColumnHint(column);
  info.Column = column;
  info.OwnWindow = true;
  return !info.Text.isEmpty();
}

bool TLazyTreeHints::ControlHint(THintInfo& info) {
  // For example, "Open|Opens the file" shows "Open". An empty hint shows nothing.
  info.HintStr = ShortHint(hint_);
  info.CursorRect = hintTree_.viewport()->rect();
  return !info.HintStr.isEmpty();
}

bool TLazyTreeHints::NodeHint(QPoint pos, const THitInfo& hit, THintInfo& info) {
  TBaseLazyTree& tree = hintTree_;
  PLazyNode node = hit.HitNode;
  const int column = hit.HitColumn;
  // The span of the cell, with the empty cells it spans into.
  int spanLeft = 0, spanRight = tree.ClientWidth();
  if (hintHooks_.ColumnCount() > 0 && column >= 0) {
    const int offsetX = tree.OffsetX();
    const QRect bounds = hintHooks_.ColumnBounds(column);
    spanLeft = bounds.left() + offsetX;
    spanRight = bounds.left() + bounds.width() + offsetX;
    // Auto-spanning extends the span over each following visible column whose cell is empty,
    // stopping at the first cell that is not.
    if (tree.TreeOptions().AutoOptions().Contains(toAutoSpanColumns))
      for (int next = hintHooks_.NextVisibleColumn(column); next >= 0 && hintHooks_.CellIsEmpty(node, next);
           next = hintHooks_.NextVisibleColumn(next))
        spanRight = hintHooks_.ColumnBounds(next).left() + hintHooks_.ColumnBounds(next).width() + offsetX;
  }
  info.Node = node;
  info.Column = column;
  info.OwnWindow = true;
  bool show = true;
  // In tooltip mode the cursor rectangle is the cell text. A single-line tooltip shows only when
  // the pointer is over the text inside the span and the text is cut off by the span or the client
  // edges.
  if (hintMode_ == hmTooltip) {
    const QRect text = CellTextRect(node, column);
    if (node->Has(nsMultiline)) {
      info.CursorRect = text;
    } else {
      // For example, text right at 149 and span right at 120 give 150 > 120, so the text counts as
      // cut off.
      const bool cutOff =
          text.right() + 1 > std::min(spanRight, tree.ClientWidth()) || text.left() < std::max(spanLeft, 0);
      show = text.contains(pos) && pos.x() >= spanLeft && pos.x() < spanRight && cutOff;
      info.CursorRect = text;
    }
    // The hint opens at the text's top-left corner, so the tooltip lies over the cell text.
    info.HintPos = tree.viewport()->mapToGlobal(text.topLeft());
  } else {
    // Other modes use the visible part of the row inside the span as the cursor rectangle, and
    // open the hint below the row.
    QRect row = tree.GetDisplayRect(node, -1, false).intersected(tree.viewport()->rect());
    row.setLeft(std::max(row.left(), spanLeft));
    row.setRight(std::min(row.right(), spanRight - 1));
    info.CursorRect = row;
    info.HintPos.setY(std::max(info.HintPos.y(), tree.viewport()->mapToGlobal(QPoint(0, row.bottom() + 1)).y()) + 2);
  }
  return show;
}

TLazyTreeHintWindow* TLazyTreeHints::HintWindow() const { return hintWindow_; }

void TLazyTreeHints::ShowHintFor(QPoint pos) {
  TBaseLazyTree& tree = hintTree_;
  // Inside the rectangle of the hint that shows, the hint stays as it is.
  if (!lastHintRect_.isEmpty() && lastHintRect_.contains(pos) && hintWindow_ && hintWindow_->isVisible()) return;
  THintInfo info;
  if (!HintShow(pos, info)) {
    if (hintWindow_) hintWindow_->CancelHint();
    QToolTip::hideText();
    return;
  }
  if (!info.OwnWindow) {
    if (hintWindow_) hintWindow_->CancelHint();
    // A hint without its own window goes to QToolTip, and the hint window is closed.
    QToolTip::showText(info.HintPos, info.HintStr, tree.viewport(), tree.viewport()->rect());
    return;
  }
  QToolTip::hideText();
  // Created once, on first use, with the tree as parent.
  if (!hintWindow_) hintWindow_ = new TLazyTreeHintWindow(&tree);  // owned by the tree
  TLTHintData data;
  data.Tree = &tree;
  data.Node = info.Node;
  data.Column = info.Column;
  data.DefaultHint = info.Text;
  const QRect area = TLazyTreeHintWindow::AvailableAreaAt()(info.HintPos);
  // Measured against the width of the screen area at the hint position, then moved from the origin
  // to HintPos.
  const QRect size = hintWindow_->MeasureHintRect(area.width(), &data);
  // Nothing to show, such as a multiline text already shown whole: the tsHint that HintShow set is
  // cleared again.
  if (size.isEmpty()) {
    hintWindow_->CancelHint();
    lastHintRect_ = QRect();
    tree.DoStateChange({}, {tsHint});
    return;
  }
  hintWindow_->ShowHintAt(size.translated(info.HintPos));
  lastHintRect_ = info.CursorRect;
}

void TLazyTreeHints::CancelHint() {
  hintTree_.DoStateChange({}, {tsHint});
  lastHintRect_ = QRect();
  if (hintWindow_) {
    // While the tree is being destroyed with an animation running, the shared stop flag makes the
    // next step end it.
    if (hintTree_.IsDestroying() && hintWindow_->Animating()) TLazyTreeHintWindow::StopAnimations() = true;
    hintWindow_->CancelHint();
  }
}

// The tree's font by default; a subclass may give each cell its own.
QFont TLazyTreeHints::CellFont(PLazyNode, int) { return hintTree_.font(); }

THintAnimationType TLazyTreeHints::GetHintAnimationType() const {
  // An explicit setting wins. The system default gives none without tooltip animation, a fade when
  // the fade effect is on, and a slide otherwise.
  if (hintAnimation_ != hatSystemDefault) return hintAnimation_;
  if (!QApplication::isEffectEnabled(Qt::UI_AnimateTooltip)) return hatNone;
  return QApplication::isEffectEnabled(Qt::UI_FadeTooltip) ? hatFade : hatSlide;
}
