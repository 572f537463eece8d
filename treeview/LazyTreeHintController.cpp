// Whether, where and what a hint shows: header hints, the control's own hint, the owner's
// node hints and tooltips over cut-off cell texts, by HintMode.
#include "treeview/LazyTreeHintController.h"

#include <algorithm>

namespace {
// The part of a hint before "|": the rest is meant for a status line.
QString ShortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }
}  // namespace

QRect TLazyTreeHintController::CellTextRect(PLazyNode node, int column) {
  // Unclipped: a text wider than its cell reaches past the cell's edge.
  const QRect cell = host_.CellRect(node, column);
  if (cell.isEmpty()) return {};
  int left = cell.left();
  if (column < 0 || column == host_.MainColumn()) {
    left += host_.IndentOf(node);
    if (host_.CheckBoxesShown() && node->CheckType != ctNone) left += host_.CheckImageWidth() + 2;
  }
  left += host_.Margin();
  if (const int w = host_.StateImageWidth(node, column); w > 0) left += w + 2;
  if (const int w = host_.NormalImageWidth(node, column); w > 0) left += w + 2;
  const int width = host_.NodeWidth(node, column);
  const int room = cell.right() + 1 - left;
  if (width < room) {
    const TLTAlignment alignment = host_.ColumnAlignment(column);
    if (alignment == taRightJustify) left += room - width;
    if (alignment == taCenter) left += (room - width) / 2;
  }
  return QRect(left, cell.top(), width, cell.height());
}

bool TLazyTreeHintController::OverHeader(QPoint pos) const {
  return host_.ColumnCount() > 0 && host_.HeaderShowsHints() && pos.y() < 0 && pos.y() >= -host_.HeaderHeight();
}

int TLazyTreeHintController::HintShowPause(QPoint pos) const {
  if (settings_.HintMode() == hmTooltip && pos.y() >= 0) return 0;
  if (OverHeader(pos) && host_.HintAnimationsStopped()) return 0;
  return -1;
}

bool TLazyTreeHintController::HintShow(QPoint pos, TLTHintInfo& info) {
  info = TLTHintInfo();
  info.HintPos = host_.ViewportToGlobal(pos);
  const bool overHeader = OverHeader(pos);
  const THitInfo hit = overHeader ? THitInfo() : host_.HitAt(pos);
  // While editing, the edited node keeps its hint to itself.
  const bool mayShow = host_.IsEditing() ? hit.HitNode != view_.focusedNode : host_.HasFocusOrIsActive();
  bool show = !host_.MouseGrabbed() && settings_.ShowHint() && mayShow && !host_.HeaderIsBusy() &&
              !view_.states.Intersects({tsWheelPanning, tsDrawSelecting, tsScrolling});
  if (show) {
    const TLTHintMode mode = settings_.HintMode();
    info.HintStr = QStringLiteral(" ");
    if (overHeader)
      show = HeaderHint(pos, info);
    else if (mode == hmDefault)
      show = ControlHint(info);
    else if (hit.HitNode)
      show = NodeHint(pos, hit, info);
    else if (mode == hmHintAndDefault)
      show = ControlHint(info);
    else
      show = false;
  }
  lastHintRect_ = show && info.OwnWindow ? info.CursorRect : QRect();
  if (show)
    host_.DoStateChange({tsHint}, {});
  else
    host_.DoStateChange({}, {tsHint});
  return show;
}

bool TLazyTreeHintController::HeaderHint(QPoint pos, TLTHintInfo& info) {
  const int column = host_.ColumnAtX(pos.x() - view_.offsetX);
  if (column < 0 || host_.LeftButtonDown()) return false;
  const QRect bounds = host_.ColumnBounds(column);
  const int headerHeight = host_.HeaderHeight();
  info.CursorRect = QRect(bounds.left() + view_.offsetX, -headerHeight, bounds.width(), headerHeight);
  // Below the header's top, so the hint does not cover the column it names.
  info.HintPos.setY(std::max(info.HintPos.y(), host_.ViewportToGlobal(QPoint(0, 0)).y()));
  info.Text = host_.ColumnHint(column);
  info.Column = column;
  info.OwnWindow = true;
  return !info.Text.isEmpty();
}

bool TLazyTreeHintController::ControlHint(TLTHintInfo& info) {
  info.HintStr = ShortHint(settings_.Hint());
  info.CursorRect = host_.ViewportRect();
  return !info.HintStr.isEmpty();
}

bool TLazyTreeHintController::NodeHint(QPoint pos, const THitInfo& hit, TLTHintInfo& info) {
  PLazyNode node = hit.HitNode;
  const int column = hit.HitColumn;
  const int clientWidth = host_.ClientWidth();
  // The span of the cell, with the empty cells it spans into.
  int spanLeft = 0, spanRight = clientWidth;
  if (host_.ColumnCount() > 0 && column >= 0) {
    const int offsetX = view_.offsetX;
    const QRect bounds = host_.ColumnBounds(column);
    spanLeft = bounds.left() + offsetX;
    spanRight = bounds.left() + bounds.width() + offsetX;
    if (host_.SpansEmptyCells())
      for (int next = host_.NextVisibleColumn(column); next >= 0 && host_.CellIsEmpty(node, next);
           next = host_.NextVisibleColumn(next)) {
        const QRect nextBounds = host_.ColumnBounds(next);
        spanRight = nextBounds.left() + nextBounds.width() + offsetX;
      }
  }
  info.Node = node;
  info.Column = column;
  info.OwnWindow = true;
  bool show = true;
  if (settings_.HintMode() == hmTooltip) {
    const QRect text = CellTextRect(node, column);
    // A multi-line cell's window decides itself whether the text shows whole.
    if (!node->Has(nsMultiline)) {
      const bool cutOff = text.right() + 1 > std::min(spanRight, clientWidth) || text.left() < std::max(spanLeft, 0);
      show = text.contains(pos) && pos.x() >= spanLeft && pos.x() < spanRight && cutOff;
    }
    info.CursorRect = text;
    info.HintPos = host_.ViewportToGlobal(text.topLeft());
  } else {
    QRect row = host_.CellRect(node, -1).intersected(host_.ViewportRect());
    row.setLeft(std::max(row.left(), spanLeft));
    row.setRight(std::min(row.right(), spanRight - 1));
    info.CursorRect = row;
    // Below the row, so the hint does not cover the node it speaks of.
    info.HintPos.setY(std::max(info.HintPos.y(), host_.ViewportToGlobal(QPoint(0, row.bottom() + 1)).y()) + 2);
  }
  return show;
}

QString TLazyTreeHintController::NodeHintText(PLazyNode node, int column) {
  return settings_.HintMode() == hmTooltip ? host_.HintCellText(node, column) : host_.OwnerHint(node, column);
}

void TLazyTreeHintController::ShowHintFor(QPoint pos) {
  // Inside the rectangle of the hint that shows, the hint stays as it is.
  if (!lastHintRect_.isEmpty() && lastHintRect_.contains(pos) && host_.HintWindowShowing()) return;
  TLTHintInfo info;
  if (!HintShow(pos, info)) {
    host_.CancelHintWindow();
    host_.HideToolTip();
    return;
  }
  if (!info.OwnWindow) {
    host_.CancelHintWindow();
    host_.ShowToolTip(info.HintPos, info.HintStr);
    return;
  }
  host_.HideToolTip();
  if (info.Node) info.Text = NodeHintText(info.Node, info.Column);
  if (!host_.ShowHintWindow(info)) {
    // Nothing to show after all (an empty text, or a multi-line text shown whole).
    host_.CancelHintWindow();
    lastHintRect_ = QRect();
    host_.DoStateChange({}, {tsHint});
    return;
  }
  lastHintRect_ = info.CursorRect;
}

void TLazyTreeHintController::CancelHint() {
  host_.DoStateChange({}, {tsHint});
  lastHintRect_ = QRect();
  host_.CancelHintWindow();
}
