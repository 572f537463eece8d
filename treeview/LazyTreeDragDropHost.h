#pragma once
// What the drag-and-drop controller (LazyTreeDragDropController.h) asks of the tree it
// works for: hit tests and row geometry, the owner's drag events, the column bounds, the
// timers and clock, state changes and the few node operations a drag starts or ends with.
// The tree answers through a small adapter (TreeFaceDragDropHost.h); tests through a fake.
#include "treeview/LazyTreeControlTypes.h"
#include "treeview/LazyTreeEvents.h"
#include "treeview/LazyTreeOptions.h"
#include "treeview/LazyTreeTypes.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QVector>

#include <cstdint>
#include <memory>

class QMimeData;
class QObject;
class TLTDragManager;

class TLazyTreeDragDropHost {
public:
  virtual ~TLazyTreeDragDropHost() = default;

  // ---- Who the tree is to a drag
  // The drag's source object, and the object a drop's source is compared with.
  virtual QObject* DragObject() = 0;
  virtual std::uint32_t TreeId() const = 0;
  virtual TLTMiscOptions MiscOptions() const = 0;
  virtual TLTAutoOptions AutoOptions() const = 0;
  virtual TLTPaintOptions PaintOptions() const = 0;
  // The owner's drop target (OnCreateDragManager), else the tree's own.
  virtual std::unique_ptr<TLTDragManager> CreateDragManager() = 0;

  // ---- Where things are (window coordinates)
  virtual PLazyNode RootNode() const = 0;
  virtual THitInfo HitAt(QPoint Pt) = 0;
  virtual int NodeTop(PLazyNode Node) = 0;
  virtual int NodeHeight(PLazyNode Node) = 0;
  virtual int DefaultNodeHeight() const = 0;
  virtual QSize ClientSize() const = 0;
  // The scroll bars' increments: x horizontal, y vertical.
  virtual QPoint ScrollIncrements() const = 0;
  virtual bool SetOffsets(QPoint Offsets) = 0;
  virtual int ColumnCount() = 0;
  virtual int MainColumn() = 0;
  virtual QRect ColumnBounds(int Column) = 0;

  // ---- Timers, clock, states, the drop mark
  virtual void StartTimer(int Id, int Milliseconds) = 0;
  virtual void StopTimer(int Id) = 0;
  virtual bool TimerRunning(int Id) = 0;
  virtual qint64 Now() const = 0;
  virtual int AutoExpandDelay() const = 0;
  virtual void ChangeStates(TLazyTreeStates Enter, TLazyTreeStates Leave) = 0;
  virtual void SetDropTarget(PLazyNode Node, TDropMode Mode) = 0;

  // ---- The owner's drag events
  virtual bool DragOver(QObject* Source, TShiftState Shift, TDragState State, QPoint Pt, TDropMode Mode,
                        TDropEffect& Effect) = 0;
  virtual void DragDrop(QObject* Source, const QMimeData* DataObject, const QStringList& Formats, TShiftState Shift,
                        QPoint Pt, TDropEffect& Effect, TDropMode Mode) = 0;

  // ---- What starting and ending a drag does to the tree
  // Where the button that may start a drag went down.
  virtual QPoint PressPosition() = 0;
  virtual bool IsEditing() = 0;
  virtual void CancelEdit() = 0;
  // The owner hears that the hot node changed, and the old row repaints.
  virtual void HotChange(PLazyNode Old, PLazyNode New) = 0;
  virtual bool AddToSelection(PLazyNode Node) = 0;
  virtual std::unique_ptr<QMimeData> CreateDataObject(bool ForClipboard) = 0;
  // The selected rows within Window (tree coordinates) painted as a drag's picture.
  virtual QImage PaintDraggedRows(QRect Window) = 0;
  virtual QPoint WindowToGlobal(QPoint Pt) = 0;
  virtual QPoint CursorInWindow() = 0;
  // Deletes the nodes in one update, the last one first.
  virtual void DeleteNodes(const QVector<PLazyNode>& Nodes) = 0;
  // The button that started a drag comes up when the drag ends.
  virtual void MouseUp(Qt::MouseButton Button, const THitInfo& Hit) = 0;
};
