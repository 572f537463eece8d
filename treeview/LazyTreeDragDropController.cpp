// Drag and drop: the tree as drop target (where a drop would go, auto-scroll at the edges,
// auto-expand of collapsed nodes, the owner's acceptance and the drop itself) and as drag
// source (the selection dragged with its picture, moved nodes deleted afterwards).
//
// Everything runs on the host's timers and clock: timer 1 opens a collapsed drop target
// after AutoExpandDelay, timer 4 scrolls at the edges after AutoScrollDelay, and no two
// scroll steps come closer than the shortest timer interval.
#include "treeview/LazyTreeDragDropController.h"

#include "treeview/LazySelection.h"
#include "treeview/LazyTreeDragImage.h"
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeDropEffectRule.h"
#include "treeview/LazyTreeDropEffects.h"
#include "treeview/LazyTreeReference.h"
#include "treeview/LazyTreeTimers.h"
#include "treeview/LazyTreeViewState.h"

#include "platform/ApplicationError.h"
#include "platform/Log.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>

TLazyTreeDragDropController::TLazyTreeDragDropController(TLazyTreeDragDropHost& host, TLazyTreeViewState& view,
                                                         TLazySelection& selection, TLazyTreeDragSettings& settings,
                                                         TLazyTreeDragState& drag,
                                                         std::unique_ptr<TLTDragManager>& manager, TLTDragImage& image)
    : host_(host),
      view_(view),
      selection_(selection),
      settings_(settings),
      drag_(drag),
      manager_(manager),
      image_(image) {}

TLTDragManager* TLazyTreeDragDropController::DragManager() {
  if (!manager_ && host_.MiscOptions().Contains(toAcceptOLEDrop)) manager_ = host_.CreateDragManager();
  return manager_.get();
}

bool TLazyTreeDragDropController::CanAutoScroll() const {
  // Auto-scrolling follows a drag, a held left or middle button, or the owner's wish; it
  // only runs while a button is down, a drag runs or the wheel pans.
  // A drag runs for the tree it comes from and for the tree it is over.
  const TLazyTreeStates states = view_.states;
  const bool dragging = states.Intersects({tsOLEDragging, tsVCLDragging}) || (manager_ && manager_->IsDropTarget());
  const bool possible = dragging || states.Intersects({tsLeftButtonDown, tsMiddleButtonDown}) ||
                        host_.AutoOptions().Contains(toAutoScroll);
  const bool active = dragging || states.Intersects({tsLeftButtonDown, tsMiddleButtonDown, tsRightButtonDown}) ||
                      states.Contains(tsWheelPanning);
  return possible && active;
}

TDropEffect TLazyTreeDragDropController::SuggestDropEffect(QObject* source, TShiftState shift,
                                                           TDropEffects allowed) const {
  return SuggestedDropEffect(source == host_.DragObject(), shift, allowed);
}

// ---- Where a drop goes ------------------------------------------------------------------------------

TDropMode TLazyTreeDragDropController::DropModeAt(PLazyNode node, const THitInfo& hit, QPoint pt) {
  if (!node || node == host_.RootNode()) return dmNowhere;
  if (hit.HitPositions.Intersects({hpOnNormalIcon, hpOnStateIcon, hpOnLabel}) ||
      !host_.PaintOptions().Contains(toShowDropmark))
    return dmOnNode;
  // The row's middle pixel row belongs to the node itself.
  const int offset = pt.y() - (host_.NodeTop(node) + view_.offsetY);
  const int middle = host_.NodeHeight(node) / 2;
  return offset < middle ? dmAbove : offset == middle ? dmOnNode : dmBelow;
}

void TLazyTreeDragDropController::ForgetDropTarget() {
  host_.StopTimer(ExpandTimer);
  host_.SetDropTarget(nullptr, dmNowhere);
}

// ---- The drop target ---------------------------------------------------------------------------------

THResult TLazyTreeDragDropController::OLEDragEnter(QObject* source, TShiftState keys, QPoint pt,
                                                   std::uint32_t& effect) {
  try {
    drag_.autoScrollRequest = -1;
    drag_.lastPoint = pt;
    TDropEffect chosen = SuggestDropEffect(source, keys, EffectsOf(effect));
    const THitInfo hit = host_.HitAt(pt);
    const TDropMode mode = DropModeAt(hit.HitNode, hit, pt);
    if (host_.DragOver(source, keys, dsDragEnter, pt, mode, chosen))
      host_.SetDropTarget(hit.HitNode, mode);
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

THResult TLazyTreeDragDropController::OLEDragOver(QObject* source, TShiftState keys, QPoint pt, std::uint32_t& effect) {
  try {
    drag_.lastPoint = pt;
    const TDropEffects allowed = EffectsOf(effect);
    DoAutoScroll(pt);
    AutoScrollStep(pt);
    const bool scrolling = !AutoScrollDirections(pt).Empty();

    const THitInfo hit = host_.HitAt(pt);
    PLazyNode node = hit.HitNode;
    // In report mode only the main column's label and images take a drop.
    if (node && host_.MiscOptions().Contains(toReportMode) &&
        (hit.HitColumn != host_.MainColumn() ||
         !hit.HitPositions.Intersects({hpOnLabel, hpOnNormalIcon, hpOnStateIcon})))
      node = nullptr;
    const TDropMode mode = DropModeAt(node, hit, pt);
    if (node != drag_.dropTarget || mode != drag_.dropMode) {
      const bool newNode = node != drag_.dropTarget;
      host_.SetDropTarget(node, mode);
      if (newNode) {
        host_.StopTimer(ExpandTimer);
        if (node && host_.AutoOptions().Contains(toAutoDropExpand) && node->Has(nsHasChildren))
          host_.StartTimer(ExpandTimer, host_.AutoExpandDelay());
      }
    }

    TDropEffect chosen = SuggestDropEffect(source, keys, allowed);
    if (!host_.DragOver(source, keys, dsDragMove, pt, mode, chosen)) chosen = deNone;
    effect = OleEffect(chosen) | (scrolling ? DROPEFFECT_SCROLL : 0);
    return S_OK;
  } catch (...) {
    LogCurrentException("Dragging over the tree");
    effect = DROPEFFECT_NONE;
    return E_UNEXPECTED;
  }
}

void TLazyTreeDragDropController::OLEDragLeave() {
  ForgetDropTarget();
  host_.StopTimer(ScrollTimer);
  host_.ChangeStates({}, {tsScrollPending, tsScrolling});
  drag_.autoScrollRequest = -1;
  RunGuarded([this] {
    TDropEffect none = deNone;
    host_.DragOver(nullptr, {}, dsDragLeave, QPoint(), dmNowhere, none);
  });
}

THResult TLazyTreeDragDropController::OLEDragDrop(QObject* source, const QMimeData* dataObject, TShiftState keys,
                                                  QPoint pt, std::uint32_t& effect) {
  host_.StopTimer(ExpandTimer);
  host_.StopTimer(ScrollTimer);
  host_.ChangeStates({}, {tsScrollPending, tsScrolling});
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
        host_.DragDrop(source, dataObject, formats, keys, pt, chosen, drag_.dropMode);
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

// ---- The class drag ----------------------------------------------------------------------------------

bool TLazyTreeDragDropController::ClassDragOver(QObject* source, TShiftState keys, TDragState state, QPoint pt,
                                                Qt::DropActions allowed, Qt::DropAction& action) {
  bool accepted = false;
  RunGuarded([&] {
    if (state == dsDragEnter) host_.ChangeStates({tsVCLDragging}, {});
    if (state == dsDragMove) DoAutoScroll(pt);
    PLazyNode node = nullptr;
    TDropMode mode = dmNowhere;
    if (state != dsDragLeave) {
      const THitInfo hit = host_.HitAt(pt);
      node = hit.HitNode;
      mode = DropModeAt(node, hit, pt);
    }
    TDropEffect effect = SuggestDropEffect(source, keys, EffectsOf(OleEffects(allowed)));
    const bool accept = host_.DragOver(source, keys, state, pt, mode, effect);
    if (state == dsDragLeave) {
      ForgetDropTarget();
      host_.ChangeStates({}, {tsVCLDragging});
      return;
    }
    host_.SetDropTarget(accept ? node : nullptr, mode);
    action = accept ? QtAction(OleEffect(effect)) : Qt::IgnoreAction;
    accepted = accept;
  });
  return accepted;
}

void TLazyTreeDragDropController::ClassDragDrop(QObject* source, TShiftState keys, QPoint pt, Qt::DropActions allowed,
                                                Qt::DropAction& action) {
  const bool ran = RunGuarded([&] {
    TDropEffect effect = SuggestDropEffect(source, keys, EffectsOf(OleEffects(allowed)));
    host_.DragDrop(source, nullptr, {}, keys, pt, effect, drag_.dropMode);
    action = QtAction(OleEffect(effect));
  });
  if (!ran) action = Qt::IgnoreAction;
  ForgetDropTarget();
  host_.ChangeStates({}, {tsVCLDragging});
}

// ---- Auto-scroll ------------------------------------------------------------------------------------------

TAutoScrollDirections TLazyTreeDragDropController::AutoScrollDirections(QPoint pt) {
  TAutoScrollDirections directions;
  if (!CanAutoScroll()) return directions;
  const int zone = host_.DefaultNodeHeight();
  const int offsetX = view_.offsetX, offsetY = view_.offsetY, rangeX = view_.rangeX, rangeY = view_.rangeY;
  const QSize client = host_.ClientSize();
  const int width = client.width(), height = client.height();
  if (pt.x() < zone && offsetX < 0) directions.Include(adLeft);
  if (rangeX > width && pt.x() >= width - zone && offsetX > width - rangeX) directions.Include(adRight);
  if (pt.y() < zone && offsetY < 0) directions.Include(adUp);
  if (rangeY > height && pt.y() >= height - zone && offsetY > height - rangeY) directions.Include(adDown);
  const bool dropTarget = manager_ && manager_->IsDropTarget();
  if (view_.states.Intersects({tsOLEDragging, tsVCLDragging}) || dropTarget) {
    // A drag scrolls only the tree under the mouse, and only after the delay.
    if (!dropTarget || directions.Empty()) return {};
    const qint64 now = host_.Now();
    if (drag_.autoScrollRequest < 0) drag_.autoScrollRequest = now;
    if (now - drag_.autoScrollRequest < settings_.AutoScrollDelay()) return {};
  }
  return directions;
}

bool TLazyTreeDragDropController::DoAutoScroll(QPoint pt) {
  if (!CanAutoScroll() || host_.TimerRunning(ScrollTimer)) return false;
  const int zone = host_.DefaultNodeHeight();
  const QSize client = host_.ClientSize();
  const bool inZone = (pt.x() < zone && view_.offsetX < 0) || (pt.y() < zone && view_.offsetY < 0) ||
                      (view_.rangeX > client.width() && pt.x() >= client.width() - zone) ||
                      (view_.rangeY > client.height() && pt.y() >= client.height() - zone);
  if (!inZone) return false;
  host_.ChangeStates({tsScrollPending}, {});
  host_.StartTimer(ScrollTimer, settings_.AutoScrollDelay());
  return true;
}

bool TLazyTreeDragDropController::AutoScrollStep(QPoint pt) {
  const qint64 now = host_.Now();
  if (drag_.lastAutoScrollStep >= 0 && now - drag_.lastAutoScrollStep < kMinimumTimerInterval) return false;
  const TAutoScrollDirections directions = AutoScrollDirections(pt);
  if (directions.Empty()) return false;
  // Inside the window one increment a step; outside, one per pixel beyond the edge.
  const QSize client = host_.ClientSize();
  const int width = client.width(), height = client.height();
  const QPoint increments = host_.ScrollIncrements();
  const int vertical = std::min(increments.y(), height);
  const int horizontal = increments.x();
  auto factor = [](int beyond) { return std::max(beyond, 1); };
  int dx = 0, dy = 0;
  if (directions.Contains(adUp)) dy = vertical * factor(-pt.y());
  if (directions.Contains(adDown)) dy = -vertical * factor(pt.y() - height);
  if (directions.Contains(adLeft)) dx = horizontal * factor(-pt.x());
  if (directions.Contains(adRight)) dx = -horizontal * factor(pt.x() - width);
  drag_.lastAutoScrollStep = now;
  return host_.SetOffsets(QPoint(view_.offsetX + dx, view_.offsetY + dy));
}

// ---- The drag source ----------------------------------------------------------------------------------------

void TLazyTreeDragDropController::CheckDragStart(QPoint viewportPos) {
  const TLazyTreeStates states = view_.states;
  if (!states.Intersects({tsOLEDragPending, tsVCLDragPending}) || !states.Contains(tsLeftButtonDown)) return;
  if ((viewportPos - host_.PressPosition()).manhattanLength() < QApplication::startDragDistance()) return;
  BeginDrag();
}

// The dragged rows as they show, in an area of DragWidth × DragHeight around the press,
// become the drag's picture.
void TLazyTreeDragDropController::PrepareDragImage(QDrag& drag) {
  const QPoint mouse = host_.PressPosition();
  const QPoint offset(view_.offsetX, view_.offsetY);
  const int width = settings_.DragWidth(), height = settings_.DragHeight();
  QRect window(mouse - offset - QPoint(width / 2, height / 2), QSize(width, height));
  if (settings_.DragImageKind() == diMainColumnOnly && host_.ColumnCount() > 0 && host_.MainColumn() >= 0) {
    const QRect main = host_.ColumnBounds(host_.MainColumn());
    window.setLeft(std::max(window.left(), main.left()));
    window.setRight(std::min(window.right(), main.right()));
  }
  if (!window.isValid()) return;
  const QImage picture = host_.PaintDraggedRows(window);
  const QPoint topLeft = host_.WindowToGlobal(window.topLeft() + QPoint(view_.offsetX, view_.offsetY));
  image_.PrepareDrag(picture, topLeft, host_.WindowToGlobal(mouse), &drag);
}

void TLazyTreeDragDropController::BeginDrag() {
  if (view_.states.Intersects({tsOLEDragging, tsVCLDragging})) return;
  // The click that started this became a drag: no edit, and the selection it drags stays
  // as it is when the button comes up.
  host_.ChangeStates({}, {tsOLEDragPending, tsVCLDragPending, tsEditPending, tsToggleFocusedSelection, tsClearPending});
  host_.StopTimer(EditTimer);
  if (host_.IsEditing()) host_.CancelEdit();
  // The node under the mouse stops being hot.
  if (PLazyNode old = view_.hotNode) {
    view_.hotNode = nullptr;
    host_.HotChange(old, nullptr);
  }
  if (PLazyNode focused = view_.focusedNode; focused && !focused->Has(nsSelected)) host_.AddToSelection(focused);
  drag_.selection = selection_.InTreeOrder(true);
  if (drag_.selection.isEmpty()) return;
  const TLazyTreeStates states = view_.states;
  drag_.button = states.Contains(tsRightButtonDown)    ? Qt::RightButton
                 : states.Contains(tsMiddleButtonDown) ? Qt::MiddleButton
                                                       : Qt::LeftButton;
  // A class drag carries no data, only which tree it comes from.
  const bool classDrag = settings_.DragType() == dtVCL;
  const TLazyTreeState dragging = classDrag ? tsVCLDragging : tsOLEDragging;
  host_.ChangeStates({dragging}, {});

  QDrag drag(host_.DragObject());
  if (classDrag) {
    auto* data = new QMimeData;  // owned by the drag
    data->setData(ClassDragType(), EncodeTreeReference(host_.TreeId()));
    drag.setMimeData(data);
  } else {
    drag.setMimeData(host_.CreateDataObject(false).release());  // owned by the drag
  }
  if (DragImageWanted()) PrepareDragImage(drag);
  const Qt::DropActions allowed = DropActionsOf(settings_.DragOperations());

  Qt::DropAction result = Qt::IgnoreAction;
  RunGuarded([&] { result = settings_.DragLoop ? settings_.DragLoop(drag, allowed) : drag.exec(allowed); });
  if (manager_) manager_->ForceDragLeave();
  image_.EndDrag();
  host_.ChangeStates({}, {dragging});
  // Only the nodes still here after a move are deleted: those the target moved itself
  // have left the list already.
  const QVector<PLazyNode> left = drag_.selection;
  drag_.selection.clear();
  if (!classDrag && result == Qt::MoveAction && host_.AutoOptions().Contains(toAutoDeleteMovedNodes) && !left.isEmpty())
    host_.DeleteNodes(left);
  // The button that started the drag is released now, where the mouse is.
  const Qt::MouseButton button = drag_.button;
  drag_.button = Qt::NoButton;
  host_.ChangeStates({}, {button == Qt::LeftButton    ? tsLeftButtonDown
                          : button == Qt::RightButton ? tsRightButtonDown
                                                      : tsMiddleButtonDown});
  host_.MouseUp(button, host_.HitAt(host_.CursorInWindow()));
}
