// One row and its cells, and the area below the rows (see LazyTreeRowPainter.h).
#include "treeview/LazyTreeRowPainter.h"

#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeImageList.h"
#include "treeview/LazyTreeLines.h"

#include <QPainter>

#include <algorithm>

namespace {

// Only left and right justification swap; centred text stays centred.
TLTAlignment MirroredAlignment(TLTAlignment a) {
  return a == taLeftJustify ? taRightJustify : a == taRightJustify ? taLeftJustify : a;
}

// A filled box with a one-pixel border; Curve is the corner's diameter.
void DrawSelectionBox(QPainter& canvas, const QRect& box, const QColor& fill, const QColor& border, int curve) {
  // The painter state is saved so pen, brush and render hint do not leak into later drawing. The
  // box is shrunk by one pixel so the outline stays inside it, and the diameter is halved to give
  // the corner radius.
  canvas.save();
  canvas.setPen(border);
  canvas.setBrush(fill);
  if (curve <= 0) {
    canvas.drawRect(box.adjusted(0, 0, -1, -1));
  } else {
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.drawRoundedRect(QRectF(box.adjusted(0, 0, -1, -1)), curve / 2.0, curve / 2.0);
  }
  canvas.restore();
}

// The result always lies in [0, modulus), even for negative input. For example -5 % 16 is -5 in
// C++, and this returns 11.
int PositiveRemainder(int value, int modulus) {
  const int m = value % modulus;
  return m < 0 ? m + modulus : m;
}

}  // namespace

// The system's dotted focus frame: every other pixel inverted.
void TLazyTreeRowPainter::DrawFocusFrame(QPainter& canvas, const QRect& r) {
  if (r.width() <= 0 || r.height() <= 0) return;
  canvas.save();
  // XOR with white inverts the pixels it touches, so drawing the same frame twice gives the
  // original pixels back.
  canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QPen pen(Qt::white);
  pen.setDashPattern({1, 1});
  canvas.setPen(pen);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(r.adjusted(0, 0, -1, -1));
  canvas.restore();
}

void TLazyTreeRowPainter::TileBackground(QPainter& canvas, const QRect& r, QPoint shift) const {
  const int w = appearance_.background.width(), h = appearance_.background.height();
  if (w <= 0 || h <= 0) return;
  // The picture keeps its place in the target however the rows scroll.
  const QPoint source(PositiveRemainder(r.left() + shift.x() + appearance_.backgroundOffset.x(), w),
                      PositiveRemainder(r.top() + shift.y() + appearance_.backgroundOffset.y(), h));
  canvas.drawTiledPixmap(r, appearance_.background, source);
}

void TLazyTreeRowPainter::PaintRow(const TLazyTreeRowPaintContext& ctx, QPainter& canvas, PLazyNode node,
                                   const QRect& itemRect, const QRect& window, QPoint targetPos,
                                   TLTPaintSwitches switches) {
  // When the owner answers true, the erase, the cells, the drop mark and the selection rectangle
  // of this row are all skipped.
  if (host_.DoBeforeItemPaint(canvas, node, itemRect)) return;  // the owner drew the whole row
  const TLTPaintOptions paint = ctx.paint;
  const bool selected = node->Has(nsSelected);
  const bool focused = ctx.ShowsFocused();
  QColor itemColor = ctx.treeColor;
  TItemEraseAction erase = eaDefault;
  const bool fullRowSelection = selected && ctx.selection.Contains(toFullRowSelect) && switches.Contains(poDrawSelection);
  bool selectionErased = false;  // the erase drew the selection over the whole row
  // The owner may change both the colour and the action. eaColor fills with the owner's colour,
  // eaDefault takes the path below, and any other action erases nothing here.
  host_.DoBeforeItemErase(canvas, node, itemRect, itemColor, erase);
  if (erase == eaColor) {
    canvas.fillRect(itemRect, itemColor);
  } else if (erase == eaDefault) {
    // The background picture takes precedence over the full-row selection. selectionErased then
    // stays false, and the selection is painted cell by cell and past the last column.
    if (paint.Contains(toShowBackground) && switches.Contains(poBackground) && !appearance_.background.isNull()) {
      TileBackground(canvas, itemRect, targetPos - window.topLeft());
    } else if (fullRowSelection) {
      selectionErased = true;
      canvas.fillRect(itemRect, ctx.treeColor);
      QRect box = itemRect;
      // With horizontal grid lines, the box stops one pixel higher so the grid line at the row's
      // bottom stays visible.
      if (paint.Contains(toShowHorzGridLines)) box.setBottom(box.bottom() - 1);
      DrawSelectionBox(canvas, box, ctx.Color(focused ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor),
              ctx.Color(focused ? TLTColors::FocusedSelectionBorderColor : TLTColors::UnfocusedSelectionBorderColor),
              appearance_.selectionCurveRadius);
    } else {
      canvas.fillRect(itemRect, ctx.treeColor);
    }
  }
  host_.DoAfterItemErase(canvas, node, itemRect);

  TLTPaintInfo info;
  info.Canvas = &canvas;
  info.Node = node;
  info.Selected = selected;
  info.Focused = node == view_.focusedNode;
  info.PaintOptions = switches;
  if (ctx.hasColumns) {
    // Each column's look is asked once a row: the next cell's left edge is this cell's right.
    TColumnIndex column = host_.FirstShownColumn();
    TLTPaintedColumn look;
    if (column >= 0) look = host_.PaintedColumn(column);
    // Columns are walked in shown order until one starts right of the window. A cell runs to the
    // next shown column's left edge; the last one runs to allColumnsWidth. A column at left 100
    // with the next at 250 gives a cell 150 wide. Cells that end left of the window are skipped.
    while (column >= 0 && look.left <= window.right()) {
      const TColumnIndex next = host_.NextCellColumn(node, column);
      TLTPaintedColumn nextLook;
      if (next >= 0) nextLook = host_.PaintedColumn(next);
      const int right = next >= 0 ? nextLook.left : ctx.allColumnsWidth;
      if (right > window.left())
        PaintCell(ctx, canvas, info, column, &look,
                  QRect(look.left, itemRect.top(), right - look.left, itemRect.height()), next < 0);
      look = nextLook;
      column = next;
    }
    // A full-row selection covers the part right of the last column in the cells'
    // colours (focused or not): a row the owner or the background picture erased would
    // otherwise show its own colour there beside the selected cells.
    const QRect beyond(ctx.allColumnsWidth, itemRect.top(), itemRect.right() + 1 - ctx.allColumnsWidth, itemRect.height());
    if (fullRowSelection && !selectionErased && !beyond.isEmpty() && beyond.left() <= window.right())
      PaintSelectionBox(ctx, canvas, beyond,
                        ctx.Color(focused ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor),
                        ctx.Color(focused ? TLTColors::FocusedSelectionBorderColor : TLTColors::UnfocusedSelectionBorderColor));
  } else {
    // Without columns, one cell covers the whole row. It uses NoColumn and counts as the last
    // cell.
    PaintCell(ctx, canvas, info, NoColumn, nullptr, itemRect, true);
  }
  host_.DoAfterItemPaint(canvas, node, itemRect);
  if (node == host_.DropTarget() && switches.Contains(poDrawDropMark) && paint.Contains(toShowDropmark))
    host_.PaintDropMark(canvas, node, itemRect);
  // While a selection rectangle is being dragged, it is drawn into every row, clipped to that row,
  // so the next row's erase cannot paint over it.
  if (view_.states.Contains(tsDrawSelecting)) {
    canvas.save();
    canvas.setClipRect(itemRect, Qt::IntersectClip);
    host_.PaintSelectionRectangle(canvas, window);
    canvas.restore();
  }
}

void TLazyTreeRowPainter::PaintCell(const TLazyTreeRowPaintContext& ctx, QPainter& canvas, TLTPaintInfo& info,
                                    TColumnIndex column, const TLTPaintedColumn* col, const QRect& cellRect,
                                    bool lastCell) {
  // The order is: images are placed, grid lines drawn, then column colour and selection, lines and
  // button, check, state and normal image, and the owner's content last. info is shared by every
  // cell of the row.
  PLazyNode node = info.Node;
  const TLTPaintOptions paint = ctx.paint;
  const bool useColumns = column >= 0;
  info.Column = column;
  info.Position = col ? col->position : 0;
  info.BidiMode = col ? col->biDiMode : ctx.biDiMode;
  const bool rtl = info.BidiMode != bdLeftToRight;
  info.Alignment = col ? col->alignment : (rtl ? MirroredAlignment(appearance_.alignment) : appearance_.alignment);
  // What one cell leaves out (its selection while edited, its column's colour) the next
  // cells of the row still paint: the row's switches come back after the cell.
  const TLTPaintSwitches rowSwitches = info.PaintOptions;
  TLTPaintSwitches switches = rowSwitches;
  const bool editingHere =
      host_.IsEditing() && node == view_.focusedNode && (!useColumns || column == view_.focusedColumn);
  // The editor covers this cell, so neither the selection nor the content (below) is painted here.
  if (editingHere) switches.Exclude(poDrawSelection);
  // The column colour is dropped without columns, on a full-row selected row where the selection
  // covers it, and where the column takes its parent's colour.
  if (!useColumns || (info.Selected && ctx.selection.Contains(toFullRowSelect)) || col->parentColor)
    switches.Exclude(poColumnColor);
  const bool main = !useColumns || column == ctx.mainColumn;
  // Only the main column is indented; toShowRoot adds one level. A LevelOfNode of 1 with the root
  // shown gives level 2, and with indent 18 that is 36 pixels.
  const int level = main ? static_cast<int>(host_.LevelOfNode(node)) + (paint.Contains(toShowRoot) ? 1 : 0) : 0;
  const int indentWidth = level * appearance_.indent;

  info.ContentRect = PlaceCellImages(ctx, info, cellRect, main, indentWidth);
  // Only the focused column's selection box and focus frame are as wide as the content
  // (unless grid extensions fill the cell), and only on a selected, focused or drop row.
  const bool boxSizedByContent = column == view_.focusedColumn && !ctx.misc.Contains(toGridExtensions) &&
                                 (info.Selected || node == view_.focusedNode || node == host_.DropTarget());
  // The width is asked for only when the paint info must carry it or the box is sized by it; it is
  // 0 otherwise.
  info.NodeWidth = host_.PaintInfoCarriesNodeWidth() || boxSizedByContent ? host_.DoGetNodeWidth(node, column) : 0;

  if (useColumns) {
    canvas.save();
    // The clip keeps every drawing inside the cell; the restore below ends it.
    canvas.setClipRect(cellRect, Qt::IntersectClip);
  }
  const bool grid = switches.Contains(poGridLines);
  // In band mode the indent carries the bands' own bottoms, so the horizontal grid line leaves it
  // out.
  const int bandIndent = main && appearance_.lineMode == lmBands ? indentWidth : 0;
  // The right grid line is drawn on every cell but the last. The last cell gets one only when the
  // columns end short of the client area, to divide them from the empty part.
  const QRect cell = PaintGridLines(ctx, canvas, cellRect, grid, bandIndent, rtl,
                                    useColumns && (!lastCell || ctx.allColumnsWidth < ctx.clientWidth));
  info.CellRect = cell;
  info.PaintOptions = switches;
  PaintCellBackground(ctx, canvas, info, col, cell);

  if (main) {
    PaintLinesAndButton(ctx, canvas, node, cellRect, level, rtl, grid);
    if (info.CheckImage.Index >= 0) host_.PaintCheckImage(canvas, info, info.Selected);
  }
  host_.PaintNodeImage(canvas, info, info.StateImage, info.Selected, -1);
  host_.PaintNodeImage(canvas, info, info.NormalImage, info.Selected, info.OverlayIndex);
  if (!editingHere) host_.DoPaintNode(info);
  host_.DoAfterCellPaint(canvas, node, column, cell);
  if (useColumns) canvas.restore();
  // The row's switches come back for the next cell.
  info.PaintOptions = rowSwitches;
}

// The content: margin on the reading side, the indent, then check, state and normal
// image, each placed in info; the rest of the cell is the content rectangle.
QRect TLazyTreeRowPainter::PlaceCellImages(const TLazyTreeRowPaintContext& ctx, TLTPaintInfo& info,
                                           const QRect& cellRect, bool main, int indentWidth) {
  PLazyNode node = info.Node;
  const TColumnIndex column = info.Column;
  const bool rtl = info.BidiMode != bdLeftToRight;
  // Each placed image moves the content edge on by its width plus a 2-pixel gap. Left to right
  // with margin 4, indent 36 and cell left 0, the content starts at 40; a 16-wide check image sits
  // at 40, and the content then starts at 58.
  QRect content = cellRect;
  if (rtl)
    content.setRight(content.right() - appearance_.margin - indentWidth);
  else
    content.setLeft(content.left() + appearance_.margin + indentWidth);
  auto place = [&](TLTCellImage& image, TLTImageList* list, int index) {
    image.Images = list;
    image.Index = index;
    const int w = list->Width(), h = list->Height();
    // NodeAlignmentCentre gives the vertical centre for an image of height h, and the image's top
    // is half a height above it.
    const int y = cellRect.top() + NodeAlignmentCentre(appearance_.nodeAlignment, node->NodeHeight, node->Align, h) - h / 2;
    image.Pos = QPoint(rtl ? content.right() + 1 - w : content.left(), y);
    if (rtl)
      content.setRight(content.right() - w - 2);
    else
      content.setLeft(content.left() + w + 2);
  };
  // The cleared images keep a previous cell's images, which live in the shared info, from being
  // painted again.
  info.CheckImage = info.StateImage = info.NormalImage = TLTCellImage();
  info.OverlayIndex = -1;
  // Check images only go in the main column, and only with check support and a check type on the
  // node.
  if (main && ctx.misc.Contains(toCheckSupport) && node->CheckType != ctNone)
    if (TLTImageList* checks = ctx.checkImages) place(info.CheckImage, checks, host_.CheckImageIndex(node));
  if (TLTImageList* states = ctx.stateImages) {
    bool ghosted = false;
    const int index = host_.DoGetImageIndex(node, ikState, column, ghosted);
    if (index >= 0) {
      place(info.StateImage, states, index);
      info.StateImage.Ghosted = ghosted;
    }
  }
  if (TLTImageList* images = ctx.images) {
    bool ghosted = false;
    const int index = host_.DoGetImageIndex(node, info.Selected ? ikSelected : ikNormal, column, ghosted);
    if (index >= 0) {
      place(info.NormalImage, images, index);
      info.NormalImage.Ghosted = ghosted;
      bool unused = false;
      // The overlay is asked for only when a normal image was placed; otherwise it stays -1.
      info.OverlayIndex = host_.DoGetImageIndex(node, ikOverlay, column, unused);
    }
  }
  return content;
}

// The horizontal grid line at the bottom (with bands, not under the indent) and the
// vertical one at the right; the cell that remains inside them.
QRect TLazyTreeRowPainter::PaintGridLines(const TLazyTreeRowPaintContext& ctx, QPainter& canvas, const QRect& cellRect,
                                          bool grid, int bandIndent, bool rtl, bool verticalLine) const {
  const TLTPaintOptions paint = ctx.paint;
  QRect cell = cellRect;
  // Each grid line takes one pixel off the cell it returns, so backgrounds and selections painted
  // later leave the line visible.
  if (paint.Contains(toShowHorzGridLines) && grid) {
    int left = cell.left(), right = cell.right();
    // The bands draw their own bottoms inside the indent.
    if (rtl)
      right -= bandIndent;
    else
      left += bandIndent;
    canvas.fillRect(QRect(left, cell.bottom(), right - left + 1, 1),
                    resources_.LineBrush(ctx.Color(TLTColors::GridLineColor)));
    cell.setBottom(cell.bottom() - 1);
  }
  if (paint.Contains(toShowVertGridLines) && grid && verticalLine) {
    canvas.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()),
                    resources_.LineBrush(ctx.Color(TLTColors::GridLineColor)));
    cell.setRight(cell.right() - 1);
  }
  return cell;
}

// The tree lines (or bands) in the indent of the main column and the node's button.
void TLazyTreeRowPainter::PaintLinesAndButton(const TLazyTreeRowPaintContext& ctx, QPainter& canvas, PLazyNode node,
                                              const QRect& cellRect, int level, bool rtl, bool grid) const {
  const TLTPaintOptions paint = ctx.paint;
  const bool buttons = paint.Contains(toShowButtons);
  // lineY is the centre of a button-high box by the node's alignment; without buttons the height
  // asked for is 0.
  const int lineY = cellRect.top() + NodeAlignmentCentre(appearance_.nodeAlignment, node->NodeHeight, node->Align,
                                                         buttons ? resources_.Button(false).height() : 0);
  if (paint.Contains(toShowTreeLines) && level > 0) {
    const TLineImage lines = ComputeLineImage(node, host_.RootNode(), paint.Contains(toShowRoot));
    if (appearance_.lineMode == lmNormal) {
      DrawLineImage(canvas, lines, cellRect, appearance_.indent, lineY, rtl,
                    resources_.LineBrush(ctx.Color(TLTColors::TreeLineColor)));
    } else if (grid) {
      // Bands are drawn only with the grid switch, in an area that leaves out the cell's last
      // pixel row.
      const QRect bandArea(cellRect.left(), cellRect.top(), cellRect.width(), cellRect.height() - 1);
      DrawLineImage(canvas, ComputeBandImage(lines, node->Has(nsExpanded)), bandArea, appearance_.indent, lineY, rtl,
                    resources_.LineBrush(ctx.Color(TLTColors::GridLineColor)));
    }
  }
  // With toAutoHideButtons, a node whose children are all hidden shows no button.
  const bool autoHidden = ctx.autoOptions.Contains(toAutoHideButtons) && node->Has(nsAllChildrenHidden);
  if (buttons && level > 0 && node->Has(nsHasChildren) && !autoHidden) {
    const QImage& button = resources_.Button(node->Has(nsExpanded));
    // The button is centred in the last indent column, level − 1. With indent 18 and level 2 left
    // to right, the column starts at 18; a 9-wide button is then drawn at 18 + 9 − 4 = 23.
    const int step = rtl ? cellRect.left() + cellRect.width() - level * appearance_.indent
                         : cellRect.left() + (level - 1) * appearance_.indent;
    canvas.drawImage(step + appearance_.indent / 2 - button.width() / 2, lineY - button.height() / 2, button);
  }
}

// The column's colour, then the owner's cell background, then the selection box (or the
// drop target's) and the focus frame.
void TLazyTreeRowPainter::PaintCellBackground(const TLazyTreeRowPaintContext& ctx, QPainter& canvas,
                                              const TLTPaintInfo& info, const TLTPaintedColumn* col,
                                              const QRect& cell) const {
  PLazyNode node = info.Node;
  const TColumnIndex column = info.Column;
  if (info.PaintOptions.Contains(poColumnColor) && col) canvas.fillRect(cell, col->color);
  // Other columns, when the selection is not full-row, get only the column colour and the owner's
  // hook.
  host_.DoBeforeCellPaint(canvas, node, column, cell);
  const TLTSelectionOptions selection = ctx.selection;
  if (column != view_.focusedColumn && !selection.Contains(toFullRowSelect)) return;
  const bool gridExtensions = ctx.misc.Contains(toGridExtensions);
  QRect box(info.ContentRect.left(), cell.top(), info.ContentRect.width(), cell.height());
  if (!gridExtensions) {
    const int w = info.NodeWidth;
    // Without grid extensions, the box shrinks to the node width by alignment. Content at 40..139
    // with width 60, centred, gives a box starting at (40 + 139 + 1 − 60) / 2 = 60 and ending at
    // 119.
    switch (TLTAlignment(info.Alignment)) {
      case taLeftJustify: box.setRight(std::min(box.right(), box.left() + w - 1)); break;
      case taRightJustify:
        if (w < box.width()) box.setLeft(box.right() + 1 - w);
        break;
      case taCenter:
        if (w < box.width()) box = QRect((box.left() + box.right() + 1 - w) / 2, box.top(), w, box.height());
        break;
    }
  }
  const bool focused = ctx.ShowsFocused();
  if (info.PaintOptions.Contains(poDrawSelection)) {
    QColor fill, border;
    // The drop target takes the drop colours when the drop is on the node or the node is selected.
    // Otherwise fill stays invalid and no box is drawn.
    if (node == host_.DropTarget()) {
      if (host_.DropMode() == dmOnNode || info.Selected) {
        fill = ctx.Color(TLTColors::DropTargetColor);
        border = ctx.Color(TLTColors::DropTargetBorderColor);
      }
    } else if (info.Selected) {
      fill = ctx.Color(focused ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor);
      border = ctx.Color(focused ? TLTColors::FocusedSelectionBorderColor : TLTColors::UnfocusedSelectionBorderColor);
    }
    if (fill.isValid()) {
      // With grid extensions or full-row selection, the box fills the whole cell instead of the
      // content width.
      if (gridExtensions || selection.Contains(toFullRowSelect)) box = cell;
      if (!box.isEmpty()) PaintSelectionBox(ctx, canvas, box, fill, border);
    }
  }
  // The focus frame goes only on the focused cell of the focused row, and only while the tree
  // shows focus.
  if (info.PaintOptions.Contains(poDrawFocusRect) && column == view_.focusedColumn && focused &&
      node == view_.focusedNode)
    DrawFocusFrame(canvas, gridExtensions ? cell : box);
}

void TLazyTreeRowPainter::PaintSelectionBox(const TLazyTreeRowPaintContext& ctx, QPainter& canvas, const QRect& box,
                                            QColor fill, const QColor& border) const {
  // The blended selection takes its alpha from the blend factor clamped to 0..255 and draws no
  // border.
  if (ctx.paint.Contains(toUseBlendedSelection)) {
    fill.setAlpha(std::clamp(appearance_.selectionBlendFactor, 0, 255));
    canvas.fillRect(box, fill);
  } else {
    DrawSelectionBox(canvas, box, fill, border, appearance_.selectionCurveRadius);
  }
}

void TLazyTreeRowPainter::PaintBelowRows(const TLazyTreeRowPaintContext& ctx, QPainter& canvas, const QRect& area,
                                         const QRect& window, QPoint targetPos, TLTPaintSwitches switches) {
  // When the owner answers true, it painted the area itself and only the selection rectangle
  // follows.
  if (!host_.DoPaintBackground(canvas, area)) {
    const TLTPaintOptions paint = ctx.paint;
    if (paint.Contains(toShowBackground) && switches.Contains(poBackground) && !appearance_.background.isNull()) {
      TileBackground(canvas, area, targetPos - window.topLeft());
    } else {
      canvas.fillRect(area, ctx.treeColor);
      if (ctx.hasColumns) {
        // Each column's strip keeps its colour down to the bottom of the window.
        const QVector<TColumnIndex> shown = host_.ShownColumns();
        const bool lines = paint.Contains(toFullVertGridLines) && paint.Contains(toShowVertGridLines) &&
                           switches.Contains(poGridLines);
        for (int i = 0; i < shown.size(); ++i) {
          const TLTPaintedColumn column = host_.PaintedColumn(shown[i]);
          const QRect strip(column.left, area.top(), column.width, area.height());
          if (!strip.intersects(area)) continue;
          canvas.fillRect(strip, column.color);
          // As in PaintGridLines, each strip's right line is drawn except on the last strip,
          // unless the columns end short of the client width.
          if (lines && (i + 1 < shown.size() || ctx.allColumnsWidth < ctx.clientWidth))
            canvas.fillRect(QRect(strip.right(), strip.top(), 1, strip.height()),
                            resources_.LineBrush(ctx.Color(TLTColors::GridLineColor)));
        }
      }
    }
  }
  // The selection rectangle being dragged is drawn over the empty area too.
  if (view_.states.Contains(tsDrawSelecting)) host_.PaintSelectionRectangle(canvas, window);
}
