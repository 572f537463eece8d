/*
 * Keeps the selection as a vector of node addresses sorted ascending, so membership is a binary
 * search. Setting bit 0 marks an entry deleted without shifting the array, and Pack sweeps marked
 * entries out before an insert or merge. The first admitted node fixes a level and an anchor that
 * later level and sibling constraints are checked against. Tree order comes from sibling positions
 * the store supplies. Cut and copy live in nsCutOrCopy bits on the nodes and are found again by
 * walking the tree.
 */
#include "treeview/LazySelection.h"

#include "treeview/LazyNodeWalker.h"

#include <algorithm>

namespace {
// A node holds pointer fields, so its address is even and bit 0 of a slot is free to flag it.
constexpr quintptr kMarked = 1;
quintptr Address(PLazyNode node) { return reinterpret_cast<quintptr>(node); }
PLazyNode NodeOf(quintptr slot) { return reinterpret_cast<PLazyNode>(slot & ~kMarked); }
}  // namespace

int TLazySelection::Find(PLazyNode node) const {
  const quintptr key = Address(node);
  // The comparison masks the flag, so a marked entry is still found at its own address, and
  // marking never breaks the address order.
  auto it = std::lower_bound(slots_.cbegin(), slots_.cend(), key,
                             [](quintptr slot, quintptr k) { return (slot & ~kMarked) < k; });
  if (it == slots_.cend() || (*it & ~kMarked) != key) return -1;
  return static_cast<int>(it - slots_.cbegin());
}

PLazyNode TLazySelection::First() const { return slots_.isEmpty() ? nullptr : NodeOf(slots_.first()); }

void TLazySelection::Insert(PLazyNode node) {
  Pack();
  const quintptr key = Address(node);
  // Raw slot values can be compared here only because Pack has just removed every marked entry.
  slots_.insert(std::lower_bound(slots_.begin(), slots_.end(), key), key);
}

void TLazySelection::Remove(PLazyNode node) {
  const int index = Find(node);
  if (index >= 0) slots_.remove(index);
  ForgetAnchorWhenEmpty();
}

void TLazySelection::MarkDeleted(PLazyNode node) {
  const int index = Find(node);
  // The slot stays in place until the next Insert, Merge or Clear(true) packs it out; Nodes,
  // InTreeOrder and MarkCutCopy skip it until then.
  if (index >= 0) slots_[index] |= kMarked;
}

void TLazySelection::Pack() {
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](quintptr s) { return (s & kMarked) != 0; }),
               slots_.end());
}

void TLazySelection::Merge(QVector<PLazyNode> nodes) {
  if (nodes.isEmpty()) return;
  // Nodes come from blocks handed out in order, so a walk in tree order is often sorted
  // by address already.
  if (!std::is_sorted(nodes.cbegin(), nodes.cend(), std::less<PLazyNode>()))
    std::sort(nodes.begin(), nodes.end(), std::less<PLazyNode>());
  Pack();
  const qsizetype oldSize = slots_.size();
  slots_.resize(oldSize + nodes.size());
  // Merging from the back grows the array in place.
  quintptr* entries = slots_.data();
  // Example: slots {10,30} plus nodes {20,40} fill positions 3, 2 and 1 with 40, 30 and 20; once j
  // runs out, the entries up to i are already in place.
  qsizetype i = oldSize - 1, j = nodes.size() - 1, k = slots_.size() - 1;
  while (j >= 0) entries[k--] = i >= 0 && entries[i] > Address(nodes[j]) ? entries[i--] : Address(nodes[j--]);
}

void TLazySelection::Clear(bool packFirst) {
  if (packFirst) Pack();
  for (quintptr slot : slots_) NodeOf(slot)->Exclude(nsSelected);
  slots_.clear();
  anchor_ = nullptr;
  level_ = -1;
}

QVector<PLazyNode> TLazySelection::Nodes() const {
  QVector<PLazyNode> result;
  result.reserve(slots_.size());
  for (quintptr slot : slots_)
    if (!(slot & kMarked)) result.append(NodeOf(slot));
  return result;
}

QVector<PLazyNode> TLazySelection::InTreeOrder(bool resolve) const {
  struct Entry {
    QVector<std::uint32_t> path;
    PLazyNode node;
  };
  const PLazyNode root = store_.Root();
  QVector<Entry> entries;
  for (quintptr slot : slots_) {
    if (slot & kMarked) continue;
    PLazyNode node = NodeOf(slot);
    Entry e{{}, node};
    // The path holds sibling positions from the top level down: {0,2,1} is the second child of the
    // third child of the first top-level node.
    for (PLazyNode run = node; run != root; run = run->Parent) e.path.prepend(store_.IndexOf(run));
    entries.append(std::move(e));
  }
  // QVector compares lexicographically, so an ancestor's path, being a prefix, sorts before its
  // descendants' and the result is in pre-order.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
  QVector<PLazyNode> result;
  for (const Entry& e : entries) {
    if (resolve) {
      bool coveredByAncestor = false;
      // With resolve, a node is dropped when any ancestor below the root carries nsSelected.
      for (PLazyNode run = e.node->Parent; run != root && !coveredByAncestor; run = run->Parent)
        coveredByAncestor = run->Has(nsSelected);
      if (coveredByAncestor) continue;
    }
    result.append(e.node);
  }
  return result;
}

bool TLazySelection::Admits(PLazyNode node, bool levelConstraint, bool siblingConstraint) {
  if (levelConstraint) {
    const int level = static_cast<int>(store_.LevelOfNode(node));
    // The first node checked fixes the level; later ones must match until the selection is cleared
    // or emptied.
    if (level_ < 0) level_ = level;
    if (level != level_) return false;
  }
  if (siblingConstraint) {
    // Likewise, the first node checked becomes the anchor, and every later node must share its
    // parent.
    if (!anchor_) anchor_ = node;
    if (node->Parent != anchor_->Parent) return false;
  }
  return true;
}

void TLazySelection::ForgetAnchorWhenEmpty() {
  if (!slots_.isEmpty()) return;
  anchor_ = nullptr;
  level_ = -1;
}

void TLazySelection::MarkCutCopy() const {
  for (quintptr slot : slots_) {
    PLazyNode node = NodeOf(slot);
    if (!(slot & kMarked) && !node->Has(nsDisabled)) node->Include(nsCutOrCopy);
  }
}

void TLazySelection::ClearCutCopyMarks() const {
  const TLazyNodeWalker walk(store_);
  for (PLazyNode run = store_.Root()->FirstChild; run; run = walk.Next(run)) run->Exclude(nsCutOrCopy);
}

QVector<PLazyNode> TLazySelection::CutCopySet(bool resolve) const {
  const TLazyNodeWalker walk(store_);
  const PLazyNode root = store_.Root();
  QVector<PLazyNode> result;
  PLazyNode run = root->FirstChild;
  while (run) {
    if (run->Has(nsCutOrCopy)) {
      result.append(run);
      if (resolve) {
        // The marked node stands for its whole subtree: go on after it.
        while (run && run != root && !run->NextSibling) run = run->Parent;
        // Reaching the root means the marked subtree ran to the end of the tree, so the walk
        // stops.
        run = run && run != root ? run->NextSibling : nullptr;
        continue;
      }
    }
    run = walk.Next(run);
  }
  return result;
}

PLazyNode TLazySelection::NextCutCopyNode(PLazyNode node) const {
  const TLazyNodeWalker walk(store_);
  for (PLazyNode run = node ? walk.Next(node) : store_.Root()->FirstChild; run; run = walk.Next(run))
    if (run->Has(nsCutOrCopy)) return run;
  return nullptr;
}
