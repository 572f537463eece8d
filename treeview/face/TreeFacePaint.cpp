// Painting of the client area: the rows in view, each through an off-screen row image and
// painted by the row painter (LazyTreeRowPainter), then the area below the last row; the
// control as the painter sees it (TreeFaceRowPainterHost.h); the steps the control paints
// itself (check and node images, drop mark, selection rectangle); the cell rectangles,
// content widths and the rows' width without columns.
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeColumns.h"
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeImageList.h"
#include "treeview/LazyTreeLines.h"
#include "treeview/LazyTreeResources.h"
#include "treeview/LazyTreeRowPainter.h"
#include "treeview/face/TreeFaceRowPainterHost.h"

#include <QPainter>
#include <QStyle>

namespace {

// Swaps left and right justification and returns any other alignment, such as centred, unchanged.
// CellDisplayRect uses it only when no column supplies the alignment and the control reads right
// to left.
TLTAlignment Mirrored(TLTAlignment a) {
  return a == taLeftJustify ? taRightJustify : a == taRightJustify ? taLeftJustify : a;
}

}  // namespace

// ---- Colours, images, brushes -------------------------------------------------------------------

QColor TBaseLazyTree::PaintColor(int index) const {
  // A valid colour set in the appearance wins. An unset, invalid QColor falls through to a default
  // taken from the widget palette.
  const QColor c = appearance_.colors->Color(TLTColors::Index(index));
  if (c.isValid()) return c;
  // A default colour: the palette's colour for that index.
  const QPalette& p = palette();
  // Listed indices map in groups to palette roles. Any index not listed, such as
  // FocusedSelectionColor or DropMarkColor, gets the Highlight colour.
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

// Falls back to 16 when CheckImages returns null, which can only happen for ckCustom with no
// custom list.
int TBaseLazyTree::CheckImageWidth() const {
  const TLTImageList* checks = CheckImages();
  return checks ? checks->Width() : 16;
}

// State images are measured on the state list and every other kind on the normal list. The width
// counts only when the node reports an image index of 0 or more for that column. The ghosted flag
// is read and discarded.
int TBaseLazyTree::ImageWidth(PLazyNode node, int column, TLTImageKind kind) {
  TLTImageList* list = kind == ikState ? StateImages() : Images();
  if (!list) return 0;
  bool ghosted = false;
  return DoGetImageIndex(node, kind, column, ghosted) >= 0 ? list->Width() : 0;
}

// For ckCustom the result is customCheckImages_, which may be null. Every other kind returns the
// address of a list from CheckImageList, so it is never null.
TLTImageList* TBaseLazyTree::CheckImages() const {
  if (appearance_.checkImageKind == ckCustom) return customCheckImages_;
  return &CheckImageList(appearance_.checkImageKind);
}

// Returns early when neither node nor mode changes. A node that IsRealNode rejects is stored as
// nullptr with dmNowhere, so a mode never survives without a target. Both the old row and the new
// row are invalidated so the mark moves. InvalidateNodeRow ignores a nullptr.
void TBaseLazyTree::SetDropTarget(PLazyNode node, TDropMode mode) {
  if (node == drag_.dropTarget && mode == drag_.dropMode) return;
  PLazyNode old = drag_.dropTarget;
  drag_.dropTarget = IsRealNode(node) ? node : nullptr;
  drag_.dropMode = drag_.dropTarget ? mode : dmNowhere;
  InvalidateNodeRow(old);
  InvalidateNodeRow(drag_.dropTarget);
}

// ---- The control as the row painter sees it ------------------------------------------------------

TLazyTreeRowPaintContext TBaseLazyTree::TRowPainterHost::Context() const {
  // Builds a snapshot of everything that stays fixed for one paint. PaintTree takes it once per
  // paint, after laying out rows and before the first row.
  const TBaseLazyTree& t = tree_;
  TLazyTreeRowPaintContext c;
  c.paint = t.options_->PaintOptions();
  c.selection = t.options_->SelectionOptions();
  c.misc = t.options_->MiscOptions();
  c.autoOptions = t.options_->AutoOptions();
  c.hasFocus = t.hasFocus();
  c.treeColor = t.Color();
  // Each colour index is resolved through PaintColor, so the painter receives palette defaults for
  // colours left unset.
  for (int i = 0; i < TLTColors::Count; ++i) c.colors[i] = t.PaintColor(i);
  c.biDiMode = t.BiDiMode();
  c.images = t.Images();
  c.stateImages = t.StateImages();
  c.checkImages = t.CheckImages();
  c.hasColumns = t.ColumnCount() > 0;
  c.mainColumn = t.MainColumn();
  // Without columns the column width is 0 rather than asking an empty column set.
  c.allColumnsWidth = c.hasColumns ? t.Columns().AllColumnsWidth() : 0;
  c.clientWidth = t.ClientWidth();
  return c;
}

void TBaseLazyTree::TRowPainterHost::EnsureButtons() {
  TBaseLazyTree& t = tree_;
  // The key hashes every input the buttons and line pattern are drawn from: button style and fill,
  // line style, the theme state, line and background colours, the palette's cache key and the
  // style object's address. A change to any of them forces a rebuild.
  const std::size_t key =
      qHashMulti(0, int(t.appearance_.buttonStyle), int(t.appearance_.buttonFillMode), int(t.appearance_.lineStyle),
                 t.view_.states.Contains(tsUseThemes), t.PaintColor(TLTColors::TreeLineColor).rgba(), t.Color().rgba(),
                 t.palette().cacheKey(), quintptr(t.style()));
  // The key is stored before RebuildButtons runs. Later paints with the same inputs therefore
  // return here without redrawing.
  if (t.paint_.ButtonsDrawnFor(key)) return;
  t.paint_.SetButtonsKey(key);
  t.RebuildButtons();
}

// Each of these host methods forwards to the control's operation of the same purpose. Overrides in
// the control therefore decide what the row painter draws.
bool TBaseLazyTree::TRowPainterHost::DoBeforeItemPaint(QPainter& canvas, PLazyNode node, QRect itemRect) {
  return tree_.DoBeforeItemPaint(canvas, node, itemRect);
}
void TBaseLazyTree::TRowPainterHost::DoBeforeItemErase(QPainter& canvas, PLazyNode node, QRect itemRect,
                                                       QColor& color, TItemEraseAction& eraseAction) {
  tree_.DoBeforeItemErase(canvas, node, itemRect, color, eraseAction);
}
void TBaseLazyTree::TRowPainterHost::DoAfterItemErase(QPainter& canvas, PLazyNode node, QRect itemRect) {
  tree_.DoAfterItemErase(canvas, node, itemRect);
}
void TBaseLazyTree::TRowPainterHost::DoBeforeCellPaint(QPainter& canvas, PLazyNode node, int column, QRect cellRect) {
  tree_.DoBeforeCellPaint(canvas, node, column, cellRect);
}
void TBaseLazyTree::TRowPainterHost::DoPaintNode(const TLTPaintInfo& info) { tree_.DoPaintNode(info); }
void TBaseLazyTree::TRowPainterHost::DoAfterCellPaint(QPainter& canvas, PLazyNode node, int column, QRect cellRect) {
  tree_.DoAfterCellPaint(canvas, node, column, cellRect);
}
void TBaseLazyTree::TRowPainterHost::DoAfterItemPaint(QPainter& canvas, PLazyNode node, QRect itemRect) {
  tree_.DoAfterItemPaint(canvas, node, itemRect);
}
bool TBaseLazyTree::TRowPainterHost::DoPaintBackground(QPainter& canvas, QRect r) {
  return tree_.DoPaintBackground(canvas, r);
}
int TBaseLazyTree::TRowPainterHost::DoGetImageIndex(PLazyNode node, TLTImageKind kind, int column, bool& ghosted) {
  return tree_.DoGetImageIndex(node, kind, column, ghosted);
}
int TBaseLazyTree::TRowPainterHost::CheckImageIndex(PLazyNode node) { return tree_.CheckImageIndex(node); }
int TBaseLazyTree::TRowPainterHost::DoGetNodeWidth(PLazyNode node, int column) {
  return tree_.DoGetNodeWidth(node, column);
}
bool TBaseLazyTree::TRowPainterHost::PaintInfoCarriesNodeWidth() const { return tree_.PaintInfoCarriesNodeWidth(); }
void TBaseLazyTree::TRowPainterHost::PaintCheckImage(QPainter& canvas, const TLTPaintInfo& info, bool selected) {
  tree_.PaintCheckImage(canvas, info, selected);
}
void TBaseLazyTree::TRowPainterHost::PaintNodeImage(QPainter& canvas, const TLTPaintInfo& info,
                                                    const TLTCellImage& image, bool selected, int overlayIndex) {
  tree_.PaintNodeImage(canvas, info, image, selected, overlayIndex);
}
void TBaseLazyTree::TRowPainterHost::PaintDropMark(QPainter& canvas, PLazyNode node, const QRect& r) {
  tree_.PaintDropMark(canvas, node, r);
}
void TBaseLazyTree::TRowPainterHost::PaintSelectionRectangle(QPainter& canvas, const QRect& window) {
  tree_.PaintSelectionRectangle(canvas, window);
}
PLazyNode TBaseLazyTree::TRowPainterHost::RootNode() const { return tree_.RootNode(); }
unsigned TBaseLazyTree::TRowPainterHost::LevelOfNode(PLazyNode node) const { return tree_.LevelOfNode(node); }
bool TBaseLazyTree::TRowPainterHost::IsEditing() const { return tree_.IsEditing(); }
PLazyNode TBaseLazyTree::TRowPainterHost::DropTarget() const { return tree_.DropTargetNode(); }
TDropMode TBaseLazyTree::TRowPainterHost::DropMode() const { return tree_.LastDropMode(); }
TColumnIndex TBaseLazyTree::TRowPainterHost::FirstShownColumn() const { return tree_.Columns().FirstShownColumn(); }
TColumnIndex TBaseLazyTree::TRowPainterHost::NextCellColumn(PLazyNode node, TColumnIndex column) {
  return tree_.NextCellColumn(node, column);
}
QVector<TColumnIndex> TBaseLazyTree::TRowPainterHost::ShownColumns() const {
  return tree_.Columns().ShownColumnList();
}
TLTPaintedColumn TBaseLazyTree::TRowPainterHost::PaintedColumn(TColumnIndex column) const {
  // The column index must be valid, because it is dereferenced without a check. The result packs
  // left, width, position, reading direction, display alignment, the parent-colour option and the
  // column colour.
  const TLazyTreeColumn& c = *tree_.Columns()[column];
  return {c.Left(), c.Width(), unsigned(c.Position()), c.BiDiMode(), c.DisplayAlignment(),
          c.Options().Contains(coParentColor), c.Color()};
}

// ---- The row image ------------------------------------------------------------------------------

QPaintDevice* TBaseLazyTree::RowBuffer(QSize size) {
  // The buffer is sized in device pixels so rows stay sharp on high-density screens. For example,
  // a 300×20 row at ratio 1.5 asks for a 450×30 image.
  const qreal ratio = viewport()->devicePixelRatioF();
  const QSize pixels = size * ratio;
  // Every call returns the same paint_ row image. A row must be flushed before the next row asks
  // for the buffer again.
  return &paint_.RowImage(pixels, ratio);
}

// Copies that single row image onto the target. Any QPainter drawing on the buffer must have ended
// first, which PaintTree ensures by closing the canvas scope.
void TBaseLazyTree::FlushRowBuffer(QPainter& target, QPoint at) { target.drawImage(at, paint_.RowImage()); }

// ---- The paint handler and the general entry ----------------------------------------------------

void TBaseLazyTree::PaintTree(QPainter& target, const QRect& window, QPoint targetPos, TLTPaintSwitches switches) {
  // An empty window returns before tsPainting is set, so no before- or after-paint event fires.
  if (window.isEmpty()) return;
  // tsPainting stays set for the whole paint and is cleared in the last step. DoBeforePaint and
  // DoAfterPaint bracket all row drawing.
  DoStateChange({tsPainting});
  DoBeforePaint(target);
  // Buttons are brought up to date before any row uses them.
  rowPainterHost_->EnsureButtons();
  const TLTPaintOptions paint = options_->PaintOptions();
  // Selection is hidden always with toAlwaysHideSelection, or only while unfocused with
  // toHideSelection.
  if (paint.Contains(toAlwaysHideSelection) || (!hasFocus() && paint.Contains(toHideSelection)))
    switches.Exclude(poDrawSelection);
  if (paint.Contains(toHideFocusRect)) switches.Exclude(poDrawFocusRect);
  // A row spans at least the client width, or the horizontal range if that is wider. With client
  // 400 and range 650, rows are 650 wide.
  const int rowWidth = std::max(ClientWidth(), view_.rangeX);
  // coversRow is false when the window reaches outside [0, rowWidth). In that case each row's
  // buffer is first filled with the tree colour, so parts the painter leaves untouched do not show
  // stale pixels.
  const bool coversRow = window.left() >= 0 && window.right() < rowWidth;
  // Rows are initialised and measured before any is painted, so painting reads them as they are.
  layouter_.LayOutRows(window.top(), window.bottom());
  // Read after layout so the context matches the measured rows.
  const TLazyTreeRowPaintContext context = rowPainterHost_->Context();
  int top = 0;
  // A negative window top is clamped to 0. top receives the found row's own top, which lies above
  // window.top() when the window starts mid-row.
  PLazyNode node = NodeAtPosition(std::max(window.top(), 0), false, &top);
  while (node && top <= window.bottom()) {
    if (!node->Has(nsInitialized)) InitializeNode(node);
    const int height = node->NodeHeight;
    // Zero-height rows are skipped. top still advances by their height, which is 0.
    bool wanted = height > 0;
    if (wanted && switches.Contains(poSelectedOnly)) {
      // Drag images show selected nodes and what lies below them only.
      wanted = false;
      // Walks from the row up through its parents until the root. The row is kept if it or any
      // ancestor is selected, so a child of a selected node is drawn.
      for (PLazyNode run = node; run != RootNode() && !wanted; run = run->Parent) wanted = run->Has(nsSelected);
    }
    if (wanted) {
      // The buffer is only window-wide and row-high, so only the part of the row inside the window
      // is drawn.
      QPaintDevice* device = RowBuffer(QSize(window.width(), height));
      {
        QPainter canvas(device);
        // Maps tree coordinates onto the buffer. With a window left of 100 and a row top of 40,
        // tree point (100, 40) lands at buffer (0, 0).
        canvas.translate(-window.left(), -top);
        if (!coversRow) canvas.fillRect(window.left(), top, window.width(), height, Color());
        // The painter gets the full row rectangle from x 0 across rowWidth, and the window to clip
        // against.
        rowPainter_->PaintRow(context, canvas, node, QRect(0, top, rowWidth, height), window, targetPos, switches);
      }
      // The scope above ends the QPainter before flushing. The row lands at targetPos.y + top −
      // window.top(). With a window top of 35, a row top of 40 and a target y of 10, it lands at y
      // 15. A row starting above the window gets a smaller offset and is cut off at the top.
      FlushRowBuffer(target, targetPos + QPoint(0, top - window.top()));
    }
    top += height;
    node = GetNextVisible(node);
  }
  // Space left below the last row is painted as one block. top is clamped to window.top() for when
  // the rows ended above the window. With a window of 0..299 and rows ending at 180, the area is
  // 180..299 and 120 high, since bottom is inclusive.
  if (top <= window.bottom()) {
    top = std::max(top, window.top());
    const QRect area(window.left(), top, window.width(), window.bottom() - top + 1);
    QPaintDevice* device = RowBuffer(area.size());
    {
      QPainter canvas(device);
      canvas.translate(-area.left(), -area.top());
      rowPainter_->PaintBelowRows(context, canvas, area, window, targetPos, switches);
    }
    FlushRowBuffer(target, targetPos + QPoint(0, top - window.top()));
  }
  // Ends the bracket opened by DoBeforePaint and clears tsPainting.
  DoAfterPaint(target);
  DoStateChange({}, {tsPainting});
}

TColumnIndex TBaseLazyTree::NextCellColumn(PLazyNode node, TColumnIndex column) {
  TLazyTreeColumns& columns = Columns();
  // Without auto-span, for an invalid column, or for a right-to-left column, this returns the next
  // shown column. With auto-span, and shown columns 0, 1 and 2 where cell 1 is empty and cell 2 is
  // not, column 0 returns 2. Spanning stops at a right-to-left column or at the end (−1).
  TColumnIndex next = columns.ShownColumnAfter(column);
  if (!options_->AutoOptions().Contains(toAutoSpanColumns) || !columns.IsColumnIndex(column) ||
      columns[column]->RightToLeft())
    return next;
  // Text runs on over the empty cells of following left-to-right columns.
  while (next >= 0 && !columns[next]->RightToLeft() && DoGetCellIsEmpty(node, next)) next = columns.ShownColumnAfter(next);
  return next;
}

int TBaseLazyTree::CheckImageIndex(PLazyNode node) {
  // The node's stored check state, which a pending key check may swap for its pressed form.
  TCheckState state = TCheckState(node->CheckState);
  // A box held down by a key or the mouse shows its pressed partner.
  // (a mouse press keeps the pressed state in the node itself)
  if (view_.states.Contains(tsKeyCheckPending) && node == input_->KeyCheckNode()) state = PressedCheckState(state);
  // The box is drawn enabled only when neither the node nor the control is disabled. The hot flag
  // is set only for the current hot node.
  const bool enabled = !node->Has(nsDisabled) && isEnabled();
  return CheckImageIndexFor(TCheckType(node->CheckType), state, enabled, node == view_.hotNode);
}

void TBaseLazyTree::PaintCheckImage(QPainter& canvas, const TLTPaintInfo& info, bool selected) {
  const TLTCellImage& image = info.CheckImage;
  // Nothing is drawn without a list or with a negative index.
  if (!image.Images || image.Index < 0) return;
  // With themes on and a built-in kind, the style draws the box. ckSystemFlat and ckFlat ask it
  // for a flat look.
  if (view_.states.Contains(tsUseThemes) && appearance_.checkImageKind != ckCustom) {
    DrawStyledCheckImage(canvas, QRect(image.Pos, QSize(image.Images->Width(), image.Images->Height())), image.Index,
                         appearance_.checkImageKind == ckSystemFlat || appearance_.checkImageKind == ckFlat, style(), this);
    return;
  }
  // Otherwise the list draws the box. A selected row blends in the focused or the unfocused
  // selection colour, depending on focus.
  TLTImageDrawStyle look;
  if (selected)
    look.Blend = PaintColor(hasFocus() ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor);
  image.Images->Draw(canvas, image.Pos, image.Index, look);
}

void TBaseLazyTree::PaintNodeImage(QPainter& canvas, const TLTPaintInfo& info, const TLTCellImage& image, bool selected,
                                   int overlayIndex) {
  if (!image.Images || image.Index < 0) return;
  TLTImageDrawStyle look;
  // A disabled node or control draws the image as a silhouette in the palette's text colour.
  // Ghosting and blending are then ignored.
  if (info.Node->Has(nsDisabled) || !isEnabled()) {
    look.Silhouette = palette().color(QPalette::Text);
  } else {
    look.Ghosted = image.Ghosted;
    // Blending needs all three: the row selected, toUseBlendedImages set, and focus.
    if (selected && options_->PaintOptions().Contains(toUseBlendedImages) && hasFocus())
      look.Blend = PaintColor(TLTColors::FocusedSelectionColor);
  }
  image.Images->Draw(canvas, image.Pos, image.Index, look, overlayIndex);
}

void TBaseLazyTree::PaintDropMark(QPainter& canvas, PLazyNode, const QRect& r) {
  // Only above and below draw a mark. Every other drop mode draws nothing.
  if (drag_.dropMode != dmAbove && drag_.dropMode != dmBelow) return;
  // right and bottom are exclusive edges (left + width). For a row at x 10 with width 200, the
  // above-mark runs from x 12 to 208.
  const int left = r.left(), right = r.left() + r.width(), top = r.top(), bottom = r.top() + r.height();
  QPolygon mark;
  // Each polygon is a 2-pixel band along the row edge with hooked ends at both sides. The hooks
  // are 6 pixels deep above the row, and 8 pixels deep with a 3-pixel band below it.
  if (drag_.dropMode == dmAbove)
    mark << QPoint(left + 2, top) << QPoint(right - 2, top) << QPoint(right - 2, top + 6) << QPoint(right - 6, top + 2)
         << QPoint(left + 6, top + 2) << QPoint(left + 2, top + 6);
  else
    mark << QPoint(left + 2, bottom - 1) << QPoint(right - 2, bottom - 1) << QPoint(right - 2, bottom - 8)
         << QPoint(right - 7, bottom - 3) << QPoint(left + 7, bottom - 3) << QPoint(left + 2, bottom - 8);
  // Pen and brush are saved and restored so they do not leak into the rest of the row painting.
  canvas.save();
  canvas.setPen(Qt::NoPen);
  canvas.setBrush(PaintColor(TLTColors::DropMarkColor));
  canvas.drawPolygon(mark);
  canvas.restore();
}

void TBaseLazyTree::PaintSelectionRectangle(QPainter& canvas, const QRect&) {
  // Normalised so a rectangle dragged up or to the left still has positive size. An empty one
  // draws nothing.
  const QRect r = selectRectangle_.normalized();
  if (r.isEmpty()) return;
  // A blended fill with an outline is used when the mode asks for it or themes are on. Otherwise a
  // focus frame is drawn.
  if (appearance_.drawSelectionMode == smBlendedRectangle || view_.states.Contains(tsUseThemes)) {
    QColor fill = PaintColor(TLTColors::SelectionRectangleBlendColor);
    // The blend factor becomes the fill's alpha, clamped to 0..255.
    fill.setAlpha(std::clamp(appearance_.selectionBlendFactor, 0, 255));
    canvas.fillRect(r, fill);
    canvas.save();
    canvas.setPen(PaintColor(TLTColors::SelectionRectangleBorderColor));
    canvas.setBrush(Qt::NoBrush);
    // Shrunk by one pixel on the right and bottom because a one-pixel pen draws the outline one
    // pixel beyond the rectangle's width.
    canvas.drawRect(r.adjusted(0, 0, -1, -1));
    canvas.restore();
  } else {
    TLazyTreeRowPainter::DrawFocusFrame(canvas, r);
  }
}

// ---- Geometry and widths ------------------------------------------------------------------------

QRect TBaseLazyTree::CellDisplayRect(PLazyNode node, TColumnIndex column, bool textOnly, bool unclipped) {
  // A null node or the hidden root gives an empty rectangle.
  if (!LazyTreeCheck(node != nullptr, "Node must not be nil.") ||
      !LazyTreeCheck(node != RootNode(), "Node must not be the hidden root node."))
    return {};
  if (!node->Has(nsInitialized)) InitializeNode(node);
  const int top = NodeTop(node);
  // A negative node top gives an empty rectangle.
  if (top < 0) return {};
  // The column span is used only when columns exist and the index is valid. Otherwise the whole
  // row is used.
  const bool useColumns = ColumnCount() > 0 && Columns().IsColumnIndex(column);
  QRect r;
  if (useColumns) {
    int left = 0, right = 0;
    Columns().ColumnSpan(column, left, right);
    // top + offsetY gives viewport coordinates. With a top of 120 and offsetY of −100, y is 20.
    r = QRect(left, top + view_.offsetY, right - 1 - left, node->NodeHeight);
  } else {
    // Without columns the row starts at offsetX and spans the wider of the client width and the
    // horizontal range.
    r = QRect(view_.offsetX, top + view_.offsetY, std::max(ClientWidth(), view_.rangeX), node->NodeHeight);
  }
  // When textOnly is false, the whole cell is the result.
  if (!textOnly) return r;
  const TLazyTreeColumn* col = useColumns ? Columns()[column] : nullptr;
  // Reading direction comes from the column, or from the control when there is no column. The same
  // source supplies the alignment, mirrored for the control in right to left.
  const bool rtl = (col ? col->BiDiMode() : BiDiMode()) != bdLeftToRight;
  const TLTAlignment alignment = col ? col->DisplayAlignment() : (rtl ? Mirrored(appearance_.alignment) : appearance_.alignment);
  // start is the space before the text. It holds the margin, then in the main column the indent
  // per level (one extra level with toShowRoot) and a check image, then state and node images,
  // each image adding 2. Margin 4, indent 18, level 2 with toShowRoot, 16-wide check and node
  // images give 4 + 54 + 18 + 18 = 94.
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
  // In right to left, start is taken off the right edge instead of the left.
  const int spaceLeft = rtl ? r.left() : r.left() + start;
  const int spaceRight = rtl ? r.left() + r.width() - start : r.left() + r.width();  // exclusive
  const int space = spaceRight - spaceLeft;
  const int width = DoGetNodeWidth(node, column);
  int left = spaceLeft, right = spaceRight;
  // When the text is as wide as the space or wider, the clipped result keeps the whole space. The
  // unclipped result runs from the reading edge for the full text width. Alignment applies only to
  // narrower text.
  if (width >= space) {
    if (unclipped) {
      // Wider than the cell: from the reading edge on.
      if (rtl)
        left = spaceRight - width;
      else
        right = spaceLeft + width;
    }
  } else {
    switch (alignment) {
      case taLeftJustify: right = spaceLeft + width; break;
      case taRightJustify: left = spaceRight - width; break;
      case taCenter:
        // Centred example: with space 100 and width 40, the text spans from spaceLeft + 30 to
        // spaceLeft + 70.
        left = spaceLeft + (space - width) / 2;
        right = left + width;
        break;
    }
  }
  return QRect(left, r.top(), right - left, r.height());
}

int TBaseLazyTree::GetColumnContentWidth(TColumnIndex column) {
  const bool useColumns = ColumnCount() > 0;
  // With columns, an invalid index gives 0. Without columns, every index measures the plain row.
  if (useColumns && !Columns().IsColumnIndex(column)) return 0;
  const bool main = !useColumns || column == MainColumn();
  const bool showRoot = options_->PaintOptions().Contains(toShowRoot);
  const bool checks = options_->MiscOptions().Contains(toCheckSupport) && CheckImages();
  int widest = 0;
  // Every visible node is measured, so the cost grows with the visible count. Margins count on
  // both sides of each row.
  for (PLazyNode node = GetFirstVisible(); node; node = GetNextVisible(node)) {
    int width = 2 * appearance_.margin;
    if (main) {
      width += appearance_.indent * (static_cast<int>(LevelOfNode(node)) + (showRoot ? 1 : 0));
      if (checks && node->CheckType != ctNone) width += CheckImages()->Width() + 2;
    }
    bool ghosted = false;
    if (stateImages_ && DoGetImageIndex(node, ikState, column, ghosted) >= 0) width += stateImages_->Width() + 2;
    // Only the normal image is counted here, for every node.
    if (images_ && DoGetImageIndex(node, ikNormal, column, ghosted) >= 0) width += images_->Width() + 2;
    width += DoGetNodeWidth(node, column);
    widest = std::max(widest, width);
  }
  // One extra pixel for the vertical grid line. Margin 4, level 0, a 16-wide image and 50 of text
  // give 8 + 18 + 50 = 76, or 77 with grid lines.
  if (options_->PaintOptions().Contains(toShowVertGridLines)) ++widest;
  return widest;
}

int TBaseLazyTree::HorizontalRangeWithoutColumns() {
  const bool showRoot = options_->PaintOptions().Contains(toShowRoot);
  const bool checks = options_->MiscOptions().Contains(toCheckSupport) && CheckImages();
  int widest = 0, top = 0;
  // Measures rows from tree position 0 onward, stopping once a row's top, shifted by offsetY,
  // reaches the control's height.
  for (PLazyNode node = NodeAtPosition(0, true, &top); node && top + view_.offsetY < height(); node = GetNextVisibleRaw(node)) {
    int width = appearance_.indent * (static_cast<int>(LevelOfNode(node)) + (showRoot ? 1 : 0));
    // Here image widths count whenever a list exists, whatever the node's image index. The margin
    // is added once for both sides at the end.
    if (stateImages_) width += stateImages_->Width() + 2;
    if (images_) width += images_->Width() + 2;
    if (checks && node->CheckType != ctNone) width += CheckImages()->Width() + 2;
    width += DoGetNodeWidth(node, NoColumn);
    widest = std::max(widest, width);
    top += node->NodeHeight;
  }
  return widest + 2 * appearance_.margin;
}
