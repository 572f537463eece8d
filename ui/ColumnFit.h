#pragma once
// Column widths of the task list fitted to their content: the widest cell text of each
// column over the visible rows, each row measured in its own state's font.
//
// Measuring every row at every change would be slow for large lists, so the fitter
// keeps each task's measured widths until the task changes or the fonts do (ForgetAll),
// and keeps the column maxima, with the number of rows at each maximum, until the set of
// visible rows changes (VisibleRowsChanged). A fit with nothing changed costs O(1); after
// a change of the visible rows O(visible rows) without measuring. A row shown or hidden
// on its own (a task added or deleted) and a changed task move the maxima without a
// pass over the other rows, unless the last row at a maximum went. Days Gone and Days
// Left follow the clock: their widths are measured again when "now" moved by more than
// a quarter of an hour.
//
// Counting many rows afresh (the first fit of a large list) measures exactly only the
// titles and notes that can still be the widest: every other text gets a cheap upper
// bound from the measurer, and a text is measured exactly once its bound reaches the
// widest exact width of its column. A row whose width is only a bound is never at a
// maximum, so the counts at the maxima stay exact; should the maximum drop below the
// bound later, the row is measured then. Texts the measurer gives one key (the same
// text but for characters that advance alike, such as numbered titles) are measured once
// in that first fit.
#include "ui/PointerMap.h"
#include "ui/TaskRowState.h"
#include "ui/TaskViewContext.h"

#include <QHash>
#include <QString>

#include <array>
#include <bitset>
#include <cstdint>
#include <functional>
#include <vector>

class TTdTodo;

// Text widths in pixels, in the font of a row state.
class TTextMeasurer {
public:
  virtual ~TTextMeasurer() = default;
  virtual int TextWidth(const QString& text, TRowState state) = 0;
  // At least TextWidth (text, state), and cheaper; -1 when there is none for this text.
  virtual int UpperBound(const QString& /*text*/, TRowState /*state*/) { return -1; }
  // Texts of one key (in one state) have one width; a null string: no key for this text.
  virtual QString WidthKey(const QString& /*text*/, TRowState /*state*/) { return {}; }
  // The Latin-1 characters of the texts bounds are about to be asked for: a measurer
  // whose bounds cost more the more characters they know may prepare for these alone.
  virtual void PrepareBounds(const std::bitset<256>& /*characters*/) {}
};

using TColumnWidths = std::array<int, 19>;

// The measured width of a column whose widest text is `largestText`: + 2 × the text
// margin + 2.
int MeasuredColumnWidth(int largestText, int textMargin);
// The fitted width: 20 for the check, link, flag and recurring columns; for category,
// priority, status and type the measured width when their text shows (else 0), + 20
// when their image shows; the measured width for the rest; never below minWidth.
int FitColumnWidth(int column, int measuredWidth, const TTdAppOptions& options, int minWidth);
// A header caption's width + 20: the least width of its column.
int HeaderMinWidth(int captionWidth);

class TColumnFitter {
public:
  // Bounds are asked for from `boundRows` visible rows on: below, building the bound
  // tables would cost more than measuring.
  static constexpr int kBoundRows = 1000;
  explicit TColumnFitter(TTextMeasurer& measurer, int boundRows = kBoundRows)
      : measurer_(measurer), boundRows_(boundRows) {}

  // Calls `visit` for every visible row's task.
  using VisibleTasks = std::function<void(const std::function<void(const TTdTodo&)>& visit)>;

  // The widest text of every column over the visible rows (0 where no row has text).
  const TColumnWidths& LargestTexts(const VisibleTasks& visible, const TTaskViewContext& context);

  // A task's texts changed: measured again at the next fit.
  void TaskChanged(const TTdTodo* task);
  // A task goes (its row is deleted); its widths leave the maxima.
  void TaskRemoved(const TTdTodo* task);
  // One row came into view by itself (a task added, a changed task now passing the
  // filter): its widths join the maxima.
  void RowShown(const TTdTodo& task, const TTaskViewContext& context);
  // One row left the view by itself (a changed task filtered out): its widths leave the
  // maxima and are kept for when it shows again.
  void RowHidden(const TTdTodo* task);
  void VisibleRowsChanged() { maximaValid_ = false; }
  // Measures tasks whose rows are not in view, titles and notes to a bound, so that a
  // filter or tab that shows them later measures only the few that may be the widest.
  // Tasks measured already are skipped.
  void MeasureAside(const std::vector<const TTdTodo*>& tasks, const TTaskViewContext& context);
  // Fonts or display options changed: everything is measured again.
  void ForgetAll();

  // Takes the widths another fitter measured (over other tasks or the same ones, in the
  // same fonts and options; one made on a worker, say) as if measured here: the next fit
  // counts them instead of measuring their rows. Widths this fitter holds already stay.
  void Adopt(const TColumnFitter& other);

  // How many cell texts were measured since the fitter was made (for tests of the cache).
  int64_t MeasureCount() const { return measureCount_; }

private:
  struct Entry {
    std::array<uint16_t, 19> widths{};
    uint32_t bounded = 0;  // by column: the width is an upper bound, not measured
    TDateTime measuredAt = 0;
    uint64_t countedIn = 0;  // the maxima generation whose counts hold these widths
  };
  void Measure(const TTdTodo& task, Entry& entry, const TTaskViewContext& context, bool daysOnly,
               bool bound = false);
  int Width(const QString& text, TRowState state, bool cacheByText);
  // Replaces the bound of one column by the measured width; with widthOfKey, the width
  // of a text whose key is there, else the measured width is kept there by its key.
  void MeasureExactly(const TTdTodo& task, Entry& entry, int column, const TTaskViewContext& context,
                      std::array<QHash<QString, int>, kRowStateCount>* widthOfKey = nullptr);
  // Counts every visible row afresh.
  void CountAll(const VisibleTasks& visible, const TTaskViewContext& context);
  // Adds the entry's widths to the maxima and their counts, or takes them out (a
  // maximum whose last row went leaves the maxima to be counted again). A bound that
  // reaches its column's maximum is measured first.
  void Count(const TTdTodo& task, Entry& entry, const TTaskViewContext& context);
  void Uncount(Entry& entry);

  TTextMeasurer& measurer_;
  int boundRows_;
  // A fit of a long list makes an entry per row at once: they lie side by side, not a
  // node each.
  TPointerMap<TTdTodo, Entry> entries_;
  std::array<QHash<QString, int>, kRowStateCount> textWidths_;  // short repeated texts
  // The same by a key cheaper than the text (a lookup index, a code, a day), by column.
  std::array<QHash<quint64, int>, kRowStateCount> widthsByKey_;
  TColumnWidths maxima_{};
  std::array<int, 19> atMaximum_{};  // rows whose width equals the maximum, by column
  uint64_t generation_ = 1;          // of the maxima; counted entries carry it
  std::vector<const TTdTodo*> changed_;  // counted rows to measure again at the next fit
  bool maximaValid_ = false;
  TDateTime maximaAt_ = 0;
  int64_t measureCount_ = 0;
};
