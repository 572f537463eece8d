#pragma once
// Sorting as a base of the control: sibling chains in the owner's order, one level or
// the whole tree (LazyTreeSorting.cpp). It relinks the nodes itself and reaches the
// owner's comparison through the owner-hooks base, the update depth and the position cache
// through hooks the tree attaches once.
#include "treeview/LazyTreeTypes.h"

#include <QVector>

#include <cstdint>
#include <functional>

class TBaseLazyTree;
class TLazyTreeOwnerHooks;

class TLazyTreeSorting {
public:
  virtual ~TLazyTreeSorting() = default;
  TLazyTreeSorting(const TLazyTreeSorting&) = delete;
  TLazyTreeSorting& operator=(const TLazyTreeSorting&) = delete;

  // Stable merge sort of Node's children (nil = the root) through OnCompareNodes over an
  // array of node pointers, relinked once; O(n log n) comparisons.
  virtual void SortChildren(PLazyNode Node, int Column, bool Ascending, bool DoInit);
  // Sorts every initialised level; Column -2 and below leave the order alone.
  virtual void SortTree(int Column, bool Ascending, bool DoInit);

protected:
  struct TSortingHooks {
    // A whole-tree sort is an update of its own, without the update's events.
    std::function<void(int Delta)> AdjustUpdateCount;
    // The position cache around a change of the links.
    std::function<void()> StopValidation;
    std::function<void()> RestartValidation;
    std::function<void()> InvalidateCache;
    // A sibling list was relinked and numbered whole.
    std::function<void(PLazyNode Parent)> ChildrenRenumbered;
  };
  // Only the pointers are kept: the tree is not built yet. Owner is the tree's own
  // owner-hooks base, whose comparison a sort calls directly.
  TLazyTreeSorting(TBaseLazyTree* Tree, TLazyTreeOwnerHooks* Owner) : sortTree_(*Tree), sortOwner_(*Owner) {}
  // Once, in the tree's constructor.
  void AttachSorting(TSortingHooks Hooks) { sortHooks_ = std::move(Hooks); }

private:
  // One sibling chain in the owner's order, relinked and renumbered.
  void SortSiblings(PLazyNode Node, int Column, bool Ascending);

  TBaseLazyTree& sortTree_;
  TLazyTreeOwnerHooks& sortOwner_;
  TSortingHooks sortHooks_;
  QVector<PLazyNode>* sortDescend_ = nullptr;  // where a whole-tree sort collects subtrees
};
