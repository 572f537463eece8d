// Qt's drag events over the tree: a class drag (DragType dtVCL) and every other drag (through
// the drag manager) go to the drag-and-drop controller (LazyTreeDragDropController.cpp).
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeDropEffects.h"
#include "treeview/LazyTreeReference.h"
#include "treeview/LazyTrees.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace {
// The tree of this process a class drag comes from.
QObject* ClassDragSource(const QMimeData* data) { return ResolveTreeReference(data->data(ClassDragType())); }
}  // namespace

// These forwarders hand the drag calls and the drop-effect suggestion unchanged to the
// drag-and-drop controller.
THResult TBaseLazyTree::OLEDragEnter(QObject* source, TShiftState keys, QPoint pt, std::uint32_t& effect) {
  return dragDrop_.OLEDragEnter(source, keys, pt, effect);
}

THResult TBaseLazyTree::OLEDragOver(QObject* source, TShiftState keys, QPoint pt, std::uint32_t& effect) {
  return dragDrop_.OLEDragOver(source, keys, pt, effect);
}

THResult TBaseLazyTree::OLEDragDrop(QObject* source, const QMimeData* data, TShiftState keys, QPoint pt,
                                    std::uint32_t& effect) {
  return dragDrop_.OLEDragDrop(source, data, keys, pt, effect);
}

TDropEffect TBaseLazyTree::SuggestDropEffect(QObject* source, TShiftState shift, TDropEffects allowed) const {
  return dragDrop_.SuggestDropEffect(source, shift, allowed);
}

// ---- Qt's drag events reach the drag manager ------------------------------------------------------------

void TBaseLazyTree::dragEnterEvent(QDragEnterEvent* e) {
  // A class drag is recognised by its format, and its source tree is resolved from the reference
  // in the mime data. The enter is always accepted, with whatever action the controller chose.
  if (e->mimeData() && e->mimeData()->hasFormat(ClassDragType())) {
    Qt::DropAction action = Qt::IgnoreAction;
    dragDrop_.ClassDragOver(ClassDragSource(e->mimeData()), ShiftStateOf(e->modifiers(), e->buttons()), dsDragEnter,
                            e->position().toPoint(), e->possibleActions(), action);
    e->setDropAction(action);
    return e->accept();
  }
  // DragManager() is called here rather than reading dragManager_; without a manager, other drags
  // are ignored.
  if (!DragManager()) return e->ignore();
  // Qt's possible actions are converted into the effect bitmask for the manager, and the manager's
  // answer is converted back.
  std::uint32_t effect = OleEffects(e->possibleActions());
  dragManager_->DragEnter(e->mimeData(), ShiftStateOf(e->modifiers(), e->buttons()), e->position().toPoint(), effect);
  // The enter is always taken so that moves arrive: the owner may accept further on.
  e->setDropAction(QtAction(effect));
  e->accept();
}

void TBaseLazyTree::dragMoveEvent(QDragMoveEvent* e) {
  // A class drag is handled on move only once tsVCLDragging is set; when the controller answers
  // false, the move is rejected.
  if (view_.states.Contains(tsVCLDragging) && e->mimeData() && e->mimeData()->hasFormat(ClassDragType())) {
    Qt::DropAction action = Qt::IgnoreAction;
    if (!dragDrop_.ClassDragOver(ClassDragSource(e->mimeData()), ShiftStateOf(e->modifiers(), e->buttons()), dsDragMove,
                                 e->position().toPoint(), e->possibleActions(), action))
      return e->ignore();
    e->setDropAction(action);
    return e->accept();
  }
  // Other drags need an existing manager that is currently a drop target.
  if (!dragManager_ || !dragManager_->IsDropTarget()) return e->ignore();
  std::uint32_t effect = OleEffects(e->possibleActions());
  dragManager_->DragOver(ShiftStateOf(e->modifiers(), e->buttons()), e->position().toPoint(), effect);
  // An effect that maps to no action rejects this position, so Qt shows the drop as refused.
  if (QtAction(effect) == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(QtAction(effect));
  e->accept();
}

void TBaseLazyTree::dragLeaveEvent(QDragLeaveEvent* e) {
  // A class drag in progress is told of the leave with no source and an empty state.
  if (view_.states.Contains(tsVCLDragging)) {
    Qt::DropAction action = Qt::IgnoreAction;
    dragDrop_.ClassDragOver(nullptr, {}, dsDragLeave, QPoint(), {}, action);
  }
  // The manager hears the leave as well, and the event is always accepted.
  if (dragManager_) dragManager_->DragLeave();
  e->accept();
}

void TBaseLazyTree::dropEvent(QDropEvent* e) {
  // A class drop is rejected when the controller leaves the action at IgnoreAction.
  if (view_.states.Contains(tsVCLDragging) && e->mimeData() && e->mimeData()->hasFormat(ClassDragType())) {
    Qt::DropAction action = Qt::IgnoreAction;
    dragDrop_.ClassDragDrop(ClassDragSource(e->mimeData()), ShiftStateOf(e->modifiers(), e->buttons()),
                            e->position().toPoint(), e->possibleActions(), action);
    if (action == Qt::IgnoreAction) return e->ignore();
    e->setDropAction(action);
    return e->accept();
  }
  // Other drops follow the same path as moves: they need a manager that is a drop target, and an
  // effect of none rejects them.
  if (!dragManager_ || !dragManager_->IsDropTarget()) return e->ignore();
  std::uint32_t effect = OleEffects(e->possibleActions());
  dragManager_->Drop(e->mimeData(), ShiftStateOf(e->modifiers(), e->buttons()), e->position().toPoint(), effect);
  if (QtAction(effect) == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(QtAction(effect));
  e->accept();
}
