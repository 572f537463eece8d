#pragma once
// What a controller that moves the tree's states needs of the tree besides the state
// record: the owner hears of a real change before it is made, and the tree's timers.
#include "treeview/LazyTreeTypes.h"
#include "treeview/LazyTreeViewState.h"

class TLazyTreeStateHost {
public:
  // The owner's OnStateChange, before the record changes.
  virtual void StatesChanging(TLazyTreeStates Enter, TLazyTreeStates Leave) = 0;
  virtual void StartTimer(int Id, int Milliseconds) = 0;
  virtual void StopTimer(int Id) = 0;

protected:
  ~TLazyTreeStateHost() = default;
};

// Enters and leaves states in View; Host hears of it first when anything really changes.
inline void ChangeTreeStates(TLazyTreeViewState& View, TLazyTreeStateHost& Host, TLazyTreeStates Enter,
                             TLazyTreeStates Leave = {}) {
  if (!(Enter - View.states).Empty() || View.states.Intersects(Leave)) Host.StatesChanging(Enter, Leave);
  View.states = (View.states + Enter) - Leave;
}
