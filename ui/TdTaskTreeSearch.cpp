// The list's type-ahead search over the kept rows, and the rows' initials it reads first.
#include "core/BTodo.h"
#include "ui/TdTaskTree.h"

#include <QChar>

namespace {

const TTaskTreeView::TTaskNode& RowData(PLazyNode node, std::ptrdiff_t offset) {
  return *reinterpret_cast<const TTaskTreeView::TTaskNode*>(reinterpret_cast<const char*>(node) + offset);
}

// How many rows ahead each read is asked for: a node's data names its task, the task
// its title's bytes, so each is asked for once the one before it has had time to come.
constexpr size_t kNodeAhead = 48;
constexpr size_t kTaskAhead = 32;
constexpr size_t kTitleAhead = 16;

// Asks for what the rows ahead of the k-th of `count` (rowAt (j): the j-th) will need.
template <typename RowAt>
void FetchAhead(const RowAt& rowAt, size_t k, size_t count, std::ptrdiff_t offset) {
  if (k + kNodeAhead < count) __builtin_prefetch(&RowData(rowAt(k + kNodeAhead), offset));
  if (k + kTaskAhead < count)
    if (const TTdTodo* ahead = RowData(rowAt(k + kTaskAhead), offset).Task) __builtin_prefetch(&ahead->Title);
  if (k + kTitleAhead < count)
    if (const TTdTodo* ahead = RowData(rowAt(k + kTitleAhead), offset).Task) ahead->Title.Prefetch();
}

}  // namespace

char16_t TTaskTreeView::TitleInitial(const TTdTodo* task) {
  if (!task || task->Title.isEmpty()) return 0xFFFF;
  // The first half of a surrogate pair stays as it is: no letter typed in the first
  // plane folds to a character outside it.
  const char16_t unit = task->Title.FirstUnit();
  return QChar::isSurrogate(unit) ? unit : QChar::toCaseFolded(unit);
}

bool TTaskTreeView::MakeInitialsTurn(const std::function<bool()>& spent) {
  if (InitialsFollowRows()) return false;
  if (!RowsKept()) return false;  // the rows are listed first, or a search walks the tree
  if (makingStamp_ != rowsStamp_ || initialsMaking_.size() > rows_.size()) {
    initialsMaking_.clear();
    initialsMaking_.reserve(rows_.size() + rows_.size() / 8 + 64);
    makingStamp_ = rowsStamp_;
  }
  const std::ptrdiff_t offset = tree_->NodeDataOffset();
  const size_t count = rows_.size();
  const auto rowAt = [this](size_t i) { return rows_[i]; };
  for (size_t i = initialsMaking_.size(); i < count; ++i) {
    FetchAhead(rowAt, i, count, offset);
    initialsMaking_.push_back(TitleInitial(RowData(rows_[i], offset).Task));
    if (i % 1024 == 1023 && spent()) return true;
  }
  rowInitials_.swap(initialsMaking_);
  initialsMaking_.clear();
  initialsStamp_ = rowsStamp_;
  makingStamp_ = 0;
  return false;
}

bool TTaskTreeView::SeekTitle(PLazyNode start, const QString& text, bool forward, PLazyNode& found) {
  found = nullptr;
  if (!tree_ || !start || text.isEmpty()) return false;
  EnsureRowsInOrder();
  const size_t count = rows_.size();
  const auto begin = std::find(rows_.begin(), rows_.end(), start);
  if (begin == rows_.end()) return false;
  const size_t first = static_cast<size_t>(begin - rows_.begin());
  const std::ptrdiff_t offset = tree_->NodeDataOffset();
  // The place of the k-th row of the search: from the start on, round past the end.
  const auto place = [&](size_t k) { return forward ? (first + k) % count : (first + count - k) % count; };
  const auto row = [&](size_t k) { return rows_[place(k)]; };
  // With the initials at hand only the rows whose title may begin with the first typed
  // character are read. (A character outside the first plane is compared whole.)
  if (!text.front().isSurrogate() && InitialsFollowRows()) {
    const char16_t typed = QChar::toCaseFolded(text.front().unicode());
    for (size_t k = 0; k < count; ++k) {
      const size_t at = place(k);
      if (rowInitials_[at] != typed) continue;
      const TTdTodo* task = RowData(rows_[at], offset).Task;
      if (task && TitleBeginsWith(*task, text)) {
        found = rows_[at];
        break;
      }
    }
    return true;
  }
  for (size_t k = 0; k < count; ++k) {
    FetchAhead(row, k, count, offset);
    const PLazyNode node = row(k);
    const TTdTodo* task = RowData(node, offset).Task;
    if (task && TitleBeginsWith(*task, text)) {
      found = node;
      break;
    }
  }
  return true;
}
