#pragma once
// Drag and drop as a base of the control, over its drag settings: the tree as drop target
// (where a drop would go, auto-scroll at the edges, auto-expand of collapsed nodes, the
// owner's acceptance and the drop itself) and as drag source (the selection dragged with
// its picture, moved nodes deleted afterwards), in LazyTreeDragDrop.cpp. It works on the
// tree through the tree's public operations and, for hit tests, column bounds, the
// owner's drag events and the mouse, through hooks the tree attaches once. Qt's drag
// events reach it through the tree (LazyTreesDragDrop.cpp).
#include "treeview/LazyTreeDragSettings.h"

#include <QRect>
#include <QStringList>

#include <functional>
#include <memory>

class QDrag;
class QMimeData;
class TBaseLazyTree;

class TLazyTreeDragDrop : public TLazyTreeDragSettings {
public:
  // The drop target side (nil without toAcceptOLEDrop).
  // Made on first use while toAcceptOLEDrop is on (OnCreateDragManager may supply it).
  TLTDragManager* DragManager();
  // Starts a drag of the selection now (the mouse moving past the threshold calls it).
  void BeginDrag();
  // The picture a drag of the selection shows (when DoDragImageWanted).
  void PrepareDragImage(QDrag& Drag);
  // Runs the drag: QDrag::exec unless replaced (tests drive the target from here).
  std::function<Qt::DropAction(QDrag& Drag, Qt::DropActions Allowed)> DragLoop;
  // The drop target side as the drag manager calls it; points in window coordinates,
  // Effect in: the allowed effects, out: the effect (with the scroll bit while scrolling).
  THResult OLEDragEnter(QObject* Source, TShiftState KeyState, QPoint Pt, std::uint32_t& Effect);
  THResult OLEDragOver(QObject* Source, TShiftState KeyState, QPoint Pt, std::uint32_t& Effect);
  void OLEDragLeave();
  THResult OLEDragDrop(QObject* Source, const QMimeData* DataObject, TShiftState KeyState, QPoint Pt,
                       std::uint32_t& Effect);
  // The drop mode over Node's row at a window point; the middle pixel row of a row drops on
  // the node, rows above it above, rows below it below.
  TDropMode DropModeAt(PLazyNode Node, const THitInfo& Hit, QPoint Pt);
  // The directions the view would scroll by itself with the mouse at a window point.
  TAutoScrollDirections AutoScrollDirections(QPoint Pt);
  // Arms timer 4 when the point is in the auto-scroll zone; true when it did.
  bool DoAutoScroll(QPoint Pt);
  // One auto-scroll step at a window point, never closer than 10 ms to the last one; true
  // when the view moved.
  bool AutoScrollStep(QPoint Pt);
  // Which effect a drop should have, from the source, the keys and what is allowed.
  TDropEffect SuggestDropEffect(QObject* Source, TShiftState Shift, TDropEffects AllowedEffects) const;

protected:
  struct TDragDropHooks {
    std::function<THitInfo(QPoint ViewportPos)> HitAt;
    // The owner's OnDragOver and OnDragDrop.
    std::function<bool(QObject* Source, TShiftState Shift, TDragState State, QPoint Pt, TDropMode Mode,
                       TDropEffect& Effect)>
        DragOver;
    std::function<void(QObject* Source, const QMimeData* DataObject, const QStringList& Formats, TShiftState Shift,
                       QPoint Pt, TDropEffect& Effect, TDropMode Mode)>
        DragDrop;
    std::function<int()> ColumnCount;
    std::function<int()> MainColumn;
    std::function<QRect(int Column)> ColumnBounds;
    // Where the button that may start a drag went down (viewport coordinates).
    std::function<QPoint()> PressPosition;
    std::function<void()> CancelEdit;
    // The node under the mouse stops being hot, as a drag begins.
    std::function<void()> LeaveHotNode;
    std::function<std::unique_ptr<QMimeData>(bool ForClipboard)> CreateDataObject;
    // The button that started a drag comes up when the drag ends.
    std::function<void(Qt::MouseButton Button, const THitInfo& Hit)> MouseUp;
  };
  // Only the pointer is kept: the tree is not built yet.
  explicit TLazyTreeDragDrop(TBaseLazyTree* Tree) : dragTree_(*Tree) {}
  // Once, in the tree's constructor.
  void AttachDragDrop(TDragDropHooks Hooks) { dragHooks_ = std::move(Hooks); }

  virtual bool CanAutoScroll() const;
  virtual bool DoDragImageWanted() const { return dragImageKind_ != diNoImage; }
  // A drag of the selection is waiting for the mouse to pass the threshold.
  void CheckDragStart(QPoint ViewportPos);
  // The drop target leaves: repaint its row, forget it, stop the timers of the drag.
  void ForgetDropTarget();

private:
  TBaseLazyTree& dragTree_;
  TDragDropHooks dragHooks_;
};
