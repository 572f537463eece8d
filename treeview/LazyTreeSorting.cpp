// Sorting of sibling chains through the owner's comparison.
//
// The children are gathered into an array of node pointers, sorted there and relinked
// once in their new order: merging in an array reads the pointers from contiguous memory
// instead of chasing sibling links scattered over the pool. The sort is a top-down merge
// sort (a run of n is the first n div 2 sorted, then the remaining (n+1) div 2, then
// merged), so the owner is asked the same questions in the same order as when the chain
// itself was merged, and any answers, even inconsistent ones, keep every node in the
// array. On equal keys the first run's node comes first, in both directions: the sort is
// stable.
//
// When the owner keeps a number per node that its comparison orders by first
// (OnGetSortKey), the nodes are put in the order of those numbers by a radix sort and the
// owner compares only nodes with equal numbers, the same way as above within each run:
// the result is the order the comparison alone gives, in linear time.
#include "treeview/LazyTreeSorting.h"

#include "treeview/LazyNodeStore.h"
#include "treeview/LazyTreeViewState.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// A node and the data behind it span more than one cache line.
inline void Prefetch(PLazyNode node) {
  __builtin_prefetch(node);
  __builtin_prefetch(reinterpret_cast<const char*>(node) + 64);
}

constexpr std::size_t kAhead = 8;

template <typename TakeSecond>
struct TArraySorter {
  TakeSecond takeSecond;  // whether b, of the later run, goes before a, of the earlier one
  std::vector<PLazyNode>& nodes;
  std::vector<PLazyNode> merged;

  void Sort(std::size_t first, std::size_t n) {
    if (n < 2) return;
    const std::size_t half = n / 2;
    Sort(first, half);
    Sort(first + half, n - half);
    Merge(first, first + half, first + n);
  }

  void Merge(std::size_t first, std::size_t middle, std::size_t end) {
    merged.clear();
    std::size_t a = first, b = middle;
    for (std::size_t i = 1; i <= kAhead; ++i) {
      if (a + i < middle) Prefetch(nodes[a + i]);
      if (b + i < end) Prefetch(nodes[b + i]);
    }
    while (a < middle && b < end) {
      // The nodes lie scattered over the pool: the one after the next of each run is
      // fetched while the owner compares, so the merge does not wait for it.
      if (takeSecond(nodes[a], nodes[b])) {
        merged.push_back(nodes[b++]);
        if (b + kAhead < end) Prefetch(nodes[b + kAhead]);
      } else {
        merged.push_back(nodes[a++]);
        if (a + kAhead < middle) Prefetch(nodes[a + kAhead]);
      }
    }
    // What remains of the later run is in place already.
    merged.insert(merged.end(), nodes.begin() + static_cast<std::ptrdiff_t>(a),
                  nodes.begin() + static_cast<std::ptrdiff_t>(middle));
    std::copy(merged.begin(), merged.end(), nodes.begin() + static_cast<std::ptrdiff_t>(first));
  }
};

}  // namespace

struct TKeyedNode {
  std::uint64_t Key;
  PLazyNode Node;
};

// The arrays a sort works in, kept from one sort to the next: a long list's arrays are
// tens of megabytes, which the system would hand out as fresh pages, each zeroed and
// faulted in, at every sort.
struct TLazyTreeSortBuffers {
  // The children of orderParent in their order while the store's sibling stamp is still
  // orderStamp: the last sort's result, or what an owner said it keeps.
  std::vector<PLazyNode> nodes;
  PLazyNode orderParent = nullptr;
  std::uint64_t orderStamp = 0;
  std::vector<TKeyedNode> keyed;
  std::vector<TKeyedNode> radix;
  std::vector<std::size_t> starts;
  // The position cache's entries of the top level, made as it was relinked.
  TCache rowTops;
};

namespace {

// Stable: a least-significant-digit radix sort over the bits in which the keys differ
// only, eleven bits a pass. Order numbers spread over a wide range (a title's is its rank
// times a large gap) differ in a band of a few bits: two passes instead of four. Small
// digits keep each pass's places to write to few enough to stay in the cache, and the
// counts of every pass are made in one read of the keys.
void SortByKey(std::vector<TKeyedNode>& items, TLazyTreeSortBuffers& buffers) {
  if (items.size() < 256) {
    std::stable_sort(items.begin(), items.end(), [](const TKeyedNode& a, const TKeyedNode& b) { return a.Key < b.Key; });
    return;
  }
  std::uint64_t differ = 0;
  const std::uint64_t first = items.front().Key;
  for (const TKeyedNode& item : items) differ |= item.Key ^ first;
  if (differ == 0) return;
  constexpr int kDigitBits = 11;
  constexpr std::size_t kBuckets = std::size_t{1} << kDigitBits, kDigit = kBuckets - 1;
  const int low = std::countr_zero(differ), high = 63 - std::countl_zero(differ);
  const int passes = (high - low) / kDigitBits + 1;
  std::vector<std::size_t>& starts = buffers.starts;
  starts.assign(static_cast<std::size_t>(passes) * kBuckets, 0);
  for (const TKeyedNode& item : items) {
    std::uint64_t bits = item.Key >> low;
    for (int pass = 0; pass < passes; ++pass, bits >>= kDigitBits)
      ++starts[static_cast<std::size_t>(pass) * kBuckets + (bits & kDigit)];
  }
  std::vector<TKeyedNode>& buffer = buffers.radix;
  // The buffers outlive the sort with room to spare: a list a row longer than at the last
  // sort must not move (and fault in) all of them again.
  if (buffer.capacity() < items.size()) buffer.reserve(items.size() + items.size() / 8);
  buffer.resize(items.size());
  for (int pass = 0; pass < passes; ++pass) {
    const int shift = low + pass * kDigitBits;
    std::size_t* place = &starts[static_cast<std::size_t>(pass) * kBuckets];
    // A digit every key shares moves nothing.
    if (place[(first >> shift) & kDigit] == items.size()) continue;
    std::size_t start = 0;
    for (std::size_t bucket = 0; bucket < kBuckets; ++bucket) start += std::exchange(place[bucket], start);
    for (const TKeyedNode& item : items) buffer[place[(item.Key >> shift) & kDigit]++] = item;
    items.swap(buffer);
  }
}

// Puts the nodes in the order of the owner's sort numbers and lists the runs of equal
// numbers (first, count); false, leaving the nodes alone, when a node has none.
template <typename GetKey>
bool OrderByKeys(std::vector<PLazyNode>& nodes, TLazyTreeSortBuffers& buffers, bool ascending, GetKey getKey,
                 std::vector<std::pair<std::size_t, std::size_t>>& equalRuns) {
  std::vector<TKeyedNode>& keyed = buffers.keyed;
  keyed.clear();
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // The nodes lie scattered over the pool once sorted by something else: the owner
    // reads each one's data, so the ones a little ahead are fetched meanwhile.
    if (i + kAhead < nodes.size()) Prefetch(nodes[i + kAhead]);
    PLazyNode run = nodes[i];
    std::int64_t key = 0;
    if (!getKey(run, key)) return false;
    // Most owners keep no numbers: their sorts pay one question, not an array.
    if (keyed.empty() && keyed.capacity() < nodes.size()) keyed.reserve(nodes.size() + nodes.size() / 8);
    // Signed numbers in unsigned order; a descending sort takes them the other way
    // round and stays stable, as the comparison sort does.
    const std::uint64_t ordered = static_cast<std::uint64_t>(key) ^ (std::uint64_t(1) << 63);
    keyed.push_back({ascending ? ordered : ~ordered, run});
  }
  SortByKey(keyed, buffers);
  for (std::size_t i = 0, first = 0; i < keyed.size(); ++i) {
    nodes[i] = keyed[i].Node;
    if (i + 1 == keyed.size() || keyed[i + 1].Key != keyed[i].Key) {
      if (i > first) equalRuns.emplace_back(first, i + 1 - first);
      first = i + 1;
    }
  }
  return true;
}

}  // namespace

TLazyTreeSorter::TLazyTreeSorter(TLazyTreeSortHost& Host, TLazyTreeSortOwner& Owner, TLazyNodeStore& Store,
                                 TLazyTreeViewState& View)
    : host_(Host), owner_(Owner), store_(Store), view_(View) {}

TLazyTreeSorter::~TLazyTreeSorter() = default;

bool TLazyTreeSorter::SortSiblings(PLazyNode node, int column, bool ascending) {
  if (!buffers_) buffers_ = std::make_unique<TLazyTreeSortBuffers>();
  std::vector<PLazyNode>& nodes = buffers_->nodes;
  const bool known = buffers_->orderParent == node && buffers_->orderStamp == store_.SiblingOrderStamp() &&
                     nodes.size() == node->ChildCount && !nodes.empty() && nodes.front() == node->FirstChild &&
                     nodes.back() == node->LastChild;
  if (!known) {
    nodes.clear();
    nodes.reserve(node->ChildCount);
    for (PLazyNode run = node->FirstChild; run; run = run->NextSibling) nodes.push_back(run);
  }
  buffers_->orderParent = nullptr;  // the nodes move now
  auto takeSecond = [this, column, ascending](PLazyNode a, PLazyNode b) {
    const int result = owner_.DoCompare(a, b, column);
    return ascending ? result > 0 : result < 0;  // only when strictly before
  };
  TArraySorter<decltype(takeSecond)> sorter{takeSecond, nodes, {}};
  std::vector<std::pair<std::size_t, std::size_t>> equalRuns;
  auto ownerKey = [this, column](PLazyNode run, std::int64_t& key) { return owner_.DoGetSortKey(run, column, key); };
  if (nodes.size() > 1 && OrderByKeys(nodes, *buffers_, ascending, ownerKey, equalRuns)) {
    for (auto [first, count] : equalRuns) sorter.Sort(first, count);
  } else {
    sorter.merged.reserve(nodes.size());
    sorter.Sort(0, nodes.size());
  }
  // One pass relinks and renumbers the nodes and lists those to descend into; the nodes
  // a little ahead are fetched meanwhile, as they lie scattered over the pool. A top level
  // without open children is passed in display order, so the position cache's entries are
  // made on the way instead of by a second walk over the scattered nodes.
  TCache& rowTops = buffers_->rowTops;
  rowTops.clear();
  bool flat = node == store_.Root();
  std::uint64_t top = 0;
  unsigned rows = 0;
  PLazyNode previous = nullptr;
  std::uint32_t index = 0;
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    if (i + kAhead < nodes.size()) Prefetch(nodes[i + kAhead]);
    PLazyNode run = nodes[i];
    run->Index = index++;
    run->PrevSibling = previous;
    if (previous) previous->NextSibling = run;
    previous = run;
    if (descend_ && run->Has(nsInitialized) && run->Has(nsHasChildren)) descend_->append(run);
    if (!flat) continue;
    if (run->Has(nsExpanded) && run->ChildCount > 0) {
      flat = false;
    } else if (run->Has(nsVisible)) {
      if (rows % kCacheThreshold == 0) rowTops.push_back({run, static_cast<std::uint32_t>(top)});
      top += run->NodeHeight;
      ++rows;
    }
  }
  if (previous) previous->NextSibling = nullptr;
  node->FirstChild = nodes.empty() ? nullptr : nodes.front();
  node->LastChild = previous;
  store_.ChildrenRenumbered(node);
  buffers_->orderParent = node;
  buffers_->orderStamp = store_.SiblingOrderStamp();
  return flat && CacheEntryCount(rows) > 0;
}

const std::vector<PLazyNode>* TLazyTreeSorter::KnownChildOrder(PLazyNode parent) const {
  if (!parent) parent = store_.Root();
  if (!buffers_ || buffers_->orderParent != parent || buffers_->orderStamp != store_.SiblingOrderStamp() ||
      buffers_->nodes.size() != parent->ChildCount)
    return nullptr;
  return &buffers_->nodes;
}

std::vector<PLazyNode> TLazyTreeSorter::TakeChildOrder(PLazyNode parent) {
  if (!KnownChildOrder(parent)) return {};
  buffers_->orderParent = nullptr;
  return std::move(buffers_->nodes);
}

void TLazyTreeSorter::KnowChildOrder(PLazyNode parent, std::vector<PLazyNode> children) {
  if (!parent) parent = store_.Root();
  if (children.size() != parent->ChildCount) return;
  if (!buffers_) buffers_ = std::make_unique<TLazyTreeSortBuffers>();
  buffers_->nodes = std::move(children);
  buffers_->orderParent = parent;
  buffers_->orderStamp = store_.SiblingOrderStamp();
}

void TLazyTreeSorter::SortChildren(PLazyNode node, int column, bool ascending, bool doInit) {
  // The cache's worker is halted only once links are about to change, so a sort that
  // ends early leaves a valid cache in use.
  if (!host_.EndEditBeforeSort()) return;
  if (!node) node = store_.Root();
  if (!node->Has(nsHasChildren)) return;
  if (doInit) {
    if (node->ChildCount == 0) host_.InitializeChildren(node);
    for (PLazyNode run = node->FirstChild; run; run = run->NextSibling)
      if (!run->Has(nsInitialized)) host_.InitializeNode(run);
  }
  host_.StopValidation();  // initialising may have restarted the cache's worker; the links change now
  if (node->ChildCount > 1) {
    topLevelAdopted_ = SortSiblings(node, column, ascending);
    if (topLevelAdopted_)
      host_.AdoptPositionCache(std::move(buffers_->rowTops));
    else
      host_.InvalidateCache();
  } else if (node->ChildCount == 1 && descend_) {
    SortSiblings(node, column, ascending);  // compares nothing, only lists the child to descend into
  }
  if (view_.updateCount == 0) {
    host_.RestartValidation();
    host_.InvalidateTree();
  }
}

void TLazyTreeSorter::SortTree(int column, bool ascending, bool doInit) {
  // Sorting is an update of its own: nested sorts of the levels repaint once at the end,
  // and the auto-sort at the end of an update does not start it again.
  ++view_.updateCount;
  topLevelAdopted_ = false;
  if (column >= -1) {
    // An explicit stack keeps deep trees off the call stack.
    QVector<PLazyNode> pending{store_.Root()};
    QVector<PLazyNode> descend;
    while (!pending.isEmpty()) {
      PLazyNode node = pending.takeLast();
      descend.clear();
      descend_ = &descend;
      SortChildren(node, column, ascending, doInit);
      descend_ = nullptr;
      for (qsizetype i = descend.size() - 1; i >= 0; --i) pending.append(descend[i]);
    }
  }
  // A top level that made its cache entries and had no level below it sorted keeps them.
  if (!topLevelAdopted_) host_.InvalidateCache();
  --view_.updateCount;
  if (view_.updateCount == 0) {
    host_.RestartValidation();
    host_.InvalidateTree();
  }
}
