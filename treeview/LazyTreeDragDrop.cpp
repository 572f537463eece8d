// Drag and drop: the tree as drop target (where a drop would go, auto-scroll at the edges,
// auto-expand of collapsed nodes, the owner's acceptance and the drop itself) and as drag
// source (the selection dragged with its picture, moved nodes deleted afterwards).
//
// Everything runs on the tree's timer driver and clock: timer 1 opens a collapsed drop
// target after AutoExpandDelay, timer 4 scrolls at the edges after AutoScrollDelay, and
// no two scroll steps come closer than the shortest timer interval.
#include "treeview/LazyTreeDragDrop.h"

#include "treeview/LazyTreeDragImage.h"
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeDropEffects.h"
#include "treeview/LazyTreeReference.h"
#include "treeview/LazyTreeUpdateGuard.h"
#include "treeview/LazyTrees.h"

#include "platform/ApplicationError.h"
#include "platform/Log.h"

#include <QApplication>
#include <QDrag>
#include <QPainter>

namespace {
// The owner's drop target (OnCreateDragManager), else the tree's own.
std::unique_ptr<TLTDragManager> CreateDragManager(TBaseLazyTree& tree) {
  std::unique_ptr<TLTDragManager> manager;
  if (tree.OnCreateDragManager) tree.OnCreateDragManager(&tree, manager);
  if (!manager) manager = std::make_unique<TLTDragManager>(tree);
  return manager;
}
}  // namespace

TLTDragManager* TLazyTreeDragDrop::DragManager() {
  if (!dragManager_ && dragTree_.TreeOptions().MiscOptions().Contains(toAcceptOLEDrop))
    dragManager_ = CreateDragManager(dragTree_);
  return dragManager_.get();
}

bool TLazyTreeDragDrop::CanAutoScroll() const {
  // Auto-scrolling follows a drag, a held left or middle button, or the owner's wish; it
  // only runs while a button is down, a drag runs or the wheel pans.
  // A drag runs for the tree it comes from and for the tree it is over.
  const TLazyTreeStates states = dragTree_.TreeStates();
  const bool dragging =
      states.Intersects({tsOLEDragging, tsVCLDragging}) || (dragManager_ && dragManager_->IsDropTarget());
  const bool possible = dragging || states.Intersects({tsLeftButtonDown, tsMiddleButtonDown}) ||
                        dragTree_.TreeOptions().AutoOptions().Contains(toAutoScroll);
  const bool active = dragging || states.Intersects({tsLeftButtonDown, tsMiddleButtonDown, tsRightButtonDown}) ||
                      states.Contains(tsWheelPanning);
  return possible && active;
}

TDropEffect TLazyTreeDragDrop::SuggestDropEffect(QObject* source, TShiftState shift, TDropEffects allowed) const {
  const QObject* self = &dragTree_;
  TDropEffect base = deNone;
  if (source == self && allowed.Contains(deMove))
    base = deMove;
  else if (source != self && allowed.Contains(deCopy))
    base = deCopy;
  else if (allowed.Contains(deMove))
    base = deMove;
  else if (allowed.Contains(deCopy))
    base = deCopy;
  else if (allowed.Contains(deLink))
    base = deLink;
  auto pick = [&](TDropEffect wanted) { return allowed.Contains(wanted) ? wanted : base; };
  const bool ctrl = shift.Contains(ssCtrl), sh = shift.Contains(ssShift), alt = shift.Contains(ssAlt);
  if (ctrl && sh) return pick(deLink);
  if (ctrl) return pick(deCopy);
  if (sh) return pick(deMove);
  if (alt) return pick(deLink);
  return base;
}

// ---- Where a drop goes ------------------------------------------------------------------------------

TDropMode TLazyTreeDragDrop::DropModeAt(PLazyNode node, const THitInfo& hit, QPoint pt) {
  TBaseLazyTree& tree = dragTree_;
  if (!node || node == tree.RootNode()) return dmNowhere;
  if (hit.HitPositions.Intersects({hpOnNormalIcon, hpOnStateIcon, hpOnLabel}) ||
      !tree.TreeOptions().PaintOptions().Contains(toShowDropmark))
    return dmOnNode;
  // The row's middle pixel row belongs to the node itself.
  const int offset = pt.y() - (tree.NodeTop(node) + tree.OffsetY());
  const int middle = tree.NodeHeight(node) / 2;
  return offset < middle ? dmAbove : offset == middle ? dmOnNode : dmBelow;
}

void TLazyTreeDragDrop::ForgetDropTarget() {
  dragTree_.StopTimer(ExpandTimer);
  dragTree_.SetDropTarget(nullptr, dmNowhere);
}

// ---- The drop target ---------------------------------------------------------------------------------

THResult TLazyTreeDragDrop::OLEDragEnter(QObject* source, TShiftState keys, QPoint pt, std::uint32_t& effect) {
  try {
    drag_.autoScrollRequest = -1;
    drag_.lastPoint = pt;
    TDropEffect chosen = SuggestDropEffect(source, keys, EffectsOf(effect));
    const THitInfo hit = dragHooks_.HitAt(pt);
    const TDropMode mode = DropModeAt(hit.HitNode, hit, pt);
    if (dragHooks_.DragOver(source, keys, dsDragEnter, pt, mode, chosen))
      dragTree_.SetDropTarget(hit.HitNode, mode);
    else
      chosen = deNone;
    effect = OleEffect(chosen);
    return S_OK;
  } catch (...) {
    // The drag source understands only the code; the cause goes to the log.
    LogCurrentException("Entering the tree with a drag");
    effect = DROPEFFECT_NONE;
    return E_UNEXPECTED;
  }
}

THResult TLazyTreeDragDrop::OLEDragOver(QObject* source, TShiftState keys, QPoint pt, std::uint32_t& effect) {
  try {
    drag_.lastPoint = pt;
    const TDropEffects allowed = EffectsOf(effect);
    DoAutoScroll(pt);
    AutoScrollStep(pt);
    const bool scrolling = !AutoScrollDirections(pt).Empty();

    TBaseLazyTree& tree = dragTree_;
    const THitInfo hit = dragHooks_.HitAt(pt);
    PLazyNode node = hit.HitNode;
    // In report mode only the main column's label and images take a drop.
    if (node && tree.TreeOptions().MiscOptions().Contains(toReportMode) &&
        (hit.HitColumn != dragHooks_.MainColumn() ||
         !hit.HitPositions.Intersects({hpOnLabel, hpOnNormalIcon, hpOnStateIcon})))
      node = nullptr;
    const TDropMode mode = DropModeAt(node, hit, pt);
    if (node != drag_.dropTarget || mode != drag_.dropMode) {
      const bool newNode = node != drag_.dropTarget;
      tree.SetDropTarget(node, mode);
      if (newNode) {
        tree.StopTimer(ExpandTimer);
        if (node && tree.TreeOptions().AutoOptions().Contains(toAutoDropExpand) && node->Has(nsHasChildren))
          tree.Timers().Start(ExpandTimer, tree.AutoExpandDelay());
      }
    }

    TDropEffect chosen = SuggestDropEffect(source, keys, allowed);
    if (!dragHooks_.DragOver(source, keys, dsDragMove, pt, mode, chosen)) chosen = deNone;
    effect = OleEffect(chosen) | (scrolling ? DROPEFFECT_SCROLL : 0);
    return S_OK;
  } catch (...) {
    LogCurrentException("Dragging over the tree");
    effect = DROPEFFECT_NONE;
    return E_UNEXPECTED;
  }
}

void TLazyTreeDragDrop::OLEDragLeave() {
  ForgetDropTarget();
  dragTree_.StopTimer(ScrollTimer);
  dragTree_.DoStateChange({}, {tsScrollPending, tsScrolling});
  drag_.autoScrollRequest = -1;
  RunGuarded([this] {
    TDropEffect none = deNone;
    dragHooks_.DragOver(nullptr, {}, dsDragLeave, QPoint(), dmNowhere, none);
  });
}

THResult TLazyTreeDragDrop::OLEDragDrop(QObject* source, const QMimeData* dataObject, TShiftState keys, QPoint pt,
                                    std::uint32_t& effect) {
  dragTree_.StopTimer(ExpandTimer);
  dragTree_.StopTimer(ScrollTimer);
  dragTree_.DoStateChange({}, {tsScrollPending, tsScrolling});
  THResult result = S_OK;
  const bool ran = RunGuarded([&] {
    // The drop decides as the last drag over did.
    std::uint32_t last = effect;
    if (OLEDragOver(source, keys, pt, last) != S_OK) {
      result = E_FAIL;
      effect = DROPEFFECT_NONE;
    } else {
      last &= ~DROPEFFECT_SCROLL;
      if (last != DROPEFFECT_NONE) {
        const QStringList formats = dataObject ? dataObject->formats() : QStringList();
        TDropEffect chosen = SingleEffect(last);
        dragHooks_.DragDrop(source, dataObject, formats, keys, pt, chosen, drag_.dropMode);
        last = OleEffect(chosen);
      }
      effect = last;
    }
  });
  if (!ran) {
    effect = DROPEFFECT_NONE;
    result = E_UNEXPECTED;
  }
  ForgetDropTarget();
  drag_.autoScrollRequest = -1;
  return result;
}

// ---- Auto-scroll ------------------------------------------------------------------------------------------

TAutoScrollDirections TLazyTreeDragDrop::AutoScrollDirections(QPoint pt) {
  TAutoScrollDirections directions;
  if (!CanAutoScroll()) return directions;
  const TBaseLazyTree& tree = dragTree_;
  const int zone = tree.DefaultNodeHeight();
  const int offsetX = tree.OffsetX(), offsetY = tree.OffsetY(), rangeX = tree.RangeX(), rangeY = tree.RangeY();
  const int width = tree.ClientWidth(), height = tree.ClientHeight();
  if (pt.x() < zone && offsetX < 0) directions.Include(adLeft);
  if (rangeX > width && pt.x() >= width - zone && offsetX > width - rangeX) directions.Include(adRight);
  if (pt.y() < zone && offsetY < 0) directions.Include(adUp);
  if (rangeY > height && pt.y() >= height - zone && offsetY > height - rangeY) directions.Include(adDown);
  const bool dropTarget = dragManager_ && dragManager_->IsDropTarget();
  if (tree.TreeStates().Intersects({tsOLEDragging, tsVCLDragging}) || dropTarget) {
    // A drag scrolls only the tree under the mouse, and only after the delay.
    if (!dropTarget || directions.Empty()) return {};
    const qint64 now = tree.Now();
    if (drag_.autoScrollRequest < 0) drag_.autoScrollRequest = now;
    if (now - drag_.autoScrollRequest < autoScrollDelay_) return {};
  }
  return directions;
}

bool TLazyTreeDragDrop::DoAutoScroll(QPoint pt) {
  TBaseLazyTree& tree = dragTree_;
  if (!CanAutoScroll() || tree.Timers().IsRunning(ScrollTimer)) return false;
  const int zone = tree.DefaultNodeHeight();
  const bool inZone = (pt.x() < zone && tree.OffsetX() < 0) || (pt.y() < zone && tree.OffsetY() < 0) ||
                      (tree.RangeX() > tree.ClientWidth() && pt.x() >= tree.ClientWidth() - zone) ||
                      (tree.RangeY() > tree.ClientHeight() && pt.y() >= tree.ClientHeight() - zone);
  if (!inZone) return false;
  tree.DoStateChange({tsScrollPending});
  tree.Timers().Start(ScrollTimer, autoScrollDelay_);
  return true;
}

bool TLazyTreeDragDrop::AutoScrollStep(QPoint pt) {
  TBaseLazyTree& tree = dragTree_;
  const qint64 now = tree.Now();
  if (drag_.lastAutoScrollStep >= 0 && now - drag_.lastAutoScrollStep < kMinimumTimerInterval) return false;
  const TAutoScrollDirections directions = AutoScrollDirections(pt);
  if (directions.Empty()) return false;
  // Inside the window one increment a step; outside, one per pixel beyond the edge.
  const int width = tree.ClientWidth(), height = tree.ClientHeight();
  const int vertical = std::min(tree.ScrollBarOptions().VerticalIncrement(), height);
  const int horizontal = tree.ScrollBarOptions().HorizontalIncrement();
  auto factor = [](int beyond) { return std::max(beyond, 1); };
  int dx = 0, dy = 0;
  if (directions.Contains(adUp)) dy = vertical * factor(-pt.y());
  if (directions.Contains(adDown)) dy = -vertical * factor(pt.y() - height);
  if (directions.Contains(adLeft)) dx = horizontal * factor(-pt.x());
  if (directions.Contains(adRight)) dx = -horizontal * factor(pt.x() - width);
  drag_.lastAutoScrollStep = now;
  return tree.SetOffsets(QPoint(tree.OffsetX() + dx, tree.OffsetY() + dy));
}

// ---- The drag source ----------------------------------------------------------------------------------------

void TLazyTreeDragDrop::CheckDragStart(QPoint viewportPos) {
  const TLazyTreeStates states = dragTree_.TreeStates();
  if (!states.Intersects({tsOLEDragPending, tsVCLDragPending}) || !states.Contains(tsLeftButtonDown)) return;
  if ((viewportPos - dragHooks_.PressPosition()).manhattanLength() < QApplication::startDragDistance()) return;
  BeginDrag();
}

// The dragged rows as they show, in an area of DragWidth × DragHeight around the press,
// become the drag's picture.
void TLazyTreeDragDrop::PrepareDragImage(QDrag& drag) {
  TBaseLazyTree& tree = dragTree_;
  const QPoint mouse = dragHooks_.PressPosition();
  const QPoint offset(tree.OffsetX(), tree.OffsetY());
  QRect window(mouse - offset - QPoint(dragWidth_ / 2, dragHeight_ / 2), QSize(dragWidth_, dragHeight_));
  if (dragImageKind_ == diMainColumnOnly && dragHooks_.ColumnCount() > 0 && dragHooks_.MainColumn() >= 0) {
    const QRect main = dragHooks_.ColumnBounds(dragHooks_.MainColumn());
    window.setLeft(std::max(window.left(), main.left()));
    window.setRight(std::min(window.right(), main.right()));
  }
  if (window.isValid()) {
    QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(tree.Color());
    {
      QPainter painter(&picture);
      tree.PaintTree(painter, window, QPoint(0, 0), TLTPaintSwitches{poDrawSelection, poColumnColor, poSelectedOnly});
    }
    const QPoint topLeft = tree.viewport()->mapToGlobal(window.topLeft() + QPoint(tree.OffsetX(), tree.OffsetY()));
    dragImage_->PrepareDrag(picture, topLeft, tree.viewport()->mapToGlobal(mouse), &drag);
  }
}

void TLazyTreeDragDrop::BeginDrag() {
  TBaseLazyTree& tree = dragTree_;
  if (tree.TreeStates().Intersects({tsOLEDragging, tsVCLDragging})) return;
  // The click that started this became a drag: no edit, and the selection it drags stays
  // as it is when the button comes up.
  tree.DoStateChange({}, {tsOLEDragPending, tsVCLDragPending, tsEditPending, tsToggleFocusedSelection, tsClearPending});
  tree.StopTimer(EditTimer);
  if (tree.IsEditing()) dragHooks_.CancelEdit();
  if (tree.HotNode()) dragHooks_.LeaveHotNode();
  if (PLazyNode focused = tree.FocusedNode(); focused && !focused->Has(nsSelected)) tree.AddToSelection(focused);
  drag_.selection = tree.SortedSelection(true);
  if (drag_.selection.isEmpty()) return;
  const TLazyTreeStates states = tree.TreeStates();
  drag_.button = states.Contains(tsRightButtonDown)    ? Qt::RightButton
                : states.Contains(tsMiddleButtonDown) ? Qt::MiddleButton
                                                      : Qt::LeftButton;
  // A class drag carries no data, only which tree it comes from.
  const bool classDrag = dragType_ == dtVCL;
  const TLazyTreeState dragging = classDrag ? tsVCLDragging : tsOLEDragging;
  tree.DoStateChange({dragging});

  QDrag drag(&tree);
  if (classDrag) {
    auto* data = new QMimeData;  // owned by the drag
    data->setData(ClassDragType(), EncodeTreeReference(tree.TreeId()));
    drag.setMimeData(data);
  } else {
    drag.setMimeData(dragHooks_.CreateDataObject(false).release());  // owned by the drag
  }
  if (DoDragImageWanted()) PrepareDragImage(drag);
  const Qt::DropActions allowed = DropActionsOf(dragOperations_);

  Qt::DropAction result = Qt::IgnoreAction;
  RunGuarded([&] { result = DragLoop ? DragLoop(drag, allowed) : drag.exec(allowed); });
  if (dragManager_) dragManager_->ForceDragLeave();
  dragImage_->EndDrag();
  tree.DoStateChange({}, {dragging});
  // Only the nodes still here after a move are deleted: those the target moved itself
  // have left the list already.
  const QVector<PLazyNode> left = drag_.selection;
  drag_.selection.clear();
  if (!classDrag && result == Qt::MoveAction && tree.TreeOptions().AutoOptions().Contains(toAutoDeleteMovedNodes) &&
      !left.isEmpty()) {
    TTreeUpdateGuard update(tree);
    for (qsizetype i = left.size() - 1; i >= 0; --i) tree.DeleteNode(left[i]);
  }
  // The button that started the drag is released now, where the mouse is.
  const Qt::MouseButton button = drag_.button;
  drag_.button = Qt::NoButton;
  const QPoint at = tree.viewport()->mapFromGlobal(QCursor::pos());
  tree.DoStateChange({}, {button == Qt::LeftButton    ? tsLeftButtonDown
                          : button == Qt::RightButton ? tsRightButtonDown
                                                      : tsMiddleButtonDown});
  dragHooks_.MouseUp(button, dragHooks_.HitAt(at));
}
