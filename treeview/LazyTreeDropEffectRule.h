#pragma once
// Which effect a drop gets, from where the drag comes, the keys held and what the drag
// allows. Every drop of the tree (the drag manager's and the class drag) asks here, so a
// change of the rule is a change of this unit alone. Needs no widget.
#include "treeview/LazyTreeTypes.h"

// FromThisTree: the drag started in the tree it is dropped on (a move is then the default,
// a copy for drags from elsewhere). Ctrl+Shift links, Ctrl copies, Shift moves, Alt links,
// each only when allowed; deNone when nothing is allowed.
TDropEffect SuggestedDropEffect(bool FromThisTree, TShiftState Shift, TDropEffects Allowed);
