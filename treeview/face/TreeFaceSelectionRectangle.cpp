// The dragged selection rectangle: following the mouse, and the nodes it takes in or
// leaves as it changes.
#include "treeview/LazyTreeColumns.h"
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeImageList.h"
#include "treeview/LazyTrees.h"

#include <QApplication>

#include <algorithm>

// ---- Following the mouse ----------------------------------------------------------------

void TBaseLazyTree::DragSelectionRectangle(QPoint viewportPos) {
  // Viewport to content coordinates by taking away the scroll offsets.
  QPoint end = viewportPos - QPoint(view_.offsetX, view_.offsetY);
  // Both corners stay within the content, whatever the mouse does outside the window.
  end.setX(std::clamp(end.x(), 0, std::max(ClientWidth(), view_.rangeX)));
  end.setY(std::clamp(end.y(), 0, std::max(ClientHeight(), view_.rangeY)));
  // No rectangle until the mouse leaves the start-drag distance of the press point; then the
  // pending state becomes drawing.
  if (view_.states.Contains(tsDrawSelPending)) {
    if ((viewportPos - input_->PressPosition()).manhattanLength() < QApplication::startDragDistance()) return;
    DoStateChange({tsDrawSelecting}, {tsDrawSelPending});
  }
  // Only the bottom-right corner follows the mouse; the top-left corner stays where the drag
  // began.
  const QRect old = selectRectangle_;
  QRect next = old;
  next.setBottomRight(end);
  if (next == old) return;
  selectRectangle_ = next;
  // Normalised so a drag up or left still gives a positive width and height.
  HandleDrawSelection(old.normalized(), next.normalized());
  InvalidateTree();
}

// ---- The nodes it selects ------------------------------------------------------------

void TBaseLazyTree::HandleDrawSelection(QRect oldRect, QRect newRect) {
  if (TotalCount() <= 1) return;
  const QRect previous = NormalizeRect(oldRect), next = NormalizeRect(newRect);
  const TLTSelectionOptions selection = options_->SelectionOptions();
  const bool simple = selection.Contains(toSimpleDrawSelection);
  // With Ctrl held, rows the edge crosses flip their state instead of following the rectangle.
  const bool toggle = drawSelectionShift_.Contains(ssCtrl);

  // The main column's edges, direction and alignment.
  int mainLeft = 0, mainRight = ClientWidth();
  // Without columns the client width, the tree's direction and its alignment are used, with left
  // and right justify swapped right to left.
  bool rtl = BiDiMode() != bdLeftToRight;
  TLTAlignment alignment = rtl ? (appearance_.alignment == taLeftJustify ? taRightJustify : appearance_.alignment == taRightJustify ? taLeftJustify : appearance_.alignment)
                               : appearance_.alignment;
  const TColumnIndex main = MainColumn();
  if (ColumnCount() > 0 && main >= 0) {
    const TLazyTreeColumn& column = *Columns()[main];
    mainLeft = column.Left();
    mainRight = mainLeft + column.Width();
    rtl = column.RightToLeft();
    alignment = column.DisplayAlignment();
  }
  // Only rows within the union can change: old 10..50 and new 10..80 visit rows from 10 to 80.
  const int top = std::min(previous.top(), next.top());
  const int bottom = std::max(previous.bottom(), next.bottom());
  QVector<PLazyNode> toAdd;
  bool changed = false;
  int rowTop = 0;
  // rowTop receives the top of the first row there; visible rows are walked until one starts below
  // the bottom.
  for (PLazyNode node = NodeAtPosition(std::max(top, 0), false, &rowTop); node && rowTop <= bottom;
       node = GetNextVisible(node)) {
    const int height = node->NodeHeight;
    const QPair<int, int> box = LabelSpanInMainColumn(node, mainLeft, mainRight, rtl, alignment);
    const int boxLeft = box.first, boxRight = box.second;  // right edge exclusive
    auto inside = [&](const QRect& r) {
      // Inside means the row overlaps the rectangle vertically and, unless drawing is simple, the
      // label overlaps it horizontally.
      if (r.isEmpty() || rowTop > r.bottom() || rowTop + height - 1 < r.top()) return false;
      return simple || (boxLeft <= r.right() && boxRight - 1 >= r.left());
    };
    const bool inOld = inside(previous), inNew = inside(next);
    // Only rows whose inside state changed are touched, so rows stay as they were while the
    // rectangle keeps covering them.
    if (inOld != inNew) {
      const bool select = toggle ? !node->Has(nsSelected) : inNew;
      // Disabled rows are never added; additions wait until the removals are packed.
      if (select && !node->Has(nsSelected) && !node->Has(nsDisabled)) {
        toAdd.append(node);
        changed = true;
      } else if (!select && node->Has(nsSelected)) {
        node->Exclude(nsSelected);
        // Marked rather than removed, so Pack compacts the set once.
        selection_.MarkDeleted(node);
        changed = true;
      }
    }
    rowTop += height;
  }
  if (!changed) return;
  selection_.Pack();
  for (PLazyNode node : toAdd) {
    node->Include(nsSelected);
    selection_.Insert(node);
  }
  // An emptied selection drops its anchor; a selection without an anchor takes its first node.
  selection_.ForgetAnchorWhenEmpty();
  if (!selection_.IsEmpty() && !selection_.Anchor()) selection_.SetAnchor(selection_.First());
  Change(nullptr);
}

// Where a row's label stands in the main column, [left, right) in content coordinates:
// after the indent and the images, as wide as the content, aligned and mirrored as the
// column is.
QPair<int, int> TBaseLazyTree::LabelSpanInMainColumn(PLazyNode node, int mainLeft, int mainRight, bool rtl,
                                                     TLTAlignment alignment) {
  const TColumnIndex main = MainColumn();
  const TLTPaintOptions paint = options_->PaintOptions();
  // Margin 4, indent 18, level 2 and toShowRoot give 4 + 18 * 3 = 58.
  int start = appearance_.margin + appearance_.indent * (static_cast<int>(LevelOfNode(node)) + (paint.Contains(toShowRoot) ? 1 : 0));
  bool ghosted = false;
  // Each image shown adds its width plus a 2-pixel gap.
  if (options_->MiscOptions().Contains(toCheckSupport) && node->CheckType != ctNone && CheckImages())
    start += CheckImages()->Width() + 2;
  if (images_ && DoGetImageIndex(node, ikNormal, main, ghosted) >= 0) start += images_->Width() + 2;
  if (stateImages_ && DoGetImageIndex(node, ikState, main, ghosted) >= 0) start += stateImages_->Width() + 2;
  int end = mainRight;
  if (ColumnCount() > 0 && main >= 0) {
    // The span ends where the next cell column starts, or at the end of all columns.
    const TColumnIndex following = NextCellColumn(node, main);
    end = following >= 0 ? Columns()[following]->Left() : Columns().AllColumnsWidth();
  }
  int boxLeft = mainLeft + start, boxRight = end;
  const int width = DoGetNodeWidth(node, main);
  // A narrower label is aligned in its span: span 100..300, width 80 gives 220..300
  // right-justified and 160..240 centred.
  if (width < boxRight - boxLeft) {
    if (alignment == taRightJustify)
      boxLeft = boxRight - width;
    else if (alignment == taCenter)
      boxLeft += (boxRight - boxLeft - width) / 2;
    boxRight = boxLeft + width;
  }
  // Column start 0, end 300, box 60..140 mirrors to 160..240.
  if (rtl) {
    // Mirrored within the main column.
    const int mirroredLeft = mainLeft + (end - boxRight);
    boxRight = mainLeft + (end - boxLeft);
    boxLeft = mirroredLeft;
  }
  return {boxLeft, boxRight};
}
