// Painting of the rows: each row in view goes through an off-screen row image, erased
// through the owner, then cell by cell in display order with clipping: grid lines, cell
// background, selection box and focus rectangle, tree lines, button, check, state and
// normal images and the content; then the area below the last row. Also the cell
// rectangles, content widths and the rows' width without columns.
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeColumns.h"
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeImageList.h"
#include "treeview/LazyTreeLines.h"
#include "treeview/LazyTreeResources.h"

#include <QPainter>
#include <QStyle>

namespace {

// Swaps left and right justification for right-to-left text; centre, or any other alignment, comes
// back unchanged. For example, taLeftJustify becomes taRightJustify.
TLTAlignment Mirrored(TLTAlignment a) {
  return a == taLeftJustify ? taRightJustify : a == taRightJustify ? taLeftJustify : a;
}

// A filled box with a one-pixel border; Curve is the corner's diameter.
void DrawBox(QPainter& canvas, const QRect& box, const QColor& fill, const QColor& border, int curve) {
  // Saving and restoring keeps the caller's pen and brush unchanged once the box is drawn.
  canvas.save();
  canvas.setPen(border);
  canvas.setBrush(fill);
  if (curve <= 0) {
    // The rectangle is shrunk by one pixel on the right and bottom because a one-pixel QPainter
    // outline of a QRect covers one column and row past its width and height. With the shrink, a
    // 10x10 box outlines pixels 0 through 9 only.
    canvas.drawRect(box.adjusted(0, 0, -1, -1));
  } else {
    // Antialiasing is off so the rounded border stays a crisp single pixel. Curve is a diameter,
    // so half of it is the radius.
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.drawRoundedRect(QRectF(box.adjusted(0, 0, -1, -1)), curve / 2.0, curve / 2.0);
  }
  canvas.restore();
}

// The system's dotted focus frame: every other pixel inverted.
void DrawFocusFrame(QPainter& canvas, const QRect& r) {
  // An empty rectangle draws nothing.
  if (r.width() <= 0 || r.height() <= 0) return;
  canvas.save();
  // XOR with a white pen inverts each destination pixel it touches. The {1, 1} dash pattern turns
  // every other pixel on, so the frame is dotted over any background. Drawing the same frame again
  // restores the pixels.
  canvas.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  QPen pen(Qt::white);
  pen.setDashPattern({1, 1});
  canvas.setPen(pen);
  canvas.setBrush(Qt::NoBrush);
  canvas.drawRect(r.adjusted(0, 0, -1, -1));
  canvas.restore();
}

// In C++ the result of % keeps the sign of the dividend, so -3 % 10 gives -3; adding the modulus
// gives 7. The result is always in [0, modulus). The modulus must be positive, and TileBackground
// checks this before calling.
int PositiveModulo(int value, int modulus) {
  const int m = value % modulus;
  return m < 0 ? m + modulus : m;
}

}  // namespace

// The steps of painting that only this file takes.
struct TBaseLazyTree::TPaintSteps {
  // Rebuilds the buttons and the line pattern when anything they are drawn from changed.
  static void EnsureButtons(TBaseLazyTree& t);
  // Tiles appearance_.background over r. The tile origin is taken from r's position plus shift and
  // backgroundOffset.
  static void TileBackground(TBaseLazyTree& t, QPainter& canvas, const QRect& r, QPoint shift);
  // One row into its canvas (tree coordinates) and the area below the last row.
  static void PaintRow(TBaseLazyTree& t, QPainter& canvas, PLazyNode node, const QRect& itemRect, const QRect& window,
                       QPoint targetPos, TLTPaintSwitches switches);
  // Fills the window from top down to window.bottom(), going through the row buffer as rows do.
  static void PaintBelowRows(TBaseLazyTree& t, QPainter& target, const QRect& window, int top, QPoint targetPos,
                             TLTPaintSwitches switches);
  // The steps of PaintCell: images placed (the content rectangle returned), grid lines
  // (the cell inside them returned), tree lines and the button, the cell's background.
  static QRect PlaceCellImages(TBaseLazyTree& t, TLTPaintInfo& info, const QRect& cellRect, bool main, int indentWidth);
  static QRect PaintGridLines(TBaseLazyTree& t, QPainter& canvas, const QRect& cellRect, bool grid, int bandIndent,
                              bool rtl, bool verticalLine);
  static void PaintLinesAndButton(TBaseLazyTree& t, QPainter& canvas, PLazyNode node, const QRect& cellRect, int level,
                                  bool rtl, bool grid);
  static void PaintCellBackground(TBaseLazyTree& t, QPainter& canvas, TLTPaintInfo& info, const QRect& cell);
};

// ---- Colours, images, brushes -------------------------------------------------------------------

QColor TBaseLazyTree::PaintColor(int index) const {
  // A colour set in the colours object wins. An unset, invalid QColor falls through to the
  // palette.
  const QColor c = appearance_.colors->Color(TLTColors::Index(index));
  if (c.isValid()) return c;
  // A default colour: the palette's colour for that index.
  const QPalette& p = palette();
  // For example, an unset GridLineColor takes the palette's Button colour. Every index not listed
  // here, the focused selection colours among them, takes Highlight.
  switch (index) {
    case TLTColors::DisabledColor:
    case TLTColors::TreeLineColor:
    case TLTColors::HeaderHotColor: return p.color(QPalette::Dark);
    case TLTColors::GridLineColor:
    case TLTColors::UnfocusedSelectionColor:
    case TLTColors::BorderColor:
    case TLTColors::UnfocusedSelectionBorderColor: return p.color(QPalette::Button);
    case TLTColors::HotColor: return p.color(QPalette::WindowText);
    default: return p.color(QPalette::Highlight);
  }
}

// Delegates to paint_, which builds the brush for the given colour.
QBrush TBaseLazyTree::LineBrush(const QColor& colour) const { return paint_.LineBrush(colour); }

void TBaseLazyTree::TPaintSteps::EnsureButtons(TBaseLazyTree& t) {
  // The key hashes every input the button images and line pattern are drawn from: the button and
  // line styles, theme use, the tree line colour, the background colour, the palette's cache key
  // and the style object's address. A change to any of these gives a new key and so a rebuild.
  const std::size_t key =
      qHashMulti(0, int(t.appearance_.buttonStyle), int(t.appearance_.buttonFillMode), int(t.appearance_.lineStyle),
                 t.view_.states.Contains(tsUseThemes), t.PaintColor(TLTColors::TreeLineColor).rgba(), t.Color().rgba(),
                 t.palette().cacheKey(), quintptr(t.style()));
  // The same key means the images are still current, so nothing is rebuilt.
  if (t.paint_.ButtonsDrawnFor(key)) return;
  // The key is stored before rebuilding, so the next paint with unchanged inputs returns early.
  t.paint_.SetButtonsKey(key);
  t.RebuildButtons();
}

// When there is no check image list, 16 stands in as the width.
int TBaseLazyTree::CheckImageWidth() const {
  const TLTImageList* checks = CheckImages();
  return checks ? checks->Width() : 16;
}

// Returns the width of the state list for ikState, or of the normal list for any other kind, but
// only when the node has an image index of 0 or more in that column. It returns 0 when there is no
// list or no image.
int TBaseLazyTree::ImageWidth(PLazyNode node, int column, TLTImageKind kind) {
  TLTImageList* list = kind == ikState ? StateImages() : Images();
  if (!list) return 0;
  bool ghosted = false;
  return DoGetImageIndex(node, kind, column, ghosted) >= 0 ? list->Width() : 0;
}

TLTImageList* TBaseLazyTree::CheckImages() const {
  // ckCustom returns customCheckImages_, which may be null. Every other kind returns the shared
  // list for that kind.
  if (appearance_.checkImageKind == ckCustom) return customCheckImages_;
  return &CheckImageList(appearance_.checkImageKind);
}

void TBaseLazyTree::SetDropTarget(PLazyNode node, TDropMode mode) {
  // An unchanged target and mode cause no repaint.
  if (node == drag_.dropTarget && mode == drag_.dropMode) return;
  PLazyNode old = drag_.dropTarget;
  // A node that is not real clears the target. The mode then becomes dmNowhere, so a mode never
  // outlives its target.
  drag_.dropTarget = IsRealNode(node) ? node : nullptr;
  drag_.dropMode = drag_.dropTarget ? mode : dmNowhere;
  // Both the old row and the new row are invalidated, so the old mark is erased and the new one is
  // drawn.
  InvalidateNodeRow(old);
  InvalidateNodeRow(drag_.dropTarget);
}

// ---- The row image ------------------------------------------------------------------------------

QPaintDevice* TBaseLazyTree::RowBuffer(QSize size) {
  // The buffer is sized in device pixels: a 200x20 row at ratio 2 needs a 400x40 image. The ratio
  // is passed along so painting can stay in logical coordinates.
  const qreal ratio = viewport()->devicePixelRatioF();
  const QSize pixels = size * ratio;
  return &paint_.RowImage(pixels, ratio);
}

// Draws the image that RowBuffer last handed out. The QPainter on that buffer must already have
// ended; PaintTree and PaintBelowRows scope it in a block for this reason.
void TBaseLazyTree::FlushRowBuffer(QPainter& target, QPoint at) { target.drawImage(at, paint_.RowImage()); }

void TBaseLazyTree::TPaintSteps::TileBackground(TBaseLazyTree& t, QPainter& canvas, const QRect& r, QPoint shift) {
  const int w = t.appearance_.background.width(), h = t.appearance_.background.height();
  // A background with no size draws nothing. This check also keeps PositiveModulo from taking a
  // zero modulus.
  if (w <= 0 || h <= 0) return;
  // The picture keeps its place in the target however the rows scroll.
  const QPoint source(PositiveModulo(r.left() + shift.x() + t.appearance_.backgroundOffset.x(), w),
                      PositiveModulo(r.top() + shift.y() + t.appearance_.backgroundOffset.y(), h));
  // Shift turns tree coordinates into target coordinates, so the tile is anchored to the target.
  // For example, with window.left() 100 and targetPos.x 0, a row at x 100 starts at picture column
  // 0 (plus the offset), so the picture stays in place while the rows scroll.
  canvas.drawTiledPixmap(r, t.appearance_.background, source);
}

// ---- The paint handler and the general entry ----------------------------------------------------

void TBaseLazyTree::PaintTree(QPainter& target, const QRect& window, QPoint targetPos, TLTPaintSwitches switches) {
  // An empty window returns before any state change or before-paint and after-paint events.
  if (window.isEmpty()) return;
  // tsPainting stays set for the whole pass and is cleared at the end.
  DoStateChange({tsPainting});
  DoBeforePaint(target);
  TPaintSteps::EnsureButtons(*this);
  const TLTPaintOptions paint = options_->PaintOptions();
  // When the selection is always hidden, or hidden while unfocused and the widget has no focus,
  // poDrawSelection is dropped for every row of this pass.
  if (paint.Contains(toAlwaysHideSelection) || (!hasFocus() && paint.Contains(toHideSelection)))
    switches.Exclude(poDrawSelection);
  if (paint.Contains(toHideFocusRect)) switches.Exclude(poDrawFocusRect);
  // The rows are at least as wide as the client area, and wider when the horizontal range exceeds
  // it.
  const int rowWidth = std::max(ClientWidth(), view_.rangeX);
  // When the window lies inside the row width, PaintRow's erase covers the whole buffer. Otherwise
  // the part outside the row is pre-filled with Color(). For example, with rowWidth 500 and a
  // window from 0 to 599, the fill is needed.
  const bool coversRow = window.left() >= 0 && window.right() < rowWidth;
  // Rows are initialised and measured before any is painted, so painting reads them as they are.
  layouter_.LayOutRows(window.top(), window.bottom());
  int top = 0;
  // NodeAtPosition returns the node at the window's top, clamped to 0, and sets top to that node's
  // own top. That top can lie above window.top(): with 20-pixel rows and window.top() 35, the node
  // starts at 20.
  PLazyNode node = NodeAtPosition(std::max(window.top(), 0), false, &top);
  while (node && top <= window.bottom()) {
    if (!node->Has(nsInitialized)) InitializeNode(node);
    const int height = node->NodeHeight;
    // Rows of zero height are skipped but still advance the walk.
    bool wanted = height > 0;
    if (wanted && switches.Contains(poSelectedOnly)) {
      // Drag images show selected nodes and what lies below them only.
      wanted = false;
      // Walks up toward the root. The row is painted if the node itself or any ancestor below the
      // root is selected.
      for (PLazyNode run = node; run != RootNode() && !wanted; run = run->Parent) wanted = run->Has(nsSelected);
    }
    if (wanted) {
      // The buffer is as wide as the window and as high as the row. The translation maps
      // (window.left(), top) to the buffer's origin, so the rest of the code can paint in tree
      // coordinates.
      QPaintDevice* device = RowBuffer(QSize(window.width(), height));
      {
        QPainter canvas(device);
        canvas.translate(-window.left(), -top);
        if (!coversRow) canvas.fillRect(window.left(), top, window.width(), height, Color());
        // The item rectangle spans x from 0 to rowWidth even when the window is narrower; the
        // buffer's bounds cut off what lies outside.
        TPaintSteps::PaintRow(*this, canvas, node, QRect(0, top, rowWidth, height), window, targetPos, switches);
      }
      // The canvas has been destroyed by this point, so the row image is complete. A row that
      // starts above the window gets a negative offset: a row top of 20 with window.top() 35 is
      // drawn at y -15, and the target clips it.
      FlushRowBuffer(target, targetPos + QPoint(0, top - window.top()));
    }
    top += height;
    node = GetNextVisible(node);
  }
  // When the rows run out before the window's bottom, the rest is painted from the later of the
  // last row's end and the window's top.
  if (top <= window.bottom())
    TPaintSteps::PaintBelowRows(*this, target, window, std::max(top, window.top()), targetPos, switches);
  DoAfterPaint(target);
  DoStateChange({}, {tsPainting});
}

void TBaseLazyTree::TPaintSteps::PaintRow(TBaseLazyTree& t, QPainter& canvas, PLazyNode node, const QRect& itemRect,
                                         const QRect& window, QPoint targetPos, TLTPaintSwitches switches) {
  // When DoBeforeItemPaint returns true the owner painted the row. Erasing, cells, the drop mark
  // and the selection rectangle are then all skipped.
  if (t.DoBeforeItemPaint(canvas, node, itemRect)) return;  // the owner drew the whole row
  const TLTPaintOptions paint = t.options_->PaintOptions();
  const bool selected = node->Has(nsSelected);
  // This is widget focus, or popup mode, and not node focus; node focus goes into info.Focused.
  const bool focused = t.hasFocus() || paint.Contains(toPopupMode);
  QColor itemColor = t.Color();
  TItemEraseAction erase = eaDefault;
  // The owner may change itemColor and the erase action. eaColor fills with the owner's colour and
  // eaDefault erases as below. Any other action leaves the buffer as it is.
  t.DoBeforeItemErase(canvas, node, itemRect, itemColor, erase);
  if (erase == eaColor) {
    canvas.fillRect(itemRect, itemColor);
  } else if (erase == eaDefault) {
    if (paint.Contains(toShowBackground) && switches.Contains(poBackground) && !t.appearance_.background.isNull()) {
      // The background picture takes precedence over the full-row selection box.
      TileBackground(t, canvas, itemRect, targetPos - window.topLeft());
    } else if (selected && t.options_->SelectionOptions().Contains(toFullRowSelect) &&
               switches.Contains(poDrawSelection)) {
      canvas.fillRect(itemRect, t.Color());
      QRect box = itemRect;
      // The box stops one pixel short of the bottom so the horizontal grid line stays visible.
      if (paint.Contains(toShowHorzGridLines)) box.setBottom(box.bottom() - 1);
      DrawBox(canvas, box,
              t.PaintColor(focused ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor),
              t.PaintColor(focused ? TLTColors::FocusedSelectionBorderColor : TLTColors::UnfocusedSelectionBorderColor),
              t.appearance_.selectionCurveRadius);
    } else {
      canvas.fillRect(itemRect, t.Color());
    }
  }
  t.DoAfterItemErase(canvas, node, itemRect);

  TLTPaintInfo info;
  info.Canvas = &canvas;
  info.Node = node;
  info.Selected = selected;
  info.Focused = node == t.view_.focusedNode;
  info.PaintOptions = switches;
  // Cells are walked in display order until a cell's left edge passes the window's right. Each
  // cell reaches to the left of the next cell's column, so a span covers the empty columns it
  // skips; the last cell ends at AllColumnsWidth. For example, with columns at 0, 100 and 200, a
  // total width of 300 and a window from 150 to 400, the first cell (right 100) is skipped and the
  // other two are painted.
  if (t.ColumnCount() > 0) {
    TLazyTreeColumns& columns = t.Columns();
    TColumnIndex column = columns.FirstShownColumn();
    int left = column >= 0 ? columns[column]->Left() : 0;
    while (column >= 0 && left <= window.right()) {
      const TColumnIndex next = t.NextCellColumn(node, column);
      const int right = next >= 0 ? columns[next]->Left() : columns.AllColumnsWidth();
      if (right > window.left())
        t.PaintCell(canvas, info, column, QRect(left, itemRect.top(), right - left, itemRect.height()), window,
                    next < 0);
      left = right;
      column = next;
    }
  } else {
    // Without columns, one cell takes the whole row, with NoColumn, and counts as the last cell.
    t.PaintCell(canvas, info, NoColumn, itemRect, window, true);
  }
  t.DoAfterItemPaint(canvas, node, itemRect);
  // The drop mark comes after the owner's item painting, so it stays on top.
  if (node == t.drag_.dropTarget && switches.Contains(poDrawDropMark) && paint.Contains(toShowDropmark))
    t.PaintDropMark(canvas, node, itemRect);
  // The rubber-band rectangle is clipped to this row, so each row draws its own slice.
  // PaintBelowRows draws the rest.
  if (t.view_.states.Contains(tsDrawSelecting)) {
    canvas.save();
    canvas.setClipRect(itemRect, Qt::IntersectClip);
    t.PaintSelectionRectangle(canvas, window);
    canvas.restore();
  }
}

// Returns the plain next shown column unless auto-span is on and the column is a valid
// left-to-right one. In that case the walk skips following left-to-right columns whose cell is
// empty for this node, and stops at the first right-to-left or non-empty one. For example, with
// shown columns 0, 1 and 2 and only cell 1 empty, the step from 0 returns 2.
TColumnIndex TBaseLazyTree::NextCellColumn(PLazyNode node, TColumnIndex column) {
  TLazyTreeColumns& columns = Columns();
  TColumnIndex next = columns.ShownColumnAfter(column);
  if (!options_->AutoOptions().Contains(toAutoSpanColumns) || !columns.IsColumnIndex(column) ||
      columns[column]->RightToLeft())
    return next;
  // Text runs on over the empty cells of following left-to-right columns.
  while (next >= 0 && !columns[next]->RightToLeft() && DoGetCellIsEmpty(node, next)) next = columns.ShownColumnAfter(next);
  return next;
}

void TBaseLazyTree::PaintCell(QPainter& canvas, TLTPaintInfo& info, TColumnIndex column, QRect cellRect,
                              const QRect& window, bool lastCell) {
  // window is not used here.
  Q_UNUSED(window);
  PLazyNode node = info.Node;
  const TLTPaintOptions paint = options_->PaintOptions();
  // A negative column means the tree has no columns. col is then null, and the tree's own bidi
  // mode and alignment apply.
  const bool useColumns = column >= 0;
  const TLazyTreeColumn* col = useColumns ? Columns()[column] : nullptr;
  info.Column = column;
  info.Position = col ? col->Position() : 0;
  info.BidiMode = col ? col->BiDiMode() : BiDiMode();
  const bool rtl = info.BidiMode != bdLeftToRight;
  info.Alignment = col ? col->DisplayAlignment() : (rtl ? Mirrored(appearance_.alignment) : appearance_.alignment);
  TLTPaintSwitches switches = info.PaintOptions;
  // While an editor is open on this cell, no selection box and no content are drawn.
  const bool editingHere = IsEditing() && node == view_.focusedNode && (!useColumns || column == view_.focusedColumn);
  if (editingHere) switches.Exclude(poDrawSelection);
  // Column colour applies only with columns, on a row that is not full-row selected, and when the
  // column does not take its parent's colour. Short-circuiting keeps col from being read when it
  // is null.
  if (!useColumns || (info.Selected && options_->SelectionOptions().Contains(toFullRowSelect)) ||
      col->Options().Contains(coParentColor))
    switches.Exclude(poColumnColor);
  const bool main = !useColumns || column == MainColumn();
  // The level is the node's depth plus one when toShowRoot is set; cells outside the main column
  // get no indent. For example, with depth 2, toShowRoot set and an indent of 18, the level is 3
  // and indentWidth is 54.
  const int level = main ? static_cast<int>(LevelOfNode(node)) + (paint.Contains(toShowRoot) ? 1 : 0) : 0;
  const int indentWidth = level * appearance_.indent;

  info.ContentRect = TPaintSteps::PlaceCellImages(*this, info, cellRect, main, indentWidth);
  // Only the focused column's selection box and focus frame are as wide as the content
  // (unless grid extensions fill the cell), and only on a selected, focused or drop row.
  const bool boxSizedByContent = column == view_.focusedColumn && !options_->MiscOptions().Contains(toGridExtensions) &&
                                 (info.Selected || node == view_.focusedNode || node == drag_.dropTarget);
  // DoGetNodeWidth is called only when the paint info must carry the width or the box is sized by
  // the content; otherwise NodeWidth is 0.
  info.NodeWidth = PaintInfoCarriesNodeWidth() || boxSizedByContent ? DoGetNodeWidth(node, column) : 0;

  // Clipping to the cell keeps images and content out of neighbouring cells; the restore at the
  // end undoes it. Without columns the cell is the whole row, so no clip is set.
  if (useColumns) {
    canvas.save();
    canvas.setClipRect(cellRect, Qt::IntersectClip);
  }
  const bool grid = switches.Contains(poGridLines);
  const int bandIndent = main && appearance_.lineMode == lmBands ? indentWidth : 0;
  // Every cell gets a vertical line except the last, which gets one only when the columns end
  // before the client width.
  const QRect cell = TPaintSteps::PaintGridLines(*this, canvas, cellRect, grid, bandIndent, rtl,
                                                 useColumns && (!lastCell || Columns().AllColumnsWidth() < ClientWidth()));
  info.CellRect = cell;
  info.PaintOptions = switches;
  // The background comes after the grid lines and uses the cell inside them, so the selection box
  // never covers a line.
  TPaintSteps::PaintCellBackground(*this, canvas, info, cell);

  if (main) {
    // Lines and the button use the full cellRect, grid line row included. The check image comes
    // after them so it lies on top.
    TPaintSteps::PaintLinesAndButton(*this, canvas, node, cellRect, level, rtl, grid);
    if (info.CheckImage.Index >= 0) PaintCheckImage(canvas, info, info.Selected);
  }
  // The state image takes no overlay (-1); the normal image takes the overlay index.
  PaintNodeImage(canvas, info, info.StateImage, info.Selected, -1);
  PaintNodeImage(canvas, info, info.NormalImage, info.Selected, info.OverlayIndex);
  if (!editingHere) DoPaintNode(info);
  DoAfterCellPaint(canvas, node, column, cell);
  if (useColumns) canvas.restore();
}

// The content: margin on the reading side, the indent, then check, state and normal
// image, each placed in info; the rest of the cell is the content rectangle.
QRect TBaseLazyTree::TPaintSteps::PlaceCellImages(TBaseLazyTree& t, TLTPaintInfo& info, const QRect& cellRect,
                                                  bool main, int indentWidth) {
  PLazyNode node = info.Node;
  const TColumnIndex column = info.Column;
  const bool rtl = info.BidiMode != bdLeftToRight;
  QRect content = cellRect;
  // The margin and indent come off the reading side, which is the right side for right-to-left.
  // For example, left-to-right with a cell left of 100, a margin of 4 and an indent width of 54,
  // the content starts at 158.
  if (rtl)
    content.setRight(content.right() - t.appearance_.margin - indentWidth);
  else
    content.setLeft(content.left() + t.appearance_.margin + indentWidth);
  // Each image is placed at the content's reading edge, then the content shrinks by the image
  // width plus a 2-pixel gap, so the check, state and normal images follow one another. For
  // example, with the content starting at 158, a 16-pixel image sits at 158 and the content then
  // starts at 176.
  auto place = [&](TLTCellImage& image, TLTImageList* list, int index) {
    image.Images = list;
    image.Index = index;
    const int w = list->Width(), h = list->Height();
    // The value from NodeAlignmentCentre, added to the row's top, is used as the image's vertical
    // centre; subtracting half the height gives the image's top.
    const int y =
        cellRect.top() + NodeAlignmentCentre(t.appearance_.nodeAlignment, node->NodeHeight, node->Align, h) - h / 2;
    image.Pos = QPoint(rtl ? content.right() + 1 - w : content.left(), y);
    if (rtl)
      content.setRight(content.right() - w - 2);
    else
      content.setLeft(content.left() + w + 2);
  };
  // info is reused across the cells of a row, so the images of the previous cell are reset here.
  info.CheckImage = info.StateImage = info.NormalImage = TLTCellImage();
  info.OverlayIndex = -1;
  // Check images appear only in the main column, with check support on and a check type other than
  // ctNone. CheckImages can be null, for custom images without a list.
  if (main && t.options_->MiscOptions().Contains(toCheckSupport) && node->CheckType != ctNone)
    if (TLTImageList* checks = t.CheckImages()) place(info.CheckImage, checks, t.CheckImageIndex(node));
  if (TLTImageList* states = t.StateImages()) {
    bool ghosted = false;
    const int index = t.DoGetImageIndex(node, ikState, column, ghosted);
    if (index >= 0) {
      place(info.StateImage, states, index);
      info.StateImage.Ghosted = ghosted;
    }
  }
  if (TLTImageList* images = t.Images()) {
    bool ghosted = false;
    // Selected nodes ask for their ikSelected image.
    const int index = t.DoGetImageIndex(node, info.Selected ? ikSelected : ikNormal, column, ghosted);
    if (index >= 0) {
      place(info.NormalImage, images, index);
      info.NormalImage.Ghosted = ghosted;
      bool unused = false;
      // The overlay is asked for only when there is a normal image; otherwise it stays -1.
      info.OverlayIndex = t.DoGetImageIndex(node, ikOverlay, column, unused);
    }
  }
  return content;
}

// The horizontal grid line at the bottom (with bands, not under the indent) and the
// vertical one at the right; the cell that remains inside them.
QRect TBaseLazyTree::TPaintSteps::PaintGridLines(TBaseLazyTree& t, QPainter& canvas, const QRect& cellRect, bool grid,
                                                 int bandIndent, bool rtl, bool verticalLine) {
  const TLTPaintOptions paint = t.options_->PaintOptions();
  QRect cell = cellRect;
  // The horizontal line takes the cell's bottom pixel row, and the cell then shrinks by one from
  // the bottom.
  if (paint.Contains(toShowHorzGridLines) && grid) {
    int left = cell.left(), right = cell.right();
    // The bands draw their own bottoms inside the indent.
    if (rtl)
      right -= bandIndent;
    else
      left += bandIndent;
    // Right is inclusive, hence +1. For example, with a cell from 100 to 199 and a bandIndent of
    // 36, left-to-right, the line runs from 136 to 199, 64 pixels.
    canvas.fillRect(QRect(left, cell.bottom(), right - left + 1, 1),
                    t.LineBrush(t.PaintColor(TLTColors::GridLineColor)));
    cell.setBottom(cell.bottom() - 1);
  }
  if (paint.Contains(toShowVertGridLines) && grid && verticalLine) {
    // The vertical line is drawn after the bottom has been trimmed, so it stops above the
    // horizontal line's pixel row.
    canvas.fillRect(QRect(cell.right(), cell.top(), 1, cell.height()),
                    t.LineBrush(t.PaintColor(TLTColors::GridLineColor)));
    cell.setRight(cell.right() - 1);
  }
  return cell;
}

// The tree lines (or bands) in the indent of the main column and the node's button.
void TBaseLazyTree::TPaintSteps::PaintLinesAndButton(TBaseLazyTree& t, QPainter& canvas, PLazyNode node,
                                                     const QRect& cellRect, int level, bool rtl, bool grid) {
  const TLTPaintOptions paint = t.options_->PaintOptions();
  const bool buttons = paint.Contains(toShowButtons);
  // lineY is the vertical centre for the lines and the button. It is computed with the collapsed
  // button's height when buttons are shown, and with 0 when they are not.
  const int lineY = cellRect.top() + NodeAlignmentCentre(t.appearance_.nodeAlignment, node->NodeHeight, node->Align,
                                                         buttons ? t.paint_.Button(false).height() : 0);
  // Level 0 gets no lines and no button.
  if (paint.Contains(toShowTreeLines) && level > 0) {
    const TLineImage lines = ComputeLineImage(node, t.RootNode(), paint.Contains(toShowRoot));
    if (t.appearance_.lineMode == lmNormal) {
      DrawLineImage(canvas, lines, cellRect, t.appearance_.indent, lineY, rtl,
                    t.LineBrush(t.PaintColor(TLTColors::TreeLineColor)));
    } else if (grid) {
      const QRect bandArea(cellRect.left(), cellRect.top(), cellRect.width(), cellRect.height() - 1);
      DrawLineImage(canvas, ComputeBandImage(lines, node->Has(nsExpanded)), bandArea, t.appearance_.indent, lineY, rtl,
                    t.LineBrush(t.PaintColor(TLTColors::GridLineColor)));
    }
  }
  // The button is hidden when auto-hide is on and every child of the node is hidden.
  const bool autoHidden = t.options_->AutoOptions().Contains(toAutoHideButtons) && node->Has(nsAllChildrenHidden);
  if (buttons && level > 0 && node->Has(nsHasChildren) && !autoHidden) {
    const QImage& button = t.ButtonImage(node->Has(nsExpanded));
    // step is the left edge of the node's own indent slot: the last slot left-to-right, mirrored
    // from the right for right-to-left. For example, left-to-right with a cell left of 0, level 3
    // and an indent of 18, step is 36 and the button is centred at 45. Right-to-left with a width
    // of 300, step is 246 and the centre is at 255.
    const int step = rtl ? cellRect.left() + cellRect.width() - level * t.appearance_.indent
                         : cellRect.left() + (level - 1) * t.appearance_.indent;
    canvas.drawImage(step + t.appearance_.indent / 2 - button.width() / 2, lineY - button.height() / 2, button);
  }
}

void TBaseLazyTree::TPaintSteps::PaintCellBackground(TBaseLazyTree& t, QPainter& canvas, TLTPaintInfo& info,
                                                     const QRect& cell) {
  PLazyNode node = info.Node;
  const TColumnIndex column = info.Column;
  // PaintCell decided poColumnColor. The cell inside the grid lines is filled with the column's
  // colour before the owner's before-cell paint.
  if (info.PaintOptions.Contains(poColumnColor)) canvas.fillRect(cell, t.Columns()[column]->Color());
  t.DoBeforeCellPaint(canvas, node, column, cell);
  const TLTSelectionOptions selection = t.options_->SelectionOptions();
  // The selection box and focus frame appear only on the focused column, or anywhere with full-row
  // select.
  if (column != t.view_.focusedColumn && !selection.Contains(toFullRowSelect)) return;
  const bool gridExtensions = t.options_->MiscOptions().Contains(toGridExtensions);
  // The box starts as the content's horizontal extent over the cell's height. Without grid
  // extensions it is trimmed to NodeWidth. For example, with content from 140 to 299 and a width
  // of 60: left gives 140 to 199, right gives 240 to 299, and centre gives (140+299+1-60)/2 = 190,
  // so 190 to 249. A NodeWidth of 0 leaves an empty box.
  QRect box(info.ContentRect.left(), cell.top(), info.ContentRect.width(), cell.height());
  if (!gridExtensions) {
    const int w = info.NodeWidth;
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
  const bool focused = t.hasFocus() || t.options_->PaintOptions().Contains(toPopupMode);
  if (info.PaintOptions.Contains(poDrawSelection)) {
    QColor fill, border;
    // On the drop target, the drop colours are used only when dropping onto the node or when the
    // node is selected. Otherwise fill stays invalid and no box is drawn.
    if (node == t.drag_.dropTarget) {
      if (t.drag_.dropMode == dmOnNode || info.Selected) {
        fill = t.PaintColor(TLTColors::DropTargetColor);
        border = t.PaintColor(TLTColors::DropTargetBorderColor);
      }
    } else if (info.Selected) {
      fill = t.PaintColor(focused ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor);
      border =
          t.PaintColor(focused ? TLTColors::FocusedSelectionBorderColor : TLTColors::UnfocusedSelectionBorderColor);
    }
    // An invalid fill, meaning neither case applied, draws nothing.
    if (fill.isValid()) {
      // Full-row select or grid extensions widen the box to the whole cell.
      if (gridExtensions || selection.Contains(toFullRowSelect)) box = cell;
      if (!box.isEmpty()) {
        if (t.options_->PaintOptions().Contains(toUseBlendedSelection)) {
          // The blend factor, clamped to 0 to 255, becomes the fill's alpha. A blended fill has no
          // border and no curve.
          fill.setAlpha(std::clamp(t.appearance_.selectionBlendFactor, 0, 255));
          canvas.fillRect(box, fill);
        } else {
          DrawBox(canvas, box, fill, border, t.appearance_.selectionCurveRadius);
        }
      }
    }
  }
  // The focus frame appears only on the focused node's focused column, with widget focus or popup
  // mode. It goes around the whole cell with grid extensions, and otherwise around the box as it
  // stands.
  if (info.PaintOptions.Contains(poDrawFocusRect) && column == t.view_.focusedColumn && focused && node == t.view_.focusedNode)
    DrawFocusFrame(canvas, gridExtensions ? cell : box);
}

int TBaseLazyTree::CheckImageIndex(PLazyNode node) {
  TCheckState state = TCheckState(node->CheckState);
  // A box held down by a key or the mouse shows its pressed partner.
  // (a mouse press keeps the pressed state in the node itself)
  if (view_.states.Contains(tsKeyCheckPending) && node == input_->KeyCheckNode()) state = PressedCheckState(state);
  const bool enabled = !node->Has(nsDisabled) && isEnabled();
  // The index depends on the type, the possibly pressed state, whether both the node and the
  // widget are enabled, and whether the node is hot.
  return CheckImageIndexFor(TCheckType(node->CheckType), state, enabled, node == view_.hotNode);
}

void TBaseLazyTree::PaintCheckImage(QPainter& canvas, const TLTPaintInfo& info, bool selected) {
  const TLTCellImage& image = info.CheckImage;
  if (!image.Images || image.Index < 0) return;
  // With themes and a non-custom kind, the style draws the check; the list only supplies the size.
  // ckSystemFlat and ckFlat draw flat.
  if (view_.states.Contains(tsUseThemes) && appearance_.checkImageKind != ckCustom) {
    DrawStyledCheckImage(canvas, QRect(image.Pos, QSize(image.Images->Width(), image.Images->Height())), image.Index,
                         appearance_.checkImageKind == ckSystemFlat || appearance_.checkImageKind == ckFlat, style(), this);
    return;
  }
  TLTImageDrawStyle look;
  // A selected check is blended with the selection colour. Only widget focus decides which colour;
  // popup mode does not.
  if (selected)
    look.Blend = PaintColor(hasFocus() ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor);
  image.Images->Draw(canvas, image.Pos, image.Index, look);
}

void TBaseLazyTree::PaintNodeImage(QPainter& canvas, const TLTPaintInfo& info, const TLTCellImage& image, bool selected,
                                   int overlayIndex) {
  if (!image.Images || image.Index < 0) return;
  TLTImageDrawStyle look;
  // A disabled node or widget draws the image as a silhouette in the palette's text colour, with
  // no ghosting or blend.
  if (info.Node->Has(nsDisabled) || !isEnabled()) {
    look.Silhouette = palette().color(QPalette::Text);
  } else {
    look.Ghosted = image.Ghosted;
    // Blending happens only for a selected node, with toUseBlendedImages set and widget focus.
    if (selected && options_->PaintOptions().Contains(toUseBlendedImages) && hasFocus())
      look.Blend = PaintColor(TLTColors::FocusedSelectionColor);
  }
  image.Images->Draw(canvas, image.Pos, image.Index, look, overlayIndex);
}

void TBaseLazyTree::PaintDropMark(QPainter& canvas, PLazyNode, const QRect& r) {
  // Only above and below get a mark; a drop onto the node is shown by the colours in
  // PaintCellBackground.
  if (drag_.dropMode != dmAbove && drag_.dropMode != dmBelow) return;
  // Right and bottom are exclusive here. The above-mark runs along the top edge, 2 pixels in from
  // each side, 6 deep at the ends and 2 in between. For a row 300 wide, its top edge spans 2 to
  // 298.
  const int left = r.left(), right = r.left() + r.width(), top = r.top(), bottom = r.top() + r.height();
  QPolygon mark;
  if (drag_.dropMode == dmAbove)
    mark << QPoint(left + 2, top) << QPoint(right - 2, top) << QPoint(right - 2, top + 6) << QPoint(right - 6, top + 2)
         << QPoint(left + 6, top + 2) << QPoint(left + 2, top + 6);
  else
    mark << QPoint(left + 2, bottom - 1) << QPoint(right - 2, bottom - 1) << QPoint(right - 2, bottom - 8)
         << QPoint(right - 7, bottom - 3) << QPoint(left + 7, bottom - 3) << QPoint(left + 2, bottom - 8);
  canvas.save();
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(PaintColor(TLTColors::DropMarkColor));
  canvas.drawPolygon(mark);
  canvas.restore();
}

void TBaseLazyTree::PaintSelectionRectangle(QPainter& canvas, const QRect&) {
  // Normalising gives a rectangle dragged up or left a positive size. An empty rectangle draws
  // nothing.
  const QRect r = selectRectangle_.normalized();
  if (r.isEmpty()) return;
  // Blended mode or themes draw a translucent fill, with alpha from the clamped blend factor, and
  // a border. Otherwise the dotted XOR frame is drawn.
  if (appearance_.drawSelectionMode == smBlendedRectangle || view_.states.Contains(tsUseThemes)) {
    QColor fill = PaintColor(TLTColors::SelectionRectangleBlendColor);
    fill.setAlpha(std::clamp(appearance_.selectionBlendFactor, 0, 255));
    canvas.fillRect(r, fill);
    canvas.save();
    canvas.setPen(PaintColor(TLTColors::SelectionRectangleBorderColor));
    canvas.setBrush(Qt::NoBrush);
    canvas.drawRect(r.adjusted(0, 0, -1, -1));
    canvas.restore();
  } else {
    DrawFocusFrame(canvas, r);
  }
}

void TBaseLazyTree::TPaintSteps::PaintBelowRows(TBaseLazyTree& t, QPainter& target, const QRect& window, int top,
                                                QPoint targetPos, TLTPaintSwitches switches) {
  // The area runs from top to the window's bottom inclusive: with a window bottom of 399 and a top
  // of 260, the height is 140.
  const QRect area(window.left(), top, window.width(), window.bottom() - top + 1);
  QPaintDevice* device = t.RowBuffer(area.size());
  {
    QPainter canvas(device);
    canvas.translate(-area.left(), -area.top());
    // When DoPaintBackground returns true the owner painted the area, and only the selection
    // rectangle follows.
    if (!t.DoPaintBackground(canvas, area)) {
      const TLTPaintOptions paint = t.options_->PaintOptions();
      if (paint.Contains(toShowBackground) && switches.Contains(poBackground) && !t.appearance_.background.isNull()) {
        TileBackground(t, canvas, area, targetPos - window.topLeft());
      } else {
        canvas.fillRect(area, t.Color());
        if (t.ColumnCount() > 0) {
          // Each column's strip keeps its colour down to the bottom of the window.
          TLazyTreeColumns& columns = t.Columns();
          const QVector<TColumnIndex> shown = columns.ShownColumnList();
          // Full-height lines need toFullVertGridLines, toShowVertGridLines and the grid switch.
          // As in PaintCell, the last column gets a line only when the columns end before the
          // client width.
          const bool lines = paint.Contains(toFullVertGridLines) && paint.Contains(toShowVertGridLines) &&
                             switches.Contains(poGridLines);
          for (int i = 0; i < shown.size(); ++i) {
            const TLazyTreeColumn& column = *columns[shown[i]];
            const QRect strip(column.Left(), area.top(), column.Width(), area.height());
            // Strips outside the area are skipped.
            if (!strip.intersects(area)) continue;
            canvas.fillRect(strip, column.Color());
            if (lines && (i + 1 < shown.size() || columns.AllColumnsWidth() < t.ClientWidth()))
              canvas.fillRect(QRect(strip.right(), strip.top(), 1, strip.height()),
                              t.LineBrush(t.PaintColor(TLTColors::GridLineColor)));
          }
        }
      }
    }
    // Here the selection rectangle is not clipped further; it covers what falls in the area.
    if (t.view_.states.Contains(tsDrawSelecting)) t.PaintSelectionRectangle(canvas, window);
  }
  // The offset matches the one the rows use, so the area lands right below the last row.
  t.FlushRowBuffer(target, targetPos + QPoint(0, top - window.top()));
}

// ---- Geometry and widths ------------------------------------------------------------------------

QRect TBaseLazyTree::CellDisplayRect(PLazyNode node, TColumnIndex column, bool textOnly, bool unclipped) {
  // A null node or the hidden root fails the check and yields an empty rectangle.
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil.") ||
      !LazyTreeCheck(node != RootNode(), "Node must not be the hidden root node."))
    return {};
  if (!node->Has(nsInitialized)) InitializeNode(node);
  const int top = NodeTop(node);
  // A negative top yields an empty rectangle.
  if (top < 0) return {};
  const bool useColumns = ColumnCount() > 0 && Columns().IsColumnIndex(column);
  QRect r;
  if (useColumns) {
    int left = 0, right = 0;
    Columns().ColumnSpan(column, left, right);
    // The span comes from ColumnSpan. offsetY moves the top from tree coordinates to client
    // coordinates.
    r = QRect(left, top + view_.offsetY, right - 1 - left, node->NodeHeight);
  } else {
    // Without columns the row starts at offsetX and is as wide as in PaintTree.
    r = QRect(view_.offsetX, top + view_.offsetY, std::max(ClientWidth(), view_.rangeX), node->NodeHeight);
  }
  // Without textOnly, the whole cell is returned.
  if (!textOnly) return r;
  const TLazyTreeColumn* col = useColumns ? Columns()[column] : nullptr;
  const bool rtl = (col ? col->BiDiMode() : BiDiMode()) != bdLeftToRight;
  const TLTAlignment alignment = col ? col->DisplayAlignment() : (rtl ? Mirrored(appearance_.alignment) : appearance_.alignment);
  // start adds up the margin, the indent in the main column, and the check, state and normal
  // images with their 2-pixel gaps, as PlaceCellImages does.
  int start = appearance_.margin;
  if (!useColumns || column == MainColumn()) {
    start += appearance_.indent * (static_cast<int>(LevelOfNode(node)) + (options_->PaintOptions().Contains(toShowRoot) ? 1 : 0));
    if (options_->MiscOptions().Contains(toCheckSupport) && node->CheckType != ctNone)
      if (TLTImageList* checks = CheckImages()) start += checks->Width() + 2;
  }
  bool ghosted = false;
  if (stateImages_ && DoGetImageIndex(node, ikState, column, ghosted) >= 0) start += stateImages_->Width() + 2;
  if (images_ && DoGetImageIndex(node, node->Has(nsSelected) ? ikSelected : ikNormal, column, ghosted) >= 0)
    start += images_->Width() + 2;
  // The space excludes start on the reading side. For example, left-to-right with a left of 0, a
  // width of 300 and a start of 58, the space runs from 58 to 300, 242 pixels.
  const int spaceLeft = rtl ? r.left() : r.left() + start;
  const int spaceRight = rtl ? r.left() + r.width() - start : r.left() + r.width();  // exclusive
  const int space = spaceRight - spaceLeft;
  const int width = DoGetNodeWidth(node, column);
  int left = spaceLeft, right = spaceRight;
  // Content at least as wide as the space stays clipped to it, unless unclipped is set.
  if (width >= space) {
    if (unclipped) {
      // Wider than the cell: from the reading edge on.
      if (rtl)
        left = spaceRight - width;
      else
        right = spaceLeft + width;
    }
  } else {
    // Narrower content follows the alignment. For example, a width of 100 centred in that space
    // gives left 58+71=129 and right 229.
    switch (alignment) {
      case taLeftJustify: right = spaceLeft + width; break;
      case taRightJustify: left = spaceRight - width; break;
      case taCenter:
        left = spaceLeft + (space - width) / 2;
        right = left + width;
        break;
    }
  }
  return QRect(left, r.top(), right - left, r.height());
}

int TBaseLazyTree::GetColumnContentWidth(TColumnIndex column) {
  const bool useColumns = ColumnCount() > 0;
  // An invalid column gives 0 when the tree has columns.
  if (useColumns && !Columns().IsColumnIndex(column)) return 0;
  const bool main = !useColumns || column == MainColumn();
  const bool showRoot = options_->PaintOptions().Contains(toShowRoot);
  const bool checks = options_->MiscOptions().Contains(toCheckSupport) && CheckImages();
  int widest = 0;
  // Each visible node counts the margin twice, the indent and check in the main column, the images
  // and the text. The widest total wins. For example, with a margin of 4, level 3 at an indent of
  // 18, a 16-pixel check, a 16-pixel image and text of 80, the total is 8+54+18+18+80 = 178.
  for (PLazyNode node = GetFirstVisible(); node; node = GetNextVisible(node)) {
    int width = 2 * appearance_.margin;
    if (main) {
      width += appearance_.indent * (static_cast<int>(LevelOfNode(node)) + (showRoot ? 1 : 0));
      if (checks && node->CheckType != ctNone) width += CheckImages()->Width() + 2;
    }
    bool ghosted = false;
    if (stateImages_ && DoGetImageIndex(node, ikState, column, ghosted) >= 0) width += stateImages_->Width() + 2;
    // The normal image is measured even for selected nodes.
    if (images_ && DoGetImageIndex(node, ikNormal, column, ghosted) >= 0) width += images_->Width() + 2;
    width += DoGetNodeWidth(node, column);
    widest = std::max(widest, width);
  }
  // One pixel more leaves room for the vertical grid line.
  if (options_->PaintOptions().Contains(toShowVertGridLines)) ++widest;
  return widest;
}

int TBaseLazyTree::HorizontalRangeWithoutColumns() {
  const bool showRoot = options_->PaintOptions().Contains(toShowRoot);
  const bool checks = options_->MiscOptions().Contains(toCheckSupport) && CheckImages();
  int widest = 0, top = 0;
  // Walks rows from the tree's top until a row's top, shifted by offsetY, reaches the widget's
  // height.
  for (PLazyNode node = NodeAtPosition(0, true, &top); node && top + view_.offsetY < height(); node = GetNextVisibleRaw(node)) {
    int width = appearance_.indent * (static_cast<int>(LevelOfNode(node)) + (showRoot ? 1 : 0));
    // Image widths are added whenever a list exists, whether or not the node has an image.
    if (stateImages_) width += stateImages_->Width() + 2;
    if (images_) width += images_->Width() + 2;
    if (checks && node->CheckType != ctNone) width += CheckImages()->Width() + 2;
    width += DoGetNodeWidth(node, NoColumn);
    widest = std::max(widest, width);
    top += node->NodeHeight;
  }
  // The margin is added once per side, after the widest row is found.
  return widest + 2 * appearance_.margin;
}
