// Blocks, links and running totals of the nodes of one tree.
#include "treeview/LazyNodeStore.h"

#include "treeview/LazyTreeAssert.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int kInternalDataAlignment = alignof(void*);  // keeps the owner's data pointer-aligned
}  // namespace

// A store starts with a root and no internal data, so InitRoot has nothing to copy.
TLazyNodeStore::TLazyNodeStore(const void* owner) : owner_(owner) { InitRoot(0); }

// ---- Blocks ---------------------------------------------------------------------------

void TLazyNodeStore::InitRoot(int oldSize) {
  // The root is its own heap block, not a pool block: it holds the node header and the internal
  // data, but no node data.
  const int size = static_cast<int>(sizeof(TLazyNode)) + internalDataSize_;
  auto block = std::make_unique<std::byte[]>(size);  // zero-filled
  // The old block's bytes come first so that internal data written into the root survives a later
  // reservation. The header fields are then set again below, and the new tail stays zero.
  if (rootBlock_ && oldSize > 0) std::memcpy(block.get(), rootBlock_.get(), std::min(oldSize, size));
  rootBlock_ = std::move(block);
  root_ = reinterpret_cast<PLazyNode>(rootBlock_.get());
  root_->Index = 0;
  root_->ChildCount = 0;
  // The root starts childless: its total height is its own height, and its total count of 1 is
  // itself.
  root_->NodeHeight = static_cast<std::uint16_t>(defaultNodeHeight_);
  root_->TotalHeight = static_cast<std::uint32_t>(defaultNodeHeight_);
  root_->TotalCount = 1;
  root_->States = 0;
  root_->Include(nsInitialized);
  root_->Include(nsExpanded);
  root_->Include(nsHasChildren);
  root_->Include(nsVisible);
  root_->Align = 50;
  // The root's parent link holds the owner: no node equals it, so upward walks stop at the root.
  root_->Parent = static_cast<PLazyNode>(const_cast<void*>(owner_));
  // Sibling links that point to the node itself mark the root. OwnerOf and NodeHasAncestor stop on
  // this, since no linked node is its own sibling.
  root_->PrevSibling = root_;
  root_->NextSibling = root_;
  root_->FirstChild = nullptr;
  root_->LastChild = nullptr;
}

// Climbs parent links until it reaches the self-linked root, then returns the owner stored in the
// root's parent link.
const void* TLazyNodeStore::OwnerOf(PLazyNode node) {
  while (node->NextSibling != node) node = node->Parent;
  return node->Parent;
}

// Returns the offset of the new area inside every node, or -1 once any node exists. Example with
// 8-byte pointers: a first call for 5 bytes reserves 8 at offset sizeof(TLazyNode), and a second
// call starts 8 bytes later. A negative size reserves nothing.
int TLazyNodeStore::ReserveInternalData(int size) {
  if (!LazyTreeCheck(pool_.LiveBlocks() == 0, "Internal data allocation must be done before any node is created."))
    return -1;
  size = (std::max(size, 0) + kInternalDataAlignment - 1) / kInternalDataAlignment * kInternalDataAlignment;
  const int offset = static_cast<int>(sizeof(TLazyNode)) + internalDataSize_;
  internalDataSize_ += size;
  // The root is rebuilt at the larger size. This is only done while no node exists, so resetting
  // its links loses nothing.
  InitRoot(offset);
  return offset;
}

// Only the root's own height changes. Its total moves by the same difference, worked in 64 bits so
// a smaller value cannot wrap: going from 18 to 16 takes 2 off the total.
void TLazyNodeStore::SetDefaultNodeHeight(int value) {
  const int diff = value - defaultNodeHeight_;
  defaultNodeHeight_ = value;
  root_->NodeHeight = static_cast<std::uint16_t>(value);
  root_->TotalHeight = static_cast<std::uint32_t>(std::int64_t(root_->TotalHeight) + diff);
}

// A block is header, internal data and node data, with a negative node data size taken as 0. The
// pool rounds this to pointer alignment and allows the change only while no block is live.
void TLazyNodeStore::SizeBlocks() {
  pool_.SetBlockSize(sizeof(TLazyNode) + static_cast<std::size_t>(internalDataSize_) +
                     static_cast<std::size_t>(std::max(nodeDataSize_, 0)));
}

// ---- Links ----------------------------------------------------------------------------

void TLazyNodeStore::Link(PLazyNode node, PLazyNode destination, TLTNodeAttachMode mode) {
  // With amNoWhere the parent stays null, so the code after the switch only clears the transient
  // states.
  PLazyNode parent = nullptr;
  // A node that goes in before others takes a number no greater than the next one's and
  // leaves the numbering from itself on pending: the siblings after it are not walked.
  switch (mode) {
    case amNoWhere:
      break;
    case amInsertBefore:
      parent = destination->Parent;
      node->PrevSibling = destination->PrevSibling;
      node->NextSibling = destination;
      destination->PrevSibling = node;
      // No previous sibling means the destination was the first child, so the parent's first link
      // moves to the node.
      if (node->PrevSibling)
        node->PrevSibling->NextSibling = node;
      else
        parent->FirstChild = node;
      node->Index = destination->Index;
      PendNumbering(parent, node);
      break;
    case amInsertAfter:
      parent = destination->Parent;
      node->PrevSibling = destination;
      node->NextSibling = destination->NextSibling;
      destination->NextSibling = node;
      if (node->NextSibling) {
        node->NextSibling->PrevSibling = node;
        // The node copies the next sibling's number, and the destination keeps its own lower one.
        node->Index = node->NextSibling->Index;
        PendNumbering(parent, node);
      } else {
        parent->LastChild = node;
        // Appended at the end, so its number is exact and nothing needs to be pending.
        node->Index = destination->Index + 1;
      }
      break;
    case amAddChildFirst:
      parent = destination;
      node->PrevSibling = nullptr;
      node->NextSibling = parent->FirstChild;
      if (parent->FirstChild)
        parent->FirstChild->PrevSibling = node;
      else
        parent->LastChild = node;
      parent->FirstChild = node;
      node->Index = 0;
      if (node->NextSibling) pendingFrom_[parent] = node;  // nothing comes before the first
      break;
    case amAddChildLast:
      parent = destination;
      node->NextSibling = nullptr;
      node->PrevSibling = parent->LastChild;
      if (parent->LastChild)
        parent->LastChild->NextSibling = node;
      else
        parent->FirstChild = node;
      parent->LastChild = node;
      // Each append is numbered straight from the child before it, so building a list child by
      // child never leaves numbering pending.
      node->Index = node->PrevSibling ? node->PrevSibling->Index + 1 : 0;
      break;
  }
  // These states belong to an earlier operation on the node and must not follow it to its new
  // place.
  for (TLazyNodeState s : {nsChecking, nsCutOrCopy, nsDeleting, nsClearing}) node->Exclude(s);
  if (!parent) return;
  ++siblingOrderStamp_;
  node->Parent = parent;
  ++parent->ChildCount;
  parent->Include(nsHasChildren);
  // The node's total count already covers its whole subtree, so the subtree is added to every
  // ancestor up to the root.
  UpdateTotalCount(parent, static_cast<int>(node->TotalCount), true);
  // A hidden node adds no height: only visible children count in a parent's total height.
  if (parent->Has(nsExpanded) && node->Has(nsVisible)) UpdateTotalHeight(parent, static_cast<int>(node->TotalHeight), true);
  // This runs after the parent link is set, because IsNodeInView climbs from the node.
  if (IsNodeInView(node)) visibleCount_ += 1 + CountVisibleChildren(node);
  // A visible child clears the parent's all-hidden flag. A hidden child sets it only when it is
  // the only one. The root never carries the flag.
  if (parent != root_) {
    if (node->Has(nsVisible))
      parent->Exclude(nsAllChildrenHidden);
    else if (parent->ChildCount == 1)
      parent->Include(nsAllChildrenHidden);
  }
}

void TLazyNodeStore::Unlink(PLazyNode node, bool reindex) {
  node->Exclude(nsChecking);
  PLazyNode parent = node->Parent;
  PLazyNode next = node->NextSibling;
  ++siblingOrderStamp_;
  // The pending numbering never starts at a node that is gone.
  if (!pendingFrom_.empty())
    if (auto pending = pendingFrom_.find(parent); pending != pendingFrom_.end() && pending->second == node) {
      if (next)
        pending->second = next;
      else
        pendingFrom_.erase(pending);
    }
  // This is measured while the node is still linked, since IsNodeInView and the count both walk
  // its links.
  const unsigned shown = IsNodeInView(node) ? 1 + CountVisibleChildren(node) : 0;
  --parent->ChildCount;
  UpdateTotalCount(parent, -static_cast<int>(node->TotalCount), true);
  if (parent->Has(nsExpanded) && node->Has(nsVisible))
    UpdateTotalHeight(parent, -static_cast<int>(node->TotalHeight), true);
  visibleCount_ -= shown;
  // A parent left with no children loses its child flags and, unless it is the root, its expanded
  // state.
  if (parent->ChildCount == 0) {
    parent->Exclude(nsHasChildren);
    parent->Exclude(nsAllChildrenHidden);
    if (parent != root_) parent->Exclude(nsExpanded);
  }
  if (node->PrevSibling)
    node->PrevSibling->NextSibling = next;
  else
    parent->FirstChild = next;
  if (next)
    next->PrevSibling = node->PrevSibling;
  else
    parent->LastChild = node->PrevSibling;
  // The siblings after it keep numbers one too high (still in order) until they are asked for.
  if (reindex && next) PendNumbering(parent, next);
  node->PrevSibling = nullptr;
  node->NextSibling = nullptr;
}

// ---- Positions among siblings ---------------------------------------------------------

void TLazyNodeStore::PendNumbering(PLazyNode parent, PLazyNode from) {
  // Each parent keeps one pending start: the earliest of the nodes passed in.
  auto [pending, added] = pendingFrom_.try_emplace(parent, from);
  if (!added && CompareSiblings(from, pending->second) < 0) pending->second = from;
}

std::uint32_t TLazyNodeStore::IndexOfPending(PLazyNode node) const {
  if (node == root_) return node->Index;
  const auto pending = pendingFrom_.find(node->Parent);
  // The children before the first pending one are numbered already.
  if (pending != pendingFrom_.end() && CompareSiblings(node, pending->second) >= 0) NumberChildren(node->Parent);
  return node->Index;
}

void TLazyNodeStore::NumberChildren(PLazyNode parent) const {
  const auto pending = pendingFrom_.find(parent);
  if (pending == pendingFrom_.end()) return;
  PLazyNode run = pending->second;
  // The sibling before the pending start is numbered correctly, so counting resumes from it. The
  // example above becomes 0,1,2,3,4.
  std::uint32_t index = run->PrevSibling ? run->PrevSibling->Index + 1 : 0;
  for (; run; run = run->NextSibling) run->Index = index++;
  pendingFrom_.erase(pending);
}

int TLazyNodeStore::CompareEqualNumbers(PLazyNode a, PLazyNode b) const {
  // Equal numbers: nodes inserted at one place since the last numbering, and perhaps the
  // node they went in before. Every sibling between the two has that number too, so a
  // walk from each decides as soon as one meets the other or leaves the equal numbers.
  const std::uint32_t index = a->Index;
  // Both walks step forward together, so the cost is bounded by the shorter distance. Example: if
  // a's next sibling is b, the result is -1 at once.
  for (PLazyNode fromA = a->NextSibling, fromB = b->NextSibling;;
       fromA = fromA->NextSibling, fromB = fromB->NextSibling) {
    if (fromA == b) return -1;
    if (fromB == a) return 1;
    if (!fromA || fromA->Index != index) return 1;  // B is not after A
    if (!fromB || fromB->Index != index) return -1;
  }
}

// The caller has numbered these children itself, so their pending start is stale.
void TLazyNodeStore::ChildrenRenumbered(PLazyNode parent) {
  if (!pendingFrom_.empty()) pendingFrom_.erase(parent);
  ++siblingOrderStamp_;
}

// ---- Running totals -------------------------------------------------------------------

bool TLazyNodeStore::ChildrenShown(PLazyNode node) const {
  if (node == root_) return true;
  return node->Has(nsExpanded) && IsNodeInView(node);
}

// This is a depth-first walk that descends only into visible, expanded children. On reaching a
// last sibling it climbs parent links until a next sibling exists, and stops on getting back to
// Node.
unsigned TLazyNodeStore::CountVisibleChildren(PLazyNode node) const {
  if (node != root_ && !node->Has(nsExpanded)) return 0;
  unsigned count = 0;
  PLazyNode run = node->FirstChild;
  while (run) {
    if (run->Has(nsVisible)) {
      ++count;
      if (run->Has(nsExpanded) && run->FirstChild) {
        run = run->FirstChild;
        continue;
      }
    }
    while (!run->NextSibling) {
      run = run->Parent;
      if (run == node) return count;
    }
    run = run->NextSibling;
  }
  return count;
}

void TLazyNodeStore::UpdateTotalCount(PLazyNode node, int value, bool relative) {
  // In absolute mode, Value replaces Node's count and its ancestors shift by the same difference.
  // Example: setting a total of 5 to 8 raises every ancestor by 3.
  const std::int64_t diff = relative ? value : std::int64_t(value) - node->TotalCount;
  for (;;) {
    node->TotalCount = static_cast<std::uint32_t>(node->TotalCount + diff);
    if (node == root_) break;
    node = node->Parent;
  }
}

void TLazyNodeStore::UpdateTotalHeight(PLazyNode node, int value, bool relative) {
  const std::int64_t diff = relative ? value : std::int64_t(value) - node->TotalHeight;
  for (;;) {
    node->TotalHeight = static_cast<std::uint32_t>(node->TotalHeight + diff);
    // The climb stops at a hidden node or one under a collapsed parent, because its height is not
    // part of that parent's total. The node itself is still updated.
    if (node == root_ || !node->Has(nsVisible) || !node->Parent->Has(nsExpanded)) break;
    node = node->Parent;
  }
}

void TLazyNodeStore::UpdateHiddenChildren(PLazyNode node) {
  if (!IsRealNode(node)) return;
  // A node with no children never counts as having all of them hidden.
  bool allHidden = node->ChildCount > 0;
  for (PLazyNode run = node->FirstChild; run && allHidden; run = run->NextSibling)
    if (run->Has(nsVisible)) allHidden = false;
  node->Set(nsAllChildrenHidden, allHidden);
}

// Recursion depth equals the depth of the subtree below Node.
void TLazyNodeStore::RecomputeAllHiddenChildren(PLazyNode node) {
  for (PLazyNode run = node->FirstChild; run; run = run->NextSibling) {
    UpdateHiddenChildren(run);
    if (run->FirstChild) RecomputeAllHiddenChildren(run);
  }
}

// ---- Where a node stands --------------------------------------------------------------

bool TLazyNodeStore::IsNodeInView(PLazyNode node) const {
  if (!LazyTreeCheck(node != nullptr, "Invalid parameter.")) return false;
  if (!node->Has(nsVisible)) return false;
  if (node == root_) return true;
  // Every ancestor below the root must be both expanded and visible. The root's own expanded state
  // is not checked.
  for (PLazyNode run = node->Parent; run != root_; run = run->Parent)
    if (!run->Has(nsExpanded) || !run->Has(nsVisible)) return false;
  return true;
}

unsigned TLazyNodeStore::LevelOfNode(PLazyNode node) const {
  if (!IsRealNode(node)) return 0;
  unsigned level = 0;
  // Children of the root are at level 0.
  for (PLazyNode run = node->Parent; run != root_; run = run->Parent) ++level;
  return level;
}

bool TLazyNodeStore::NodeHasAncestor(PLazyNode node, PLazyNode potentialParent) {
  // Null input, the node itself, and a root, which has no ancestors, all give false.
  if (!node || !potentialParent || node == potentialParent || node->NextSibling == node) return false;
  for (PLazyNode run = node->Parent;; run = run->Parent) {
    if (run == potentialParent) return true;
    if (run->NextSibling == run) return false;  // a hidden root: its parent link is no node
  }
}
