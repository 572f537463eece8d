#pragma once
// Sorting sibling chains in the owner's order, one level or the whole tree
// (LazyTreeSorting.cpp). The sorter relinks the nodes in the node store itself; it asks
// the owner for the order through TLazyTreeSortOwner, whose operations are the tree's own
// owner operations (DoCompare, DoGetSortKey), so a comparison is one virtual call; it asks
// the tree for the rest through TLazyTreeSortHost. A whole-tree sort is an update of its
// own: it moves the update depth in the view state record.
#include "treeview/LazyTreeCache.h"
#include "treeview/LazyTreeTypes.h"

#include <QVector>

#include <cstdint>
#include <memory>
#include <vector>

class TLazyNodeStore;
struct TLazyTreeSortBuffers;
struct TLazyTreeViewState;

// The owner's order of two nodes and a node's sort number, as a sort asks them a million
// times.
class TLazyTreeSortOwner {
public:
  virtual int DoCompare(PLazyNode Node1, PLazyNode Node2, int Column) = 0;
  // False when the owner keeps no sort number for Node in Column (see OnGetSortKey).
  virtual bool DoGetSortKey(PLazyNode Node, int Column, std::int64_t& Key) = 0;

protected:
  ~TLazyTreeSortOwner() = default;
};

// What a sort needs of the tree around the owner's order.
class TLazyTreeSortHost {
public:
  // Ends a pending or open edit before the nodes move; false when the edit refuses to end.
  virtual bool EndEditBeforeSort() = 0;
  virtual void InitializeNode(PLazyNode Node) = 0;
  virtual void InitializeChildren(PLazyNode Node) = 0;
  // The position cache around a change of the links.
  virtual void StopValidation() = 0;
  virtual void RestartValidation() = 0;
  virtual void InvalidateCache() = 0;
  // The position cache of rows relinked in display order (see TLazyTreeLayouter); a host
  // without one invalidates.
  virtual void AdoptPositionCache(TCache Entries) {
    (void)Entries;
    InvalidateCache();
  }
  // The rows are repainted once the tree is outside any update.
  virtual void InvalidateTree() = 0;

protected:
  ~TLazyTreeSortHost() = default;
};

class TLazyTreeSorter {
public:
  TLazyTreeSorter(TLazyTreeSortHost& Host, TLazyTreeSortOwner& Owner, TLazyNodeStore& Store,
                  TLazyTreeViewState& View);
  ~TLazyTreeSorter();
  TLazyTreeSorter(const TLazyTreeSorter&) = delete;
  TLazyTreeSorter& operator=(const TLazyTreeSorter&) = delete;

  // Stable merge sort of Node's children (nil = the root) through the owner's comparison
  // over an array of node pointers, relinked once; O(n log n) comparisons.
  void SortChildren(PLazyNode Node, int Column, bool Ascending, bool DoInit);
  // Sorts every initialised level; Column -2 and below leave the order alone.
  void SortTree(int Column, bool Ascending, bool DoInit);
  // Parent's children in their order, as an owner keeps them: the next sort of Parent
  // takes them instead of following the sibling links, a cache miss a node once an
  // earlier sort scattered them over the pool. Taken only while no sibling list changed.
  // An owner that keeps no copy of its own hands the list over (moves it in).
  void KnowChildOrder(PLazyNode Parent, std::vector<PLazyNode> Children);
  // Parent's children in their order as the last sort left them, while no sibling list
  // changed since; nil otherwise.
  const std::vector<PLazyNode>* KnownChildOrder(PLazyNode Parent) const;
  // The same list handed over to an owner that keeps it (empty when there is none): the
  // sorter knows no order afterwards, and a long list is neither copied nor made anew.
  std::vector<PLazyNode> TakeChildOrder(PLazyNode Parent);

private:
  // One sibling chain in the owner's order, relinked and renumbered; true when it was a
  // flat top level long enough for a position cache, whose entries were made on the way
  // (buffers_->rowTops).
  bool SortSiblings(PLazyNode Node, int Column, bool Ascending);

  TLazyTreeSortHost& host_;
  TLazyTreeSortOwner& owner_;
  TLazyNodeStore& store_;
  TLazyTreeViewState& view_;
  QVector<PLazyNode>* descend_ = nullptr;  // where a whole-tree sort collects subtrees
  std::unique_ptr<TLazyTreeSortBuffers> buffers_;  // kept for the next sort
  // The last level sorted was the top level and its cache entries were adopted.
  bool topLevelAdopted_ = false;
};
