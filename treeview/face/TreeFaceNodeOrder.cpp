// The node order and the packing of node arrays with marked entries.
#include "treeview/LazyTreeAssert.h"
#include "treeview/LazyTrees.h"

#include <algorithm>
#include <cstdint>

// ---- Node order and packing ---------------------------------------------------------------------

int TBaseLazyTree::NodeOrder(PLazyNode a, PLazyNode b) const {
  if (!LazyTreeCheck(a != nullptr && b != nullptr, "Nodes must never be nil.")) return 0;
  if (a == b) return 0;
  if (NodeHasAncestor(a, b)) return 1;
  if (NodeHasAncestor(b, a)) return -1;
  unsigned levelA = LevelOfNode(a), levelB = LevelOfNode(b);
  for (; levelA > levelB; --levelA) a = a->Parent;
  for (; levelB > levelA; --levelB) b = b->Parent;
  while (a->Parent != b->Parent) {
    a = a->Parent;
    b = b->Parent;
  }
  // The distance between the two places, not only their order: the siblings are
  // numbered first where an insert or a delete left them pending. Code that needs only
  // the order compares siblings through the store, which numbers nothing.
  return static_cast<int>(static_cast<std::int64_t>(store_.IndexOf(a)) - static_cast<std::int64_t>(store_.IndexOf(b)));
}

int TBaseLazyTree::CompactNodeArray(quintptr* array, int count) {
  if (!array || count <= 0) return -1;
  const quintptr* end = std::remove_if(array, array + count, [](quintptr entry) { return (entry & 1) != 0; });
  return static_cast<int>(end - array);
}
