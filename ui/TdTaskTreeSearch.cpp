// The list's type-ahead search over the kept rows.
#include "core/BTodo.h"
#include "ui/TdTaskTree.h"

namespace {

const TTaskTreeView::TTaskNode& RowData(PLazyNode node, std::ptrdiff_t offset) {
  return *reinterpret_cast<const TTaskTreeView::TTaskNode*>(reinterpret_cast<const char*>(node) + offset);
}

// How many rows ahead each read is asked for: a node's data names its task, the task
// its title's bytes, so each is asked for once the one before it has had time to come.
constexpr size_t kNodeAhead = 48;
constexpr size_t kTaskAhead = 32;
constexpr size_t kTitleAhead = 16;

}  // namespace

bool TTaskTreeView::SeekTitle(PLazyNode start, const QString& text, bool forward, PLazyNode& found) {
  found = nullptr;
  if (!tree_ || !start || text.isEmpty()) return false;
  EnsureRowsInOrder();
  const size_t count = rows_.size();
  const auto begin = std::find(rows_.begin(), rows_.end(), start);
  if (begin == rows_.end()) return false;
  const size_t first = static_cast<size_t>(begin - rows_.begin());
  const std::ptrdiff_t offset = tree_->NodeDataOffset();
  // The k-th row of the search: from the start on, round past the end.
  const auto row = [&](size_t k) {
    return rows_[forward ? (first + k) % count : (first + count - k) % count];
  };
  for (size_t k = 0; k < count; ++k) {
    if (k + kNodeAhead < count) __builtin_prefetch(&RowData(row(k + kNodeAhead), offset));
    if (k + kTaskAhead < count)
      if (const TTdTodo* ahead = RowData(row(k + kTaskAhead), offset).Task) __builtin_prefetch(&ahead->Title);
    if (k + kTitleAhead < count)
      if (const TTdTodo* ahead = RowData(row(k + kTitleAhead), offset).Task) ahead->Title.Prefetch();
    const PLazyNode node = row(k);
    const TTdTodo* task = RowData(node, offset).Task;
    if (task && TitleBeginsWith(*task, text)) {
      found = node;
      break;
    }
  }
  return true;
}
