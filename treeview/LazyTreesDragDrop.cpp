// Qt's drag events over the tree: a class drag (DragType dtVCL) is handled here, every
// other drag goes to the drag manager, which calls the drop target side of the drag base
// (LazyTreeDragDrop.cpp).
#include "treeview/LazyTreeDragManager.h"
#include "treeview/LazyTreeDropEffects.h"
#include "treeview/LazyTreeReference.h"
#include "treeview/LazyTrees.h"

#include "platform/ApplicationError.h"

#include <QDragEnterEvent>
#include <QMimeData>

// The class drag over and onto the tree.
struct TBaseLazyTree::TDragSteps {
  // Handles enter, move and leave of a class drag. It resolves the source from the drag data and
  // finds the node and drop mode under the point. It then lets DoDragOver judge the suggested
  // effect and returns whether the drag was accepted, with the matching Qt action written to
  // action.
  static bool ClassDragOver(TBaseLazyTree& t, const QMimeData* data, TShiftState keys, TDragState state, QPoint pt,
                            Qt::DropActions allowed, Qt::DropAction& action);
  static void ClassDragDrop(TBaseLazyTree& t, const QMimeData* data, TShiftState keys, QPoint pt,
                            Qt::DropActions allowed, Qt::DropAction& action);
};

// ---- Qt's drag events reach the drag manager ------------------------------------------------------------

bool TBaseLazyTree::TDragSteps::ClassDragOver(TBaseLazyTree& t, const QMimeData* data, TShiftState keys,
                                              TDragState state, QPoint pt, Qt::DropActions allowed,
                                              Qt::DropAction& action) {
  // Stays false on leave, where the body returns before setting it.
  bool accepted = false;
  RunGuarded([&] {
    QObject* source = ResolveTreeReference(data->data(ClassDragType()));
    // tsVCLDragging is what dragMoveEvent, dragLeaveEvent and dropEvent check before routing a
    // class drag here instead of to the drag manager.
    if (state == dsDragEnter) t.DoStateChange({tsVCLDragging});
    if (state == dsDragMove) t.DoAutoScroll(pt);
    PLazyNode node = nullptr;
    TDropMode mode = dmNowhere;
    // On leave there is no hit test, so DoDragOver sees a null node and dmNowhere.
    if (state != dsDragLeave) {
      const THitInfo hit = t.HitAt(pt);
      node = hit.HitNode;
      mode = t.DropModeAt(node, hit, pt);
    }
    // The allowed Qt actions go through their OLE bits into the effect set from which
    // SuggestDropEffect picks.
    TDropEffect effect = t.SuggestDropEffect(source, keys, EffectsOf(OleEffects(allowed)));
    const bool accept = t.DoDragOver(source, keys, state, pt, mode, effect);
    // DoDragOver is still told about the leave before the target is forgotten and the class drag
    // state ends.
    if (state == dsDragLeave) {
      t.ForgetDropTarget();
      t.DoStateChange({}, {tsVCLDragging});
      return;
    }
    // A refused drag shows no target node, but the drop mode under the point is still stored.
    t.SetDropTarget(accept ? node : nullptr, mode);
    action = accept ? QtAction(OleEffect(effect)) : Qt::IgnoreAction;
    accepted = accept;
  });
  return accepted;
}

// Drops a class drag with the drop mode kept from the last move. The Qt action reported is taken
// from the effect once DoDragDrop has run.
void TBaseLazyTree::TDragSteps::ClassDragDrop(TBaseLazyTree& t, const QMimeData* data, TShiftState keys, QPoint pt,
                                              Qt::DropActions allowed, Qt::DropAction& action) {
  QObject* source = ResolveTreeReference(data->data(ClassDragType()));
  const bool ran = RunGuarded([&] {
    TDropEffect effect = t.SuggestDropEffect(source, keys, EffectsOf(OleEffects(allowed)));
    t.DoDragDrop(source, nullptr, {}, keys, pt, effect, t.drag_.dropMode);
    action = QtAction(OleEffect(effect));
  });
  // When the guarded body did not run through, the drop counts as ignored and dropEvent ignores
  // the event; the target and state are cleared in either case.
  if (!ran) action = Qt::IgnoreAction;
  t.ForgetDropTarget();
  t.DoStateChange({}, {tsVCLDragging});
}

void TBaseLazyTree::dragEnterEvent(QDragEnterEvent* e) {
  // A class drag is accepted at enter even when ClassDragOver refuses it, with IgnoreAction as its
  // action, so that the following moves still arrive here.
  if (e->mimeData() && e->mimeData()->hasFormat(ClassDragType())) {
    Qt::DropAction action = Qt::IgnoreAction;
    TDragSteps::ClassDragOver(*this, e->mimeData(), ShiftStateOf(e->modifiers(), e->buttons()), dsDragEnter,
                              e->position().toPoint(), e->possibleActions(), action);
    e->setDropAction(action);
    return e->accept();
  }
  // Without a drag manager from DragManager(), any other drag is refused at once.
  if (!DragManager()) return e->ignore();
  std::uint32_t effect = OleEffects(e->possibleActions());
  dragManager_->DragEnter(e->mimeData(), ShiftStateOf(e->modifiers(), e->buttons()), e->position().toPoint(), effect);
  // The enter is always taken so that moves arrive: the owner may accept further on.
  e->setDropAction(QtAction(effect));
  e->accept();
}

// A class drag is handled here only after dragEnterEvent set tsVCLDragging; a refused move is
// ignored so Qt shows that no drop is possible.
void TBaseLazyTree::dragMoveEvent(QDragMoveEvent* e) {
  if (view_.states.Contains(tsVCLDragging) && e->mimeData() && e->mimeData()->hasFormat(ClassDragType())) {
    Qt::DropAction action = Qt::IgnoreAction;
    if (!TDragSteps::ClassDragOver(*this, e->mimeData(), ShiftStateOf(e->modifiers(), e->buttons()), dsDragMove,
                                   e->position().toPoint(), e->possibleActions(), action))
      return e->ignore();
    e->setDropAction(action);
    return e->accept();
  }
  // Other drags go on only while the drag manager is a drop target.
  if (!dragManager_ || !dragManager_->IsDropTarget()) return e->ignore();
  std::uint32_t effect = OleEffects(e->possibleActions());
  dragManager_->DragOver(ShiftStateOf(e->modifiers(), e->buttons()), e->position().toPoint(), effect);
  // The effect left after DragOver decides the answer: none means the move is ignored.
  if (QtAction(effect) == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(QtAction(effect));
  e->accept();
}

void TBaseLazyTree::dragLeaveEvent(QDragLeaveEvent* e) {
  if (view_.states.Contains(tsVCLDragging)) {
    QMimeData none;
    Qt::DropAction action = Qt::IgnoreAction;
    // Leave carries no data or point, so an empty mime object and an empty key state stand for the
    // leave step.
    TDragSteps::ClassDragOver(*this, &none, {}, dsDragLeave, QPoint(), {}, action);
  }
  // The manager is told of every leave, whatever kind of drag it was.
  if (dragManager_) dragManager_->DragLeave();
  e->accept();
}

void TBaseLazyTree::dropEvent(QDropEvent* e) {
  if (view_.states.Contains(tsVCLDragging) && e->mimeData() && e->mimeData()->hasFormat(ClassDragType())) {
    Qt::DropAction action = Qt::IgnoreAction;
    TDragSteps::ClassDragDrop(*this, e->mimeData(), ShiftStateOf(e->modifiers(), e->buttons()), e->position().toPoint(),
                              e->possibleActions(), action);
    if (action == Qt::IgnoreAction) return e->ignore();
    e->setDropAction(action);
    return e->accept();
  }
  // Without a drag manager acting as drop target, a drop that is not a class drag is refused.
  if (!dragManager_ || !dragManager_->IsDropTarget()) return e->ignore();
  std::uint32_t effect = OleEffects(e->possibleActions());
  dragManager_->Drop(e->mimeData(), ShiftStateOf(e->modifiers(), e->buttons()), e->position().toPoint(), effect);
  if (QtAction(effect) == Qt::IgnoreAction) return e->ignore();
  e->setDropAction(QtAction(effect));
  e->accept();
}
