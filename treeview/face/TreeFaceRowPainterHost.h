#pragma once
// The control as its row painter sees it: each question answered by one of the control's
// own operations, so what a descendant or the owner overrides is what gets painted
// (TreeFacePaint.cpp). Only the control's own files that build or define it include this
// header.
#include "treeview/LazyTrees.h"

class TBaseLazyTree::TRowPainterHost final : public TLazyTreeRowPainterHost {
public:
  explicit TRowPainterHost(TBaseLazyTree& Tree) : tree_(Tree) {}
  // What stays the same through one paint, read from the control as it paints.
  TLazyTreeRowPaintContext Context() const;
  // Rebuilds the buttons and the line pattern when anything they are drawn from changed.
  void EnsureButtons();

  bool DoBeforeItemPaint(QPainter& Canvas, PLazyNode Node, QRect ItemRect) override;
  void DoBeforeItemErase(QPainter& Canvas, PLazyNode Node, QRect ItemRect, QColor& Color,
                         TItemEraseAction& EraseAction) override;
  void DoAfterItemErase(QPainter& Canvas, PLazyNode Node, QRect ItemRect) override;
  void DoBeforeCellPaint(QPainter& Canvas, PLazyNode Node, int Column, QRect CellRect) override;
  void DoPaintNode(const TLTPaintInfo& PaintInfo) override;
  void DoAfterCellPaint(QPainter& Canvas, PLazyNode Node, int Column, QRect CellRect) override;
  void DoAfterItemPaint(QPainter& Canvas, PLazyNode Node, QRect ItemRect) override;
  bool DoPaintBackground(QPainter& Canvas, QRect R) override;
  int DoGetImageIndex(PLazyNode Node, TLTImageKind Kind, int Column, bool& Ghosted) override;
  int CheckImageIndex(PLazyNode Node) override;
  int DoGetNodeWidth(PLazyNode Node, int Column) override;
  bool PaintInfoCarriesNodeWidth() const override;
  void PaintCheckImage(QPainter& Canvas, const TLTPaintInfo& PaintInfo, bool Selected) override;
  void PaintNodeImage(QPainter& Canvas, const TLTPaintInfo& PaintInfo, const TLTCellImage& Image, bool Selected,
                      int OverlayIndex) override;
  void PaintDropMark(QPainter& Canvas, PLazyNode Node, const QRect& R) override;
  void PaintSelectionRectangle(QPainter& Canvas, const QRect& Window) override;
  PLazyNode RootNode() const override;
  unsigned LevelOfNode(PLazyNode Node) const override;
  bool IsEditing() const override;
  PLazyNode DropTarget() const override;
  TDropMode DropMode() const override;
  TColumnIndex FirstShownColumn() const override;
  TColumnIndex NextCellColumn(PLazyNode Node, TColumnIndex Column) override;
  QVector<TColumnIndex> ShownColumns() const override;
  TLTPaintedColumn PaintedColumn(TColumnIndex Column) const override;

private:
  TBaseLazyTree& tree_;
};
