#pragma once
// The row painter: one row and its cells, as a delegate paints an item. It erases the row
// through the owner, then paints cell by cell in display order with clipping: grid lines,
// cell background, selection box and focus rectangle, tree lines or bands, the button, the
// check, state and normal images and the content; then the drop mark and the selection
// rectangle. Also the area below the last row. It reads the appearance, the paint
// resources and the view state and never changes them; the options, colours and image
// lists of one paint come in a record (TLazyTreeRowPaintContext). Everything else is a
// question to its host (TLazyTreeRowPainterHost), which the control answers.
#include "treeview/LazyTreeAppearance.h"
#include "treeview/LazyTreeEvents.h"
#include "treeview/LazyTreePaintResources.h"
#include "treeview/LazyTreeViewState.h"

#include <QColor>
#include <QRect>
#include <QVector>

#include <array>

class QPainter;
class TLTImageList;

// What the painter needs of a column.
struct TLTPaintedColumn {
  int left = 0;
  int width = 0;
  unsigned position = 0;  // the display position
  TBiDiMode biDiMode = bdLeftToRight;
  TLTAlignment alignment = taLeftJustify;  // as displayed (mirrored in right-to-left columns)
  bool parentColor = false;  // the cell takes the tree's colour, not the column's
  QColor color;
};

// The painter's questions; the control answers each with one of its own operations, so a
// descendant's or the owner's override is what the painter gets.
class TLazyTreeRowPainterHost {
public:
  virtual ~TLazyTreeRowPainterHost() = default;
  // The owner's paint events.
  virtual bool DoBeforeItemPaint(QPainter& Canvas, PLazyNode Node, QRect ItemRect) = 0;
  virtual void DoBeforeItemErase(QPainter& Canvas, PLazyNode Node, QRect ItemRect, QColor& Color,
                                 TItemEraseAction& EraseAction) = 0;
  virtual void DoAfterItemErase(QPainter& Canvas, PLazyNode Node, QRect ItemRect) = 0;
  virtual void DoBeforeCellPaint(QPainter& Canvas, PLazyNode Node, int Column, QRect CellRect) = 0;
  virtual void DoPaintNode(const TLTPaintInfo& PaintInfo) = 0;
  virtual void DoAfterCellPaint(QPainter& Canvas, PLazyNode Node, int Column, QRect CellRect) = 0;
  virtual void DoAfterItemPaint(QPainter& Canvas, PLazyNode Node, QRect ItemRect) = 0;
  // True when the owner painted the area below the rows itself.
  virtual bool DoPaintBackground(QPainter& Canvas, QRect R) = 0;
  // Images and the content's width.
  virtual int DoGetImageIndex(PLazyNode Node, TLTImageKind Kind, int Column, bool& Ghosted) = 0;
  virtual int CheckImageIndex(PLazyNode Node) = 0;
  virtual int DoGetNodeWidth(PLazyNode Node, int Column) = 0;
  virtual bool PaintInfoCarriesNodeWidth() const = 0;
  // The steps the control paints itself.
  virtual void PaintCheckImage(QPainter& Canvas, const TLTPaintInfo& PaintInfo, bool Selected) = 0;
  virtual void PaintNodeImage(QPainter& Canvas, const TLTPaintInfo& PaintInfo, const TLTCellImage& Image,
                              bool Selected, int OverlayIndex) = 0;
  virtual void PaintDropMark(QPainter& Canvas, PLazyNode Node, const QRect& R) = 0;
  virtual void PaintSelectionRectangle(QPainter& Canvas, const QRect& Window) = 0;
  // The tree, the columns and the drop target.
  virtual PLazyNode RootNode() const = 0;
  virtual unsigned LevelOfNode(PLazyNode Node) const = 0;
  virtual bool IsEditing() const = 0;
  virtual PLazyNode DropTarget() const = 0;
  virtual TDropMode DropMode() const = 0;
  // The shown column where the first cell starts (NoColumn when none is shown).
  virtual TColumnIndex FirstShownColumn() const = 0;
  // The column where the cell that starts at Column ends (NoColumn after the last).
  virtual TColumnIndex NextCellColumn(PLazyNode Node, TColumnIndex Column) = 0;
  virtual QVector<TColumnIndex> ShownColumns() const = 0;
  virtual TLTPaintedColumn PaintedColumn(TColumnIndex Column) const = 0;
};

// What stays the same through one paint: options, focus, colours, image lists, columns.
struct TLazyTreeRowPaintContext {
  TLTPaintOptions paint;
  TLTSelectionOptions selection;
  TLTMiscOptions misc;
  TLTAutoOptions autoOptions;
  bool hasFocus = false;
  QColor treeColor;
  std::array<QColor, TLTColors::Count> colors;  // resolved: no default left
  TBiDiMode biDiMode = bdLeftToRight;
  TLTImageList* images = nullptr;
  TLTImageList* stateImages = nullptr;
  TLTImageList* checkImages = nullptr;
  bool hasColumns = false;
  TColumnIndex mainColumn = NoColumn;
  int allColumnsWidth = 0;
  int clientWidth = 0;

  QColor Color(TLTColors::Index Index) const { return colors[Index]; }
  // Selection colours follow the focus; a popup tree always shows them as focused.
  bool ShowsFocused() const { return hasFocus || paint.Contains(toPopupMode); }
};

class TLazyTreeRowPainter {
public:
  TLazyTreeRowPainter(TLazyTreeRowPainterHost& Host, const TLazyTreeAppearance& Appearance,
                      const TLazyTreePaintResources& Resources, const TLazyTreeViewState& View)
      : host_(Host), appearance_(Appearance), resources_(Resources), view_(View) {}

  // Paints Node's row into Canvas (tree coordinates); ItemRect is the row as wide as the
  // rows are, Window what is painted, TargetPos where Window goes in the target.
  void PaintRow(const TLazyTreeRowPaintContext& Context, QPainter& Canvas, PLazyNode Node, const QRect& ItemRect,
                const QRect& Window, QPoint TargetPos, TLTPaintSwitches Switches);
  // The area below the last row: the owner's background, the picture, or the tree's colour
  // with each column's strip.
  void PaintBelowRows(const TLazyTreeRowPaintContext& Context, QPainter& Canvas, const QRect& Area,
                      const QRect& Window, QPoint TargetPos, TLTPaintSwitches Switches);

  // The system's dotted focus frame: every other pixel inverted.
  static void DrawFocusFrame(QPainter& Canvas, const QRect& R);

private:
  // Column's look is nil for a tree without columns.
  void PaintCell(const TLazyTreeRowPaintContext& Context, QPainter& Canvas, TLTPaintInfo& Info, TColumnIndex Column,
                 const TLTPaintedColumn* Look, const QRect& CellRect, bool LastCell);
  void TileBackground(QPainter& Canvas, const QRect& R, QPoint Shift) const;
  // The steps of a cell: images placed (the content rectangle returned), grid lines (the
  // cell inside them returned), tree lines and the button, the cell's background.
  QRect PlaceCellImages(const TLazyTreeRowPaintContext& Context, TLTPaintInfo& Info, const QRect& CellRect, bool Main,
                        int IndentWidth);
  QRect PaintGridLines(const TLazyTreeRowPaintContext& Context, QPainter& Canvas, const QRect& CellRect, bool Grid,
                       int BandIndent, bool Rtl, bool VerticalLine) const;
  void PaintLinesAndButton(const TLazyTreeRowPaintContext& Context, QPainter& Canvas, PLazyNode Node,
                           const QRect& CellRect, int Level, bool Rtl, bool Grid) const;
  void PaintCellBackground(const TLazyTreeRowPaintContext& Context, QPainter& Canvas, const TLTPaintInfo& Info,
                           const TLTPaintedColumn* Column, const QRect& Cell) const;
  // A selection box: blended into what is there, or filled and framed.
  void PaintSelectionBox(const TLazyTreeRowPaintContext& Context, QPainter& Canvas, const QRect& Box, QColor Fill,
                         const QColor& Border) const;

  TLazyTreeRowPainterHost& host_;
  const TLazyTreeAppearance& appearance_;
  const TLazyTreePaintResources& resources_;
  const TLazyTreeViewState& view_;
};
