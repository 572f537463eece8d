#include "ui/ColumnFit.h"

#include "core/BTodo.h"
#include "ui/TaskCellTexts.h"
#include "ui/TaskCompare.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <limits>
#include <optional>

namespace {

constexpr double kDaysRemeasure = 1.0 / 96;  // a quarter of an hour

bool IsDaysColumn(int column) { return column == tcDaysGone || column == tcDaysLeft; }

// Columns whose texts repeat across rows (names, dates, codes): measured once per text.
bool CachedByText(int column) { return column != tcTitle && column != tcNotes; }

// The date a cell shows without its time is that of the whole days: the days stand for
// the text. Values no date is made of have no key.
std::optional<int64_t> DayKey(TDateTime value) {
  if (!std::isfinite(value) || std::fabs(value) > 3.0e6) return std::nullopt;
  return static_cast<int64_t>(std::trunc(value));
}

// Keys of a cell's text (with the row's state) that are cheaper than the text: a
// lookup name is that of its index, a code's text that of the code, a date without its
// time that of its day. Equal keys of a column give equal texts while the options and the
// lookup lists stay as they are (a change of either forgets every width).
constexpr int64_t kNoDate = std::numeric_limits<int64_t>::min(), kTemplateDue = kNoDate + 1;

std::optional<int64_t> TextKey(const TTdTodo& task, int column, const TTdAppOptions& o) {
  switch (column) {
    case tcCategory: return task.Category;
    case tcResource: return task.Resource;
    case tcType: return task.Type;
    case tcPriority: return task.Priority;
    case tcStatus: return task.Status;
    case tcPercent: return task.Percent;
    case tcCreated: return o.DisplayDTCreatedTime ? std::nullopt : DayKey(task.Created);
    case tcDue:
      if (task.IsTemplate()) return kTemplateDue;
      if (task.Due == 0) return kNoDate;
      return o.DisplayDTDueTime ? std::nullopt : DayKey(task.Due);
    case tcCompleted:
      if (task.Completed == 0) return kNoDate;
      return o.DisplayDTCompletedTime ? std::nullopt : DayKey(task.Completed);
    default: return std::nullopt;
  }
}

uint64_t KeyOfCell(int column, int64_t key) { return static_cast<uint64_t>(column) << 56 ^ static_cast<uint64_t>(key); }

void AddCharacters(QStringView text, std::bitset<256>& characters) {
  for (const QChar c : text)
    if (c.unicode() < characters.size()) characters.set(c.unicode());
}

// The characters of the texts that get bounds (titles and notes, as their cells show
// them), read from a sample of a few thousand tasks spread over the list: reading every
// text would cost more than the tables it saves, and a text with a character the sample
// missed is measured exactly.
std::bitset<256> BoundCharacters(const std::vector<const TTdTodo*>& tasks, const TTaskViewContext& c) {
  constexpr size_t kSample = 4096;
  std::bitset<256> characters;
  const bool titles = ColumnShown(tcTitle, *c.Options) && ColumnShowsText(tcTitle, *c.Options);
  const bool notes = ColumnShown(tcNotes, *c.Options) && ColumnShowsText(tcNotes, *c.Options);
  const size_t step = std::max<size_t>(1, tasks.size() / kSample);
  for (size_t i = 0; i < tasks.size(); i += step) {
    const TTdTodo* task = tasks[i];
    // A template's title cell carries a prefix.
    if (titles) AddCharacters(task->IsTemplate() ? TaskCellText(*task, tcTitle, c) : task->Title, characters);
    if (notes) AddCharacters(task->Notes.left(40), characters);
  }
  // Line breaks show as blanks.
  if (notes && (characters.test('\r') || characters.test('\n'))) characters.set(' ');
  return characters;
}

}  // namespace

int MeasuredColumnWidth(int largestText, int textMargin) { return largestText + 2 * textMargin + 2; }

int HeaderMinWidth(int captionWidth) { return captionWidth + 20; }

int FitColumnWidth(int column, int measuredWidth, const TTdAppOptions& o, int minWidth) {
  int width = measuredWidth;
  switch (column) {
    case tcDone:
    case tcLink:
    case tcFlag:
    case tcRecurring: width = 20; break;
    case tcCategory:
    case tcPriority:
    case tcStatus:
    case tcType:
      width = (ColumnShowsText(column, o) ? measuredWidth : 0) + (ColumnShowsImage(column, o) ? 20 : 0);
      break;
    default: break;
  }
  return std::max(width, minWidth);
}

int TColumnFitter::Width(const QString& text, TRowState state, bool cacheByText) {
  if (text.isEmpty()) return 0;
  if (!cacheByText) {
    ++measureCount_;
    return measurer_.TextWidth(text, state);
  }
  auto& cache = textWidths_[static_cast<size_t>(state)];
  const auto it = cache.constFind(text);
  if (it != cache.constEnd()) return *it;
  ++measureCount_;
  const int width = measurer_.TextWidth(text, state);
  cache.insert(text, width);
  return width;
}

void TColumnFitter::Measure(const TTdTodo& task, Entry& entry, const TTaskViewContext& c, bool daysOnly,
                            bool bound) {
  const TRowState state = TaskRowState(task, *c.Options, c.Now);
  for (int column = 0; column < kColumnCount; ++column) {
    if (daysOnly && !IsDaysColumn(column)) continue;
    const uint32_t bit = 1u << column;
    entry.bounded &= ~bit;
    int width = 0;
    if (ColumnShown(column, *c.Options) && ColumnShowsText(column, *c.Options)) {
      const std::optional<int64_t> key = TextKey(task, column, *c.Options);
      if (key) {
        auto& byKey = widthsByKey_[static_cast<size_t>(state)];
        const uint64_t cell = KeyOfCell(column, *key);
        const auto it = byKey.constFind(cell);
        if (it != byKey.constEnd()) {
          width = *it;
        } else {
          width = Width(TaskCellText(task, column, c), state, true);
          byKey.insert(cell, width);
        }
        entry.widths[static_cast<size_t>(column)] = static_cast<uint16_t>(std::clamp(width, 0, 65535));
        continue;
      }
      const QString text = TaskCellText(task, column, c);
      // Texts that repeat are measured once anyway; bounds pay for the unique ones.
      const int upper = bound && !CachedByText(column) && !text.isEmpty() ? measurer_.UpperBound(text, state) : -1;
      if (upper >= 0) {
        width = upper;
        entry.bounded |= bit;
      } else {
        width = Width(text, state, CachedByText(column));
      }
    }
    entry.widths[static_cast<size_t>(column)] = static_cast<uint16_t>(std::clamp(width, 0, 65535));
  }
  entry.measuredAt = c.Now;
}

void TColumnFitter::MeasureExactly(const TTdTodo& task, Entry& entry, int column, const TTaskViewContext& c,
                                   std::array<QHash<QString, int>, kRowStateCount>* widthOfKey) {
  const TRowState state = TaskRowState(task, *c.Options, c.Now);
  const QString text = TaskCellText(task, column, c);
  int width = -1;
  QString key;
  if (widthOfKey && !text.isEmpty()) {
    key = measurer_.WidthKey(text, state);
    if (!key.isNull()) width = (*widthOfKey)[static_cast<size_t>(state)].value(key, -1);
  }
  if (width < 0) {
    width = Width(text, state, CachedByText(column));
    if (!key.isNull()) (*widthOfKey)[static_cast<size_t>(state)].insert(key, width);
  }
  entry.widths[static_cast<size_t>(column)] = static_cast<uint16_t>(std::clamp(width, 0, 65535));
  entry.bounded &= ~(1u << column);
}

void TColumnFitter::Count(const TTdTodo& task, Entry& entry, const TTaskViewContext& c) {
  for (size_t k = 0; k < maxima_.size(); ++k) {
    if (entry.bounded & (1u << k)) {
      if (entry.widths[k] < maxima_[k]) continue;  // below the maximum whatever it measures
      MeasureExactly(task, entry, static_cast<int>(k), c);
    }
    const int width = entry.widths[k];
    if (width > maxima_[k]) {
      maxima_[k] = width;
      atMaximum_[k] = 1;
    } else if (width == maxima_[k]) {
      ++atMaximum_[k];
    }
  }
  entry.countedIn = generation_;
}

void TColumnFitter::Uncount(Entry& entry) {
  if (entry.countedIn != generation_) return;
  entry.countedIn = 0;
  if (!maximaValid_) return;
  for (size_t k = 0; k < maxima_.size(); ++k)
    if (!(entry.bounded & (1u << k)) && entry.widths[k] == maxima_[k] && --atMaximum_[k] == 0 && maxima_[k] > 0)
      maximaValid_ = false;
}

void TColumnFitter::CountAll(const VisibleTasks& visible, const TTaskViewContext& c) {
  struct Row {
    const TTdTodo* task;
    Entry* entry;
  };
  std::vector<Row> rows;
  rows.reserve(entries_.Size());
  visible([&](const TTdTodo& task) { rows.push_back({&task, nullptr}); });
  const bool bound = std::ssize(rows) >= boundRows_;
  const bool daysShown = ColumnShown(tcDaysGone, *c.Options) || ColumnShown(tcDaysLeft, *c.Options);
  // A pass over a long list goes over pieces of it on several threads: looking up and
  // comparing widths reads only, each row's entry is its own. Measuring stays on this
  // thread, which the fonts belong to.
  const auto findEntries = [&] {
    ForRangesInParallel(rows.size(), [&](size_t from, size_t to) {
      for (size_t i = from; i < to; ++i) rows[i].entry = entries_.Find(rows[i].task);
    });
  };
  findEntries();
  std::vector<const TTdTodo*> unmeasured;
  for (const Row& row : rows)
    if (!row.entry) unmeasured.push_back(row.task);
  // The rows keep their entries' addresses: no insert below may move them. Room is made
  // for the unmeasured rows alone (asking for one per row would grow the map at every
  // pass), with some to spare for tasks to come.
  if (entries_.MakeRoom(unmeasured.size())) findEntries();
  if (bound && !unmeasured.empty()) measurer_.PrepareBounds(BoundCharacters(unmeasured, c));
  for (Row& row : rows) {
    if (!row.entry) {
      row.entry = entries_.TryEmplace(row.task).first;
      Measure(*row.task, *row.entry, c, false, bound);
    } else if (daysShown && std::fabs(c.Now - row.entry->measuredAt) > kDaysRemeasure) {
      Measure(*row.task, *row.entry, c, true);
    }
  }

  // The widest measured text of each column, by pieces.
  std::mutex merging;
  uint32_t boundedColumns = 0;
  maxima_.fill(0);
  ForRangesInParallel(rows.size(), [&](size_t from, size_t to) {
    TColumnWidths widest{};
    uint32_t bounded = 0;
    for (size_t i = from; i < to; ++i) {
      const Entry& entry = *rows[i].entry;
      bounded |= entry.bounded;
      for (size_t k = 0; k < widest.size(); ++k)
        if (!(entry.bounded & (1u << k))) widest[k] = std::max<int>(widest[k], entry.widths[k]);
    }
    const std::lock_guard<std::mutex> lock(merging);
    boundedColumns |= bounded;
    for (size_t k = 0; k < widest.size(); ++k) maxima_[k] = std::max(maxima_[k], widest[k]);
  });
  // Only rows whose bound reaches the widest measured text can be wider: measured widest
  // bound first, until the next bound falls below the maximum.
  for (int column = 0; column < kColumnCount; ++column) {
    const uint32_t bit = 1u << column;
    if (!(boundedColumns & bit)) continue;
    const size_t k = static_cast<size_t>(column);
    std::vector<Row> candidates;
    for (const Row& row : rows)
      if ((row.entry->bounded & bit) && row.entry->widths[k] >= maxima_[k]) candidates.push_back(row);
    const auto lessBound = [k](const Row& a, const Row& b) { return a.entry->widths[k] < b.entry->widths[k]; };
    std::make_heap(candidates.begin(), candidates.end(), lessBound);
    // Titles of one width whose bounds all reach it ("Task 000001", "Task 000002", ...)
    // would each be measured: a text whose key was measured already takes that width.
    std::array<QHash<QString, int>, kRowStateCount> widthOfKey;
    while (!candidates.empty() && candidates.front().entry->widths[k] >= maxima_[k]) {
      std::pop_heap(candidates.begin(), candidates.end(), lessBound);
      const Row row = candidates.back();
      candidates.pop_back();
      MeasureExactly(*row.task, *row.entry, column, c, &widthOfKey);
      maxima_[k] = std::max<int>(maxima_[k], row.entry->widths[k]);
    }
  }
  // Every bound left lies below its maximum: the counts at the maxima are exact, and are
  // counted by pieces too.
  ++generation_;
  atMaximum_.fill(0);
  ForRangesInParallel(rows.size(), [&](size_t from, size_t to) {
    std::array<int, 19> atMaximum{};
    for (size_t i = from; i < to; ++i) {
      Entry& entry = *rows[i].entry;
      for (size_t k = 0; k < maxima_.size(); ++k)
        if (!(entry.bounded & (1u << k)) && entry.widths[k] == maxima_[k]) ++atMaximum[k];
      entry.countedIn = generation_;
    }
    const std::lock_guard<std::mutex> lock(merging);
    for (size_t k = 0; k < atMaximum.size(); ++k) atMaximum_[k] += atMaximum[k];
  });
}

const TColumnWidths& TColumnFitter::LargestTexts(const VisibleTasks& visible, const TTaskViewContext& c) {
  const bool daysShown = ColumnShown(tcDaysGone, *c.Options) || ColumnShown(tcDaysLeft, *c.Options);
  if (maximaValid_ && (!daysShown || std::fabs(c.Now - maximaAt_) <= kDaysRemeasure)) {
    // Rows whose texts changed since are measured again and counted anew.
    for (const TTdTodo* task : changed_) {
      Entry& entry = *entries_.TryEmplace(task).first;
      Measure(*task, entry, c, false);
      Count(*task, entry, c);
    }
    changed_.clear();
    return maxima_;
  }
  for (const TTdTodo* task : changed_) entries_.Erase(task);  // their widths are old
  changed_.clear();
  CountAll(visible, c);
  maximaValid_ = true;
  maximaAt_ = c.Now;
  return maxima_;
}

void TColumnFitter::TaskChanged(const TTdTodo* task) {
  Entry* entry = entries_.Find(task);
  if (!entry) return;
  const bool counted = maximaValid_ && entry->countedIn == generation_;
  Uncount(*entry);
  // A counted row is measured again at the next fit; any other row when it is counted.
  if (counted && maximaValid_) changed_.push_back(task);
  else entries_.Erase(task);
}

void TColumnFitter::TaskRemoved(const TTdTodo* task) {
  std::erase(changed_, task);
  Entry* entry = entries_.Find(task);
  if (!entry) return;
  Uncount(*entry);
  entries_.Erase(task);
}

void TColumnFitter::RowShown(const TTdTodo& task, const TTaskViewContext& c) {
  if (!maximaValid_) return;  // the next fit counts every visible row
  auto [found, fresh] = entries_.TryEmplace(&task);
  Entry& entry = *found;
  if (entry.countedIn == generation_) return;
  if (fresh || std::find(changed_.begin(), changed_.end(), &task) != changed_.end()) Measure(task, entry, c, false);
  std::erase(changed_, &task);
  Count(task, entry, c);
}

void TColumnFitter::MeasureAside(const std::vector<const TTdTodo*>& tasks, const TTaskViewContext& c) {
  std::vector<const TTdTodo*> unmeasured;
  for (const TTdTodo* task : tasks)
    if (!entries_.Contains(task)) unmeasured.push_back(task);
  if (unmeasured.empty()) return;
  measurer_.PrepareBounds(BoundCharacters(unmeasured, c));
  // Room for the tasks still to come as well: a map filled to the brim grows (and moves
  // every entry) at the next task added.
  entries_.MakeRoom(unmeasured.size());
  for (const TTdTodo* task : unmeasured) Measure(*task, *entries_.TryEmplace(task).first, c, false, true);
}

void TColumnFitter::RowHidden(const TTdTodo* task) {
  Entry* entry = entries_.Find(task);
  if (!entry) return;
  Uncount(*entry);
  // A row waiting to be measured again is measured when it shows.
  const auto waiting = std::find(changed_.begin(), changed_.end(), task);
  if (waiting == changed_.end()) return;
  changed_.erase(waiting);
  entries_.Erase(task);
}

void TColumnFitter::ForgetAll() {
  entries_.Clear();
  changed_.clear();
  for (auto& cache : textWidths_) cache.clear();
  for (auto& cache : widthsByKey_) cache.clear();
  maximaValid_ = false;
}

void TColumnFitter::Adopt(const TColumnFitter& other) {
  // With room to spare: the first task added after the start must not move them all.
  entries_.MakeRoom(other.entries_.Size());
  other.entries_.ForEach([this](const TTdTodo* task, const Entry& entry) {
    auto [mine, fresh] = entries_.TryEmplace(task);
    if (fresh) {
      *mine = entry;
      mine->countedIn = 0;  // counted in the other fitter's maxima, not in these
    }
  });
  for (size_t state = 0; state < textWidths_.size(); ++state) {
    for (auto it = other.textWidths_[state].constBegin(); it != other.textWidths_[state].constEnd(); ++it)
      textWidths_[state].insert(it.key(), it.value());
    for (auto it = other.widthsByKey_[state].constBegin(); it != other.widthsByKey_[state].constEnd(); ++it)
      widthsByKey_[state].insert(it.key(), it.value());
  }
  // The maxima are counted afresh, with the rows these widths belong to.
  maximaValid_ = false;
}
