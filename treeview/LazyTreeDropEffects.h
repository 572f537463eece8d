#pragma once
// The drop effects in the three forms a drag meets: the tree's effect sets, the effect
// bits the drag manager and the owner's events pass, and Qt's drop actions. Needs no
// widget. Also the MIME type of the class drag (DragType dtVCL), which carries only the
// tree it comes from.
#include "treeview/LazyTreeControlTypes.h"

#include <QString>
#include <Qt>

#include <cstdint>

inline QString ClassDragType() { return QStringLiteral("application/x-lazy-tree-class-drag"); }

inline TDropEffects EffectsOf(std::uint32_t effect) {
  TDropEffects set;
  if (effect & DROPEFFECT_COPY) set.Include(deCopy);
  if (effect & DROPEFFECT_MOVE) set.Include(deMove);
  if (effect & DROPEFFECT_LINK) set.Include(deLink);
  return set;
}

inline std::uint32_t OleEffect(TDropEffect effect) {
  switch (effect) {
    case deCopy: return DROPEFFECT_COPY;
    case deMove: return DROPEFFECT_MOVE;
    case deLink: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
  }
}

// The one effect a set of effect bits stands for (the first of move, copy, link).
inline TDropEffect SingleEffect(std::uint32_t effect) {
  if (effect & DROPEFFECT_MOVE) return deMove;
  if (effect & DROPEFFECT_COPY) return deCopy;
  if (effect & DROPEFFECT_LINK) return deLink;
  return deNone;
}

inline std::uint32_t OleEffects(Qt::DropActions actions) {
  return (actions & Qt::CopyAction ? DROPEFFECT_COPY : 0) | (actions & Qt::MoveAction ? DROPEFFECT_MOVE : 0) |
         (actions & Qt::LinkAction ? DROPEFFECT_LINK : 0);
}

inline Qt::DropAction QtAction(std::uint32_t effect) {
  switch (SingleEffect(effect)) {
    case deCopy: return Qt::CopyAction;
    case deMove: return Qt::MoveAction;
    case deLink: return Qt::LinkAction;
    default: return Qt::IgnoreAction;
  }
}

// The drop actions a drag allows: its operations, or all of them when none is set.
inline Qt::DropActions DropActionsOf(TDragOperations operations) {
  if (operations.Empty()) operations = TDragOperations{doCopy, doMove, doLink};
  Qt::DropActions allowed;
  if (operations.Contains(doCopy)) allowed |= Qt::CopyAction;
  if (operations.Contains(doMove)) allowed |= Qt::MoveAction;
  if (operations.Contains(doLink)) allowed |= Qt::LinkAction;
  return allowed;
}
