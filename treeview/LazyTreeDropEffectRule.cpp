/*
 * Picks a default effect from the drag's origin, then lets a held key choose another effect when
 * it is allowed.
 */
#include "treeview/LazyTreeDropEffectRule.h"

// The origin's default is tried first, then move, copy and link in that order.
TDropEffect SuggestedDropEffect(bool fromThisTree, TShiftState shift, TDropEffects allowed) {
  TDropEffect base = deNone;
  if (fromThisTree && allowed.Contains(deMove))
    base = deMove;
  else if (!fromThisTree && allowed.Contains(deCopy))
    base = deCopy;
  else if (allowed.Contains(deMove))
    base = deMove;
  else if (allowed.Contains(deCopy))
    base = deCopy;
  else if (allowed.Contains(deLink))
    base = deLink;
  // A key's effect that is not allowed falls back to the default: Ctrl from this tree with only
  // move allowed gives move.
  auto pick = [&](TDropEffect wanted) { return allowed.Contains(wanted) ? wanted : base; };
  const bool ctrl = shift.Contains(ssCtrl), sh = shift.Contains(ssShift), alt = shift.Contains(ssAlt);
  if (ctrl && sh) return pick(deLink);
  if (ctrl) return pick(deCopy);
  if (sh) return pick(deMove);
  if (alt) return pick(deLink);
  return base;
}
