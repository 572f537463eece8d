#pragma once
// The questions the tree asks its owner: one virtual operation per owner event, which
// fires the event when the owner assigned one and supplies the default otherwise
// (TreeFaceEvents.cpp). A descendant overrides an operation to answer a question
// itself, and calls the base operation to keep the owner's event. TBaseLazyTree is the
// only class built on this one, so an operation hands the event the tree itself. The
// comparison and the sort number are the sorter's questions (TLazyTreeSortOwner), so a
// sort reaches the owner's answer in one virtual call.
#include "treeview/LazyTreeEvents.h"
#include "treeview/LazyTreeSorting.h"
#include "treeview/LazyTreeTypes.h"

#include <QColor>
#include <QCursor>
#include <QPoint>
#include <QRect>

#include <cstdint>

class QMenu;
class QPainter;
class TBaseLazyTree;

class TLazyTreeOwnerHooks : public TLazyTreeEvents, public TLazyTreeSortOwner {
public:
  virtual ~TLazyTreeOwnerHooks() = default;

  // Header events, raised by the header and its columns.
  virtual void DoColumnResize(TColumnIndex Column);
  virtual bool DoHeaderDragging(TColumnIndex Column);
  virtual void DoHeaderDragged(TColumnIndex Column, int OldPosition);
  virtual void DoHeaderDraggedOut(TColumnIndex Column, QPoint DropPosition);
  virtual void DoHeaderClick(TColumnIndex Column, Qt::MouseButton Button, TShiftState Shift, QPoint P);
  virtual void DoHeaderDblClick(TColumnIndex Column, Qt::MouseButton Button, TShiftState Shift, QPoint P);
  virtual void DoHeaderMouseDown(Qt::MouseButton Button, TShiftState Shift, QPoint P);
  virtual void DoHeaderMouseUp(Qt::MouseButton Button, TShiftState Shift, QPoint P);
  virtual void DoHeaderMouseMove(TShiftState Shift, QPoint P);
  virtual void DoGetHeaderCursor(QCursor& Cursor);

protected:
  TLazyTreeOwnerHooks() = default;

  virtual void DoInitNode(PLazyNode Parent, PLazyNode Node, TLazyNodeInitStates& InitStates);
  virtual bool DoInitChildren(PLazyNode Node, std::uint32_t& ChildCount);
  virtual void DoFreeNode(PLazyNode Node);
  virtual void DoReset(PLazyNode Node);
  virtual int DoGetNodeDataSize();
  virtual bool DoExpanding(PLazyNode Node);
  virtual void DoExpanded(PLazyNode Node);
  virtual bool DoCollapsing(PLazyNode Node);
  virtual void DoCollapsed(PLazyNode Node);
  virtual void DoStructureChange(PLazyNode Node, TChangeReason Reason);
  virtual void DoChange(PLazyNode Node);
  virtual void DoUpdating(TLTUpdateState State);
  virtual bool DoNodeMoving(PLazyNode Node, PLazyNode Target);
  virtual void DoNodeMoved(PLazyNode Node);
  virtual bool DoNodeCopying(PLazyNode Node, PLazyNode Target);
  virtual void DoNodeCopied(PLazyNode Node);
  virtual void DoMeasureItem(PLazyNode Node, int& NodeHeight);
  int DoCompare(PLazyNode Node1, PLazyNode Node2, int Column) override;
  bool DoGetSortKey(PLazyNode Node, int Column, std::int64_t& Key) override;
  virtual bool DoFocusChanging(PLazyNode OldNode, PLazyNode NewNode, int OldColumn, int NewColumn);
  virtual void DoFocusChange(PLazyNode Node, int Column);
  virtual bool DoChecking(PLazyNode Node, TCheckState& NewState);
  virtual void DoChecked(PLazyNode Node);
  virtual bool DoCanEdit(PLazyNode Node, int Column);
  virtual void DoCancelEdit();
  virtual bool DoEndEdit();
  virtual void DoEdit();
  virtual int DoIncrementalSearch(PLazyNode Node, const QString& Text);
  // True when the owner answered a whole search (OnIncrementalSearchSeek).
  virtual bool DoIncrementalSearchSeek(PLazyNode Node, const QString& Text, bool Forward, PLazyNode& Found);
  virtual bool DoGetCellIsEmpty(PLazyNode Node, int Column);
  virtual bool DoKeyAction(int& Key, TShiftState& Shift);
  virtual void DoScroll(int DeltaX, int DeltaY);
  virtual QMenu* DoGetPopupMenu(PLazyNode Node, int Column, QPoint Position);
  virtual void DoGetCursor(QCursor& Cursor);
  virtual int DoGetHelpContext(PLazyNode Node, int Column);
  virtual void DoHotChange(PLazyNode Old, PLazyNode New);
  virtual bool DoDragAllowed(PLazyNode Node, int Column);
  virtual bool DoPaintBackground(QPainter& Canvas, QRect R);
  virtual void DoBeforePaint(QPainter& Canvas);
  virtual void DoAfterPaint(QPainter& Canvas);
  virtual void DoBeforeItemErase(QPainter& Canvas, PLazyNode Node, QRect ItemRect, QColor& Color,
                                 TItemEraseAction& EraseAction);
  virtual void DoAfterItemErase(QPainter& Canvas, PLazyNode Node, QRect ItemRect);
  virtual bool DoBeforeItemPaint(QPainter& Canvas, PLazyNode Node, QRect ItemRect);
  virtual void DoAfterItemPaint(QPainter& Canvas, PLazyNode Node, QRect ItemRect);
  virtual void DoBeforeCellPaint(QPainter& Canvas, PLazyNode Node, int Column, QRect CellRect);
  virtual void DoAfterCellPaint(QPainter& Canvas, PLazyNode Node, int Column, QRect CellRect);
  virtual int DoGetImageIndex(PLazyNode Node, TLTImageKind Kind, int Column, bool& Ghosted);
  // The owner's chunk of a node in the tree stream (nil for the hidden root).
  virtual void DoSaveNode(PLazyNode Node, TLazyTreeStream& Stream);
  virtual void DoLoadNode(PLazyNode Node, TLazyTreeStream& Stream);
  // The owner's drag events (Accept starts false; OnDragDrop gets the offered formats).
  virtual bool DoDragOver(QObject* Source, TShiftState Shift, TDragState State, QPoint Pt, TDropMode Mode,
                          TDropEffect& Effect);
  virtual void DoDragDrop(QObject* Source, const QMimeData* DataObject, const QStringList& Formats, TShiftState Shift,
                          QPoint Pt, TDropEffect& Effect, TDropMode Mode);
  // The width of a node's content in a column (text width in the string tree).
  virtual int DoGetNodeWidth(PLazyNode Node, int Column);
  // The node's own content; the base tree draws none (the string tree draws text).
  virtual void DoPaintNode(const TLTPaintInfo& PaintInfo);
  // Whether every cell's paint info carries DoGetNodeWidth. The owner-drawn tree hands the
  // info to its owner; the string tree would measure a text for it, so it gets the width
  // only in cells whose selection box is sized by it.
  virtual bool PaintInfoCarriesNodeWidth() const { return true; }

private:
  // The tree these operations belong to, the one every event is fired for.
  TBaseLazyTree* Self();
};
