/*
 * Builds the quick-filter tabs for the options' QuickFilterMode from a table of kinds, one per
 * mode, each pairing a function that reads a task's value with one that makes the tab captions and
 * values. TQuickFilterCounts holds a task count per value: Count fills it in one pass, Add adjusts
 * it with +1 or -1 as tasks change, and Holds says whether it still fits the options and day.
 * QuickFilterTabsOf joins captions with counts and applies the hide, number and image options, and
 * BuildQuickFilterTabList counts afresh first.
 */
#include "ui/QuickFilterTabs.h"

#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "platform/FormatSettings.h"
#include "ui/TaskFilter.h"

#include <algorithm>
#include <array>

namespace {

using TTabs = std::vector<TQuickFilterTab>;
using TSources = TQuickFilterSources;

// Mode 0 has no tabs.
TTabs NoTabs(const TSources&, const TFormatSettings&) { return {}; }

template <QString (*TextOf)(int32_t), int (*ImageOf)(int32_t, int), int Count>
TTabs CodeTabs(const TSources&, const TFormatSettings&) {
  TTabs tabs;
  // Tab values run 0..Count-1, the same codes a task's Status or Priority field holds, so the
  // counts index them directly.
  for (int code = 0; code < Count; ++code) tabs.push_back({TextOf(code), code, ImageOf(code, -1)});
  return tabs;
}

template <typename Handler>
TTabs LookupTabs(const Handler* handler) {
  TTabs tabs;
  if (!handler) return tabs;
  int position = 0;
  for (const auto& entry : handler->Items()) {
    int image = -1;
    // Entries without an ImageIndex member, checked at compile time, get no image.
    if constexpr (requires { entry->ImageIndex; }) image = entry->ImageIndex;
    tabs.push_back({entry->Name, position++, image});
  }
  return tabs;
}

TTabs CategoryTabs(const TSources& s, const TFormatSettings&) { return LookupTabs(s.Categories); }
TTabs ResourceTabs(const TSources& s, const TFormatSettings&) { return LookupTabs(s.Resources); }
TTabs TypeTabs(const TSources& s, const TFormatSettings&) { return LookupTabs(s.Types); }

TTabs FromGroups(const TStringList& groups) {
  TTabs tabs;
  // The tab value is the item's object, which Of looks up among the counts made from the tasks'
  // group numbers.
  for (const TStringItem& item : groups) tabs.push_back({item.text, item.object, -1});
  return tabs;
}

template <void (TTdTodoHandler::*Fill)(TStringList&) const>
TTabs GroupTabs(const TSources& s, const TFormatSettings&) {
  TStringList groups;
  (s.Tasks->*Fill)(groups);
  return FromGroups(groups);
}

TTabs WeekdayTabs(const TSources& s, const TFormatSettings& formats) {
  TStringList groups;
  s.Tasks->FillWeekdayGroups(groups, formats);
  return FromGroups(groups);
}

// Mode None yields -1, which Add skips, so nothing is ever counted for it.
int NoValue(const TTdTodo&, TDateTime) { return -1; }
template <int32_t TTdTodo::*Field>
int FieldValue(const TTdTodo& task, TDateTime) {
  return task.*Field;
}
template <int (TTdTodo::*Group)(TDateTime) const>
int GroupValue(const TTdTodo& task, TDateTime today) {
  return (task.*Group)(today);
}

// By QuickFilterMode.
constexpr std::array<TQuickFilterKind, kQuickFilterModeCount> kKinds = {{
    {"None", NoValue, NoTabs, false, false},
    {"Status", FieldValue<&TTdTodo::Status>, CodeTabs<StatusTextOf, StatusImageIndex, kStatusCount>, false, true},
    {"Priority", FieldValue<&TTdTodo::Priority>, CodeTabs<PriorityTextOf, PriorityImageIndex, kPriorityCount>, false,
     true},
    {"Category", FieldValue<&TTdTodo::Category>, CategoryTabs, false, true},
    {"Resource", FieldValue<&TTdTodo::Resource>, ResourceTabs, false, false},
    {"Type", FieldValue<&TTdTodo::Type>, TypeTabs, false, true},
    {"Time By Days", GroupValue<&TTdTodo::DayGroup>, GroupTabs<&TTdTodoHandler::FillDayGroups>, true, false},
    {"Time By Weekdays", GroupValue<&TTdTodo::WeekdayGroup>, WeekdayTabs, true, false},
    {"Time By Weeks", GroupValue<&TTdTodo::WeekGroup>, GroupTabs<&TTdTodoHandler::FillWeekGroups>, true, false},
    {"Time By Months", GroupValue<&TTdTodo::MonthGroup>, GroupTabs<&TTdTodoHandler::FillMonthGroups>, true, false},
    {"Time By Years", GroupValue<&TTdTodo::YearGroup>, GroupTabs<&TTdTodoHandler::FillYearGroups>, true, false},
}};

}  // namespace

const TQuickFilterKind* QuickFilterKind(int mode) {
  // Out-of-range modes, such as -1 or kQuickFilterModeCount, give nullptr, and the callers here
  // check for it.
  return mode >= 0 && mode < kQuickFilterModeCount ? &kKinds[static_cast<size_t>(mode)] : nullptr;
}

bool TabsUseImages(const TTdAppOptions& o) {
  const TQuickFilterKind* kind = QuickFilterKind(o.QuickFilterMode);
  return o.UseImagesOnTabs && kind && kind->Images;
}

void TQuickFilterCounts::Count(const TTdTodoHandler& tasks, const TTdAppOptions& o, TDateTime today) {
  mode_ = o.QuickFilterMode;
  withTemplates_ = o.ViewTemplates;
  today_ = today;
  valid_ = true;
  counts_.clear();
  const TQuickFilterKind* kind = QuickFilterKind(mode_);
  // Mode 0 or an unknown mode leaves the counts empty but valid, so Of answers 0 for every value.
  if (!kind || mode_ == 0) return;
  // Every value the tasks hold is counted, so a tab made later (a new lookup entry) finds
  // its count.
  for (const auto& task : tasks.Todos()) Add(*task, 1);
}

bool TQuickFilterCounts::Holds(const TTdAppOptions& o, TDateTime today) const {
  // Counts made for another mode or templates setting are stale; the day matters only for OpenOnly
  // kinds, which in the table are the due-date groups.
  if (!valid_ || mode_ != o.QuickFilterMode || withTemplates_ != o.ViewTemplates) return false;
  const TQuickFilterKind* kind = QuickFilterKind(mode_);
  return !kind || !kind->OpenOnly || today_ == today;
}

bool TQuickFilterCounts::Counted(const TTdTodo& task) const {
  const TQuickFilterKind* kind = QuickFilterKind(mode_);
  if (!kind || mode_ == 0) return false;
  // Templates count only when ViewTemplates was on at Count; OpenOnly kinds leave closed tasks
  // out.
  if (!withTemplates_ && task.IsTemplate()) return false;
  return !(kind->OpenOnly && task.IsClosed());
}

void TQuickFilterCounts::Add(const TTdTodo& task, int delta) {
  if (!valid_ || !Counted(task)) return;
  // Counted returned true, so the kind is non-null here.
  const int value = QuickFilterKind(mode_)->ValueOf(task, today_);
  if (value < 0) return;
  // The vector grows to the largest value seen: value 7 with three counts resizes it to eight, the
  // new slots at 0.
  if (static_cast<size_t>(value) >= counts_.size()) counts_.resize(static_cast<size_t>(value) + 1, 0);
  counts_[static_cast<size_t>(value)] += delta;
}

int TQuickFilterCounts::Of(int value) const {
  return value >= 0 && static_cast<size_t>(value) < counts_.size() ? counts_[static_cast<size_t>(value)] : 0;
}

std::vector<TQuickFilterTab> QuickFilterTabsOf(const TQuickFilterSources& s, const TTdAppOptions& o,
                                               const TFormatSettings& formats, const TQuickFilterCounts& counts) {
  const TQuickFilterKind* kind = QuickFilterKind(o.QuickFilterMode);
  if (!kind || !s.Tasks) return {};
  TTabs tabs = kind->Captions(s, formats);
  // Counts are set before hiding so that HideZeroTabs can read them, and the " (n)" suffix is
  // added after, only to the tabs that remain.
  for (TQuickFilterTab& tab : tabs) tab.Count = counts.Of(tab.Value);
  if (o.HideZeroTabs) std::erase_if(tabs, [](const TQuickFilterTab& tab) { return tab.Count == 0; });
  const bool images = TabsUseImages(o);
  for (TQuickFilterTab& tab : tabs) {
    if (o.ShowNumbersOnTabs) tab.Text += QStringLiteral(" (") + QString::number(tab.Count) + QLatin1Char(')');
    // Without TabsUseImages every image is cleared to -1.
    if (!images) tab.Image = -1;
  }
  return tabs;
}

std::vector<TQuickFilterTab> BuildQuickFilterTabList(const TQuickFilterSources& s, const TTdAppOptions& o,
                                                     const TFormatSettings& formats, TDateTime today) {
  // No known mode or no task handler gives no tabs before any counting is done.
  if (!QuickFilterKind(o.QuickFilterMode) || !s.Tasks) return {};
  TQuickFilterCounts counts;
  counts.Count(*s.Tasks, o, today);
  return QuickFilterTabsOf(s, o, formats, counts);
}

// Example: previous 4 with three tabs falls back to 0, previous 1 stays 1, and reset with any tabs
// gives 0.
int ReselectTab(int previous, int tabCount, bool reset) {
  if (tabCount <= 0) return -1;
  if (reset) return 0;
  if (previous < 0) return -1;
  return previous < tabCount ? previous : 0;
}
