#pragma once
// Drag and drop for the tree, over its drag settings (LazyTreeDragSettings.h): the tree as
// drop target (where a drop would go, auto-scroll at the edges, auto-expand of collapsed
// nodes, the owner's acceptance and the drop itself, the class drag of DragType dtVCL)
// and as drag source (the selection dragged with its picture, moved nodes deleted
// afterwards). It reads the view state and the selection it is given and asks everything
// else of its host (LazyTreeDragDropHost.h); which effect a drop gets is
// LazyTreeDropEffectRule.h. Qt's drag events reach it through the tree
// (TreeFaceDragDrop.cpp).
#include "treeview/LazyTreeDragDropHost.h"
#include "treeview/LazyTreeDragSettings.h"

#include <QRect>

#include <memory>

class QDrag;
class QMimeData;
class TLazySelection;
struct TLazyTreeViewState;

class TLazyTreeDragDropController {
public:
  // The settings' drop target, running drag and picture are the ones this controller
  // works on; the settings object holds them so that the tree's painting reads them.
  TLazyTreeDragDropController(TLazyTreeDragDropHost& Host, TLazyTreeViewState& View, TLazySelection& Selection,
                              TLazyTreeDragSettings& Settings, TLazyTreeDragState& Drag,
                              std::unique_ptr<TLTDragManager>& Manager, TLTDragImage& Image);

  // The drop target side (nil without toAcceptOLEDrop), made on first use.
  TLTDragManager* DragManager();
  // Starts a drag of the selection now (the mouse moving past the threshold calls it).
  void BeginDrag();
  // The picture a drag of the selection shows (when DoDragImageWanted).
  void PrepareDragImage(QDrag& Drag);
  // The drop target side as the drag manager calls it; points in window coordinates,
  // Effect in: the allowed effects, out: the effect (with the scroll bit while scrolling).
  THResult OLEDragEnter(QObject* Source, TShiftState KeyState, QPoint Pt, std::uint32_t& Effect);
  THResult OLEDragOver(QObject* Source, TShiftState KeyState, QPoint Pt, std::uint32_t& Effect);
  void OLEDragLeave();
  THResult OLEDragDrop(QObject* Source, const QMimeData* DataObject, TShiftState KeyState, QPoint Pt,
                       std::uint32_t& Effect);
  // The class drag over and onto the tree from Source, the tree it comes from (nil when
  // it is gone or not of this process). True when the owner accepts it here.
  bool ClassDragOver(QObject* Source, TShiftState Keys, TDragState State, QPoint Pt, Qt::DropActions Allowed,
                     Qt::DropAction& Action);
  void ClassDragDrop(QObject* Source, TShiftState Keys, QPoint Pt, Qt::DropActions Allowed, Qt::DropAction& Action);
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

  bool CanAutoScroll() const;
  bool DragImageWanted() const { return settings_.DragImageKind() != diNoImage; }
  // A drag of the selection is waiting for the mouse to pass the threshold.
  void CheckDragStart(QPoint ViewportPos);
  // The drop target leaves: repaint its row, forget it, stop the timers of the drag.
  void ForgetDropTarget();

private:
  TLazyTreeDragDropHost& host_;
  TLazyTreeViewState& view_;
  TLazySelection& selection_;
  TLazyTreeDragSettings& settings_;
  TLazyTreeDragState& drag_;
  std::unique_ptr<TLTDragManager>& manager_;
  TLTDragImage& image_;
};
