#pragma once
// Sorting as a base of the control: sibling chains in the owner's order, one level or
// the whole tree (LazyTreeSorting.cpp). It relinks the nodes itself and reaches the
// owner's comparison, the update depth and the position cache through hooks the tree
// attaches once.
#include "treeview/LazyTreeTypes.h"

#include <QVector>

#include <cstdint>
#include <functional>

class TBaseLazyTree;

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
    // The owner's comparison (OnCompareNodes) and sort number (OnGetSortKey).
    std::function<int(PLazyNode Node1, PLazyNode Node2, int Column)> Compare;
    std::function<bool(PLazyNode Node, int Column, std::int64_t& Key)> SortKey;
    // A whole-tree sort is an update of its own, without the update's events.
    std::function<void(int Delta)> AdjustUpdateCount;
    // The position cache around a change of the links.
    std::function<void()> StopValidation;
    std::function<void()> RestartValidation;
    std::function<void()> InvalidateCache;
  };
  // Only the pointer is kept: the tree is not built yet.
  explicit TLazyTreeSorting(TBaseLazyTree* Tree) : sortTree_(*Tree) {}
  // Once, in the tree's constructor.
  void AttachSorting(TSortingHooks Hooks) { sortHooks_ = std::move(Hooks); }

private:
  // One sibling chain in the owner's order, relinked and renumbered.
  void SortSiblings(PLazyNode Node, int Column, bool Ascending);

  TBaseLazyTree& sortTree_;
  TSortingHooks sortHooks_;
  QVector<PLazyNode>* sortDescend_ = nullptr;  // where a whole-tree sort collects subtrees
};
