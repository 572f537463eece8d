// The header's properties and their reactions, its operations, and the tree's header
// accessors that the rest of the control calls (the header's events are owner events:
// TreeFaceEvents.cpp).
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTreeDragImage.h"
#include "treeview/LazyTreeHeader.h"
#include "treeview/LazyTreeHeaderArea.h"
#include "treeview/LazyTreeImageList.h"

#include <QGuiApplication>
#include <QPalette>

// ---- Construction -------------------------------------------------------------------------------

TLTHeader::TLTHeader(TBaseLazyTree& tree) : tree_(&tree), columns_(std::make_unique<TLazyTreeColumns>(*this)) {
  // Background and text take the tree's button colours, and the font starts as the tree's font.
  const QPalette p = tree.palette();
  background_ = p.color(QPalette::Button);
  fontColor_ = p.color(QPalette::ButtonText);
  font_ = tree.font();
  area_ = new TLTHeaderArea(*this, &tree);  // a child of the tree; deleted with the header
  // The area stays hidden until UpdateGeometry shows it.
  area_->hide();
  // A dragged column shows darkened and half transparent, without fading.
  dragImage_ = std::make_unique<TLTDragImage>();
  dragImage_->SetFade(false);
  dragImage_->SetPostBlendBias(0);
  dragImage_->SetPreBlendBias(206);
  dragImage_->SetTransparency(140);
}

TLTHeader::~TLTHeader() {
  dragImage_.reset();
  delete area_.data();
}

// Applies what setters only stored during loading: column positions are rebuilt if marked, a
// change notice goes out for all columns, then the auto-size fit and the frame.
void TLTHeader::TreeLoaded() {
  if (columns_->needsPositionFix_) columns_->RebuildPositionsFromColumns();
  columns_->ItemChanged(nullptr);
  if (options_.Contains(hoAutoResize)) columns_->FitAutoSizeColumn(NoColumn, false);
  ApplyFrame();
}

QWidget* TLTHeader::Area() const { return area_; }

// Setters store values without their side effects while either the header reads or the tree loads.
bool TLTHeader::Loading() const { return states_.Contains(hstReading) || tree_->IsLoading(); }

// Unlike the tree's DoStateChange, this notifies no one.
void TLTHeader::DoStateChange(TLTHeaderStates enter, TLTHeaderStates leave) {
  states_ += enter;
  states_ -= leave;
}

// ---- Properties ---------------------------------------------------------------------------------

void TLTHeader::SetAutoSizeIndex(TColumnIndex value) {
  if (value == autoSizeIndex_) return;
  autoSizeIndex_ = value;
  if (options_.Contains(hoAutoResize) && !Loading()) columns_->FitAutoSizeColumn(NoColumn, true);
}

void TLTHeader::SetBackground(const QColor& value) {
  if (value == background_) return;
  background_ = value;
  RepaintHeader();
}

void TLTHeader::SetFont(const QFont& value) {
  // An explicit font stops the header from following the tree's font.
  parentFont_ = false;
  font_ = value;
  RepaintHeader();
}

void TLTHeader::TreeFontChanged() {
  // Only a header that follows the tree's font takes a new one, and only when it differs.
  if (!parentFont_ || font_ == tree_->font()) return;
  font_ = tree_->font();
  RepaintHeader();
}

void TLTHeader::TreeDirectionChanged() {
  for (int i = 0; i < columns_->Count(); ++i) {
    TLazyTreeColumn& column = *columns_->Items(i);
    // Only columns that follow the tree take its direction. The rows repaint too.
    if (column.Options().Contains(coParentBidiMode)) column.biDiMode_ = tree_->BiDiMode();
  }
  RepaintHeader();
  tree_->InvalidateTree();
}

void TLTHeader::TreeColorChanged() {
  for (int i = 0; i < columns_->Count(); ++i) {
    TLazyTreeColumn& column = *columns_->Items(i);
    // Only columns with coParentColor follow; nothing repaints here.
    if (column.Options().Contains(coParentColor)) column.color_ = tree_->Color();
  }
}

void TLTHeader::SetFontColor(const QColor& value) {
  if (value == fontColor_) return;
  fontColor_ = value;
  RepaintHeader();
}

void TLTHeader::SetParentFont(bool value) {
  if (value == parentFont_) return;
  parentFont_ = value;
  // Turning following off keeps the current font.
  if (value) {
    font_ = tree_->font();
    RepaintHeader();
  }
}

void TLTHeader::SetHeight(int value) {
  // Negative heights become 0, which hides the area in UpdateGeometry.
  value = std::max(value, 0);
  if (value == height_) return;
  height_ = value;
  if (!Loading()) ApplyFrame();
}

void TLTHeader::SetImages(TLTImageList* value) {
  if (value == images_) return;
  // The old list is disconnected so it no longer repaints this header. The new connection has
  // area_ as context, so Qt drops it when the area is destroyed.
  if (images_ && area_) QObject::disconnect(images_, nullptr, area_, nullptr);
  images_ = value;
  if (images_ && area_) QObject::connect(images_, &TLTImageList::Changed, area_, [this] { RepaintHeader(); });
  if (!Loading()) RepaintHeader();
}

// With no columns, the main column reads as NoColumn whatever is stored.
TColumnIndex TLTHeader::MainColumn() const { return columns_->Count() > 0 ? mainColumn_ : NoColumn; }

void TLTHeader::SetMainColumn(TColumnIndex value) {
  if (Loading()) {
    // During loading, the value is stored unclamped, since the columns may not exist yet.
    mainColumn_ = value;
    return;
  }
  // Clamped into range, so 7 with three columns becomes 2. The tree hears only of a real change.
  value = columns_->Count() == 0 ? NoColumn : std::clamp(value, 0, columns_->Count() - 1);
  if (value == mainColumn_) return;
  mainColumn_ = value;
  tree_->MainColumnChanged(value);
}

void TLTHeader::SetOptions(TLTHeaderOptions value) {
  // Bits outside kHeaderOptionBits are dropped before comparing.
  value = TLTHeaderOptions::FromBits(value.Bits() & kHeaderOptionBits);
  if (value == options_) return;
  const TLTHeaderOptions old = options_;
  options_ = value;
  // While loading, only the value is stored; TreeLoaded applies the effects.
  if (Loading()) return;
  // Turning auto-resize on or off refits the auto-size column and updates the scroll bars.
  if (old.Contains(hoAutoResize) != value.Contains(hoAutoResize) && columns_->Count() > 0) {
    columns_->FitAutoSizeColumn(NoColumn, false);
    tree_->UpdateScrollBars(true);
  }
  // Springs share what changes from now on.
  if (value.Contains(hoAutoSpring) && !old.Contains(hoAutoSpring)) columns_->lastClientWidth_ = tree_->ClientWidth();
  // Showing or hiding the header changes the frame the rows start in.
  if (old.Contains(hoVisible) != value.Contains(hoVisible)) ApplyFrame();
  RepaintHeader();
}

void TLTHeader::SetSortColumn(TColumnIndex value) {
  if (Loading()) {
    sortColumn_ = value;
    return;
  }
  // 9 with four columns becomes 3; values below NoColumn become NoColumn.
  value = std::clamp(value, NoColumn, columns_->Count() - 1);
  if (value == sortColumn_) return;
  // The old and the new sort column each repaint their button.
  RepaintHeader(sortColumn_);
  sortColumn_ = value;
  RepaintHeader(sortColumn_);
  // Inside an update bracket, the sort waits for EndTreeUpdate, which sorts under toAutoSort.
  if (tree_->TreeOptions().AutoOptions().Contains(toAutoSort) && tree_->UpdateCount() == 0)
    tree_->SortTree(sortColumn_, sortDirection_ == sdAscending, true);
}

void TLTHeader::SetSortDirection(TSortDirection value) {
  if (value == sortDirection_) return;
  sortDirection_ = value;
  if (Loading()) return;
  RepaintHeader();
  if (tree_->TreeOptions().AutoOptions().Contains(toAutoSort) && tree_->UpdateCount() == 0)
    tree_->SortTree(sortColumn_, sortDirection_ == sdAscending, true);
}

void TLTHeader::SetStyle(TLTHeaderStyle value) {
  if (value == style_) return;
  style_ = value;
  if (!Loading()) RepaintHeader();
}

void TLTHeader::ScaleFont(int m, int d) {
  // A zero divisor or a factor of 1 leaves the font alone.
  if (d == 0 || m == d) return;
  // Pixel sizes scale as integers and point sizes as reals, both kept at least 1: 12 pixels with
  // 3/2 give 18.
  if (font_.pixelSize() > 0)
    font_.setPixelSize(std::max(1, font_.pixelSize() * m / d));
  else
    font_.setPointSizeF(std::max(1.0, font_.pointSizeF() * m / d));
  RepaintHeader();
}

// ---- Frame and geometry -------------------------------------------------------------------------

void TLTHeader::ApplyFrame() {
  tree_->ApplyFrame();  // the rows start below the header; the header's widget follows
}

void TLTHeader::UpdateGeometry() {
  if (!area_) return;
  // A hidden header or a zero height hides the area.
  if (!options_.Contains(hoVisible) || height_ <= 0) {
    area_->hide();
    return;
  }
  const QRect rows = tree_->viewport()->geometry();
  // The area sits directly above the viewport and is as wide as the rows: a viewport top of 30
  // with height 24 puts it at 6.
  area_->setGeometry(rows.left(), rows.top() - height_, rows.width(), height_);
  area_->show();
}

void TLTHeader::TreeResized() {
  UpdateGeometry();
  // Spring columns take their share of the new client width.
  columns_->ResizeSpringColumns(tree_->ClientWidth());
  // No fit happens while columns are fitted to content or while the window is being created.
  if (options_.Contains(hoAutoResize) && !states_.Contains(hstFitting) && !tree_->TreeStates().Contains(tsWindowCreating)) {
    columns_->FitAutoSizeColumn(NoColumn, false);
    RepaintHeader();
  }
}

QRect TLTHeader::ButtonRect(TColumnIndex column, bool toRightEdge) const {
  int left = 0, right = 0;
  columns_->ColumnSpan(column, left, right);
  // toRightEdge widens the rectangle to the area's right edge, covering the empty space after the
  // last column.
  if (toRightEdge && area_) right = std::max(right, area_->width());
  return QRect(left, 0, right - left, height_);
}

void TLTHeader::RepaintHeader(TColumnIndex column, bool toRightEdge) {
  if (!area_ || !options_.Contains(hoVisible) || !area_->isVisible()) return;
  // An invalid column index repaints the whole header.
  if (columns_->IsColumnIndex(column))
    area_->update(ButtonRect(column, toRightEdge));
  else
    area_->update();
}

bool TLTHeader::InHeaderArea(QPoint p) const {
  return options_.Contains(hoVisible) && area_ && QRect(0, 0, area_->width(), height_).contains(p);
}

bool TLTHeader::InSplitArea(QPoint p) {
  // Each call resets the track column, so a miss leaves none tracked.
  columns_->trackIndex_ = NoColumn;
  if (columns_->Count() == 0) return false;
  // Column edges are walked from the right, starting at the right edge of all columns shifted by
  // the horizontal offset.
  int right = tree_->OffsetX() + columns_->AllColumnsWidth();
  const auto& positions = columns_->PositionArray();
  for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
    TLazyTreeColumn& column = *columns_->Items(*it);
    if (!column.Visible()) continue;
    // A grip runs from 3 pixels left to 5 pixels right of an edge, both exclusive: an edge at 200
    // takes x from 198 to 204.
    if (p.x() > right - 3 && p.x() < right + 5) {
      // The first edge hit decides; a fixed-width column ends the search with false.
      if (!column.Options().Contains(coResizable)) return false;
      columns_->trackIndex_ = column.Index();
      // trackStart_ is the column's left edge: 100 for a 100 pixel column whose right edge is at
      // 200.
      trackStart_ = right - column.Width();
      return true;
    }
    // Hidden columns are skipped and take no width.
    right -= column.Width();
  }
  return false;
}

TShiftState TLTHeader::KeyboardShift(bool dbl) const {
  const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
  TShiftState shift;
  if (keys & Qt::ShiftModifier) shift.Include(ssShift);
  if (keys & Qt::AltModifier) shift.Include(ssAlt);
  if (keys & Qt::ControlModifier) shift.Include(ssCtrl);
  if (dbl) shift.Include(ssDouble);
  return shift;
}

bool TLTHeader::ClickAt(QPoint p, Qt::MouseButton button, bool dbl, bool force) {
  const TColumnIndex column = columns_->ColumnAtPoint(p, true);
  const TColumnIndex previous = columns_->clickIndex_;
  bool clicked = false;
  // A click counts only on a clickable column and, unless forced, only on the column the press
  // started on.
  if (columns_->IsColumnIndex(column) && columns_->Items(column)->Options().Contains(coAllowClick) &&
      (force || column == columns_->pressedIndex_)) {
    columns_->clickIndex_ = column;
    tree_->DoHeaderClick(column, button, KeyboardShift(dbl), p);
    RepaintHeader(column);
    clicked = true;
  } else {
    columns_->clickIndex_ = NoColumn;
  }
  // The column clicked before repaints when the click moved away from it.
  if (previous != column && columns_->IsColumnIndex(previous)) RepaintHeader(previous);
  return clicked;
}

void TLTHeader::FitColumnsToContent(bool animated) {
  // hstFitting keeps TreeResized from refitting the auto-size column while widths change here.
  DoStateChange({hstFitting});
  // Columns are visited in display order, over a copy of the position array.
  for (TColumnIndex index : QVector<TColumnIndex>(columns_->PositionArray())) {
    if (!columns_->IsColumnIndex(index)) continue;
    TLazyTreeColumn& column = *columns_->Items(index);
    if (!column.Options().Contains(coResizable) || !column.Visible()) continue;
    const int width = tree_->GetColumnContentWidth(index);
    if (animated)
      columns_->ResizeAnimated(index, width);
    else
      column.SetWidth(width);
  }
  DoStateChange({}, {hstFitting});
}

void TLTHeader::RestoreColumnWidths() {
  const QVector<TColumnIndex> positions = columns_->PositionArray();
  // Widths are restored, animated, from the rightmost displayed column to the leftmost, for
  // resizable visible columns only.
  for (auto it = positions.crbegin(); it != positions.crend(); ++it) {
    if (!columns_->IsColumnIndex(*it)) continue;
    TLazyTreeColumn& column = *columns_->Items(*it);
    if (column.Options().Contains(coResizable) && column.Visible()) columns_->ResizeAnimated(*it, column.PreviousWidth());
  }
}

// ---- The tree's header and columns --------------------------------------------------------------

TLazyTreeColumns& TBaseLazyTree::Columns() const { return header_->Columns(); }

TBiDiMode TBaseLazyTree::BiDiMode() const {
  return layoutDirection() == Qt::RightToLeft ? bdRightToLeft : bdLeftToRight;
}

// ---- What the header calls back -----------------------------------------------------------------

void TBaseLazyTree::MainColumnChanged(TColumnIndex column) {
  // An open editor is ended before the main column changes.
  if (IsEditing()) EndEditNode();
  // With toExtendedFocus the focused column stays; otherwise it follows the main column.
  if (!options_->SelectionOptions().Contains(toExtendedFocus)) view_.focusedColumn = column;
  InvalidateTree();
}

