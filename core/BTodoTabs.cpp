// The quick-filter tab lists by name, group captions, and the date bounds of the filter
// dialog. Every list takes its counts from one CountPerValue pass over the tasks.
#include "core/BTodo.h"

#include <algorithm>
#include <optional>

namespace {

using TCounts = std::vector<int>;

// A value outside the counted range, whether negative or at or past the end, reads as 0. An item
// whose object the counts do not cover therefore shows as empty, and nothing is read outside the
// vector.
int CountAt(const TCounts& counts, int value) {
  return value >= 0 && static_cast<size_t>(value) < counts.size() ? counts[static_cast<size_t>(value)] : 0;
}

// One past the largest object of the list's items: the values the counts must cover.
int ObjectRange(const TStringList& list) {
  // Starting at 0 means an empty list gives 0, so no value gets counted. For example, objects 0, 3
  // and 1 give 4, which covers the values 0 to 3.
  int size = 0;
  for (const TStringItem& item : list) size = std::max(size, item.object + 1);
  return size;
}

// For example, "Work" with 5 becomes "Work (5)".
QString WithCount(const QString& text, int count) {
  return text + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

// Each item keeps its position and object and only its text grows. The count comes through
// CountAt, so an object the counts do not reach shows "(0)".
void AppendCounts(TStringList& list, const TCounts& counts) {
  for (TStringItem& item : list) item.text = WithCount(item.text, CountAt(counts, item.object));
}

// From the last item down; the parallel image list loses the same positions.
void RemoveEmpty(TStringList& list, TImageIndexList* images, const TCounts& counts) {
  // Walking from the end keeps the indices not yet visited valid after removeAt. An image is
  // dropped only while i lies inside the image list, so a shorter image list loses nothing beyond
  // its end.
  for (qsizetype i = list.size() - 1; i >= 0; --i) {
    if (CountAt(counts, list[i].object) != 0) continue;
    list.removeAt(i);
    if (images && i < images->size()) images->removeAt(i);
  }
}

// Each code from 0 to counts.size() - 1 becomes an item whose object is that code. With hideEmpty,
// codes counting 0 are skipped, so an item's position may then differ from its code while its
// object still matches it.
void AddCodeItems(TStringList& list, const TCounts& counts, QString (*textOf)(int32_t), bool showCounts,
                  bool hideEmpty) {
  for (int code = 0; code < static_cast<int>(counts.size()); ++code) {
    const int count = counts[static_cast<size_t>(code)];
    if (hideEmpty && count == 0) continue;
    list.append({showCounts ? WithCount(textOf(code), count) : textOf(code), code});
  }
}

// The image list is rebuilt from scratch using the same hideEmpty test as AddCodeItems. Built from
// the same counts, the images line up one for one with the items.
void AddTabImages(TImageIndexList& images, const TCounts& counts, int (*imageOf)(int32_t, int), bool hideEmpty) {
  images.clear();
  for (int code = 0; code < static_cast<int>(counts.size()); ++code)
    if (!hideEmpty || counts[static_cast<size_t>(code)] > 0) images.append(imageOf(code, -1));
}

// The two closing captions follow the dated groups: "Later" takes the object later, and "Overdue"
// takes the next value, later + 1.
void AddGroupTail(TStringList& list, int later) {
  list.append({QStringLiteral("Later"), later});
  list.append({QStringLiteral("Overdue"), later + 1});
}

}  // namespace

namespace {

// Counts of the field's values 0..size-1.
TCounts FieldCounts(const TTdTodoHandler& store, int32_t TTdTodo::*field, int size, bool withTemplates) {
  // The field is read through the member pointer, so this one helper serves Status, Priority,
  // Category, Resource and Type. The second flag is false here and true in GroupCounts.
  return store.CountPerValue(size, {withTemplates, false}, [field](const TTdTodo& t) { return t.*field; });
}

// Open-task counts per due-date group; groups run 0..overdue.
template <int (TTdTodo::*Group)(TDateTime) const>
TCounts GroupCounts(const TTdTodoHandler& store, int overdue, bool withTemplates) {
  // Today is taken once, so every task in the pass is grouped against the same date. Sizing the
  // counts overdue + 1 makes values 0 through overdue fit; an overdue of 9, for example, gives 10
  // counts.
  const TDateTime today = DateTime::Today();
  const auto groupOf = [today](const TTdTodo& t) { return (t.*Group)(today); };
  return store.CountPerValue(overdue + 1, {withTemplates, true}, groupOf);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Status and priority tabs

void TTdTodoHandler::AddStatusItems(TStringList& list, bool showCounts, bool withTemplates, bool hideEmpty) const {
  // The status counts span kStatusCount codes, so there is one item per status, or fewer when
  // hideEmpty drops empty ones.
  AddCodeItems(list, FieldCounts(*this, &TTdTodo::Status, kStatusCount, withTemplates), StatusTextOf, showCounts,
               hideEmpty);
}

void TTdTodoHandler::AddPriorityItems(TStringList& list, bool showCounts, bool withTemplates, bool hideEmpty) const {
  AddCodeItems(list, FieldCounts(*this, &TTdTodo::Priority, kPriorityCount, withTemplates), PriorityTextOf,
               showCounts, hideEmpty);
}

// These use the same counts and hideEmpty test as AddStatusItems, so the images match the tab
// items when both calls get the same withTemplates and hideEmpty.
void TTdTodoHandler::GetStatusTabImages(TImageIndexList& images, bool hideEmpty, bool withTemplates) const {
  AddTabImages(images, FieldCounts(*this, &TTdTodo::Status, kStatusCount, withTemplates), StatusImageIndex, hideEmpty);
}

void TTdTodoHandler::GetPriorityTabImages(TImageIndexList& images, bool hideEmpty, bool withTemplates) const {
  AddTabImages(images, FieldCounts(*this, &TTdTodo::Priority, kPriorityCount, withTemplates), PriorityImageIndex,
               hideEmpty);
}

// ---------------------------------------------------------------------------------------
// Lookup tabs: each item's object is the lookup position it counts.

void TTdTodoHandler::AppendCategoryCounts(TStringList& list, bool withTemplates) const {
  // The counts are sized by ObjectRange, so they cover exactly the objects the list holds. A task
  // whose Category lies beyond them adds to no item.
  AppendCounts(list, FieldCounts(*this, &TTdTodo::Category, ObjectRange(list), withTemplates));
}
void TTdTodoHandler::AppendResourceCounts(TStringList& list, bool withTemplates) const {
  AppendCounts(list, FieldCounts(*this, &TTdTodo::Resource, ObjectRange(list), withTemplates));
}
void TTdTodoHandler::AppendTypeCounts(TStringList& list, bool withTemplates) const {
  AppendCounts(list, FieldCounts(*this, &TTdTodo::Type, ObjectRange(list), withTemplates));
}

// Categories and types drop the image at the same position as the removed item. Resources pass no
// image list.
void TTdTodoHandler::RemoveEmptyCategories(TStringList& list, TImageIndexList& images, bool withTemplates) const {
  RemoveEmpty(list, &images, FieldCounts(*this, &TTdTodo::Category, ObjectRange(list), withTemplates));
}
void TTdTodoHandler::RemoveEmptyTypes(TStringList& list, TImageIndexList& images, bool withTemplates) const {
  RemoveEmpty(list, &images, FieldCounts(*this, &TTdTodo::Type, ObjectRange(list), withTemplates));
}
void TTdTodoHandler::RemoveEmptyResources(TStringList& list, bool withTemplates) const {
  RemoveEmpty(list, nullptr, FieldCounts(*this, &TTdTodo::Resource, ObjectRange(list), withTemplates));
}

// ---------------------------------------------------------------------------------------
// Due-date group tabs

void TTdTodoHandler::AppendDayGroupCounts(TStringList& list, bool withTemplates) const {
  // The count of group g lands on the item whose object is g, so these expect lists built by the
  // matching Fill method.
  AppendCounts(list, GroupCounts<&TTdTodo::DayGroup>(*this, kDayGroupOverdue, withTemplates));
}
void TTdTodoHandler::AppendWeekdayGroupCounts(TStringList& list, bool withTemplates) const {
  AppendCounts(list, GroupCounts<&TTdTodo::WeekdayGroup>(*this, kWeekdayGroupOverdue, withTemplates));
}
void TTdTodoHandler::AppendWeekGroupCounts(TStringList& list, bool withTemplates) const {
  AppendCounts(list, GroupCounts<&TTdTodo::WeekGroup>(*this, kWeekGroupOverdue, withTemplates));
}
void TTdTodoHandler::AppendMonthGroupCounts(TStringList& list, bool withTemplates) const {
  AppendCounts(list, GroupCounts<&TTdTodo::MonthGroup>(*this, kMonthGroupOverdue, withTemplates));
}
void TTdTodoHandler::AppendYearGroupCounts(TStringList& list, bool withTemplates) const {
  AppendCounts(list, GroupCounts<&TTdTodo::YearGroup>(*this, kYearGroupOverdue, withTemplates));
}

void TTdTodoHandler::RemoveEmptyDayGroups(TStringList& list, bool withTemplates) const {
  RemoveEmpty(list, nullptr, GroupCounts<&TTdTodo::DayGroup>(*this, kDayGroupOverdue, withTemplates));
}
void TTdTodoHandler::RemoveEmptyWeekdayGroups(TStringList& list, bool withTemplates) const {
  RemoveEmpty(list, nullptr, GroupCounts<&TTdTodo::WeekdayGroup>(*this, kWeekdayGroupOverdue, withTemplates));
}
void TTdTodoHandler::RemoveEmptyWeekGroups(TStringList& list, bool withTemplates) const {
  RemoveEmpty(list, nullptr, GroupCounts<&TTdTodo::WeekGroup>(*this, kWeekGroupOverdue, withTemplates));
}
void TTdTodoHandler::RemoveEmptyMonthGroups(TStringList& list, bool withTemplates) const {
  RemoveEmpty(list, nullptr, GroupCounts<&TTdTodo::MonthGroup>(*this, kMonthGroupOverdue, withTemplates));
}
void TTdTodoHandler::RemoveEmptyYearGroups(TStringList& list, bool withTemplates) const {
  RemoveEmpty(list, nullptr, GroupCounts<&TTdTodo::YearGroup>(*this, kYearGroupOverdue, withTemplates));
}

// ---------------------------------------------------------------------------------------
// Group captions

void TTdTodoHandler::FillDayGroups(TStringList& list) const {
  // Item i is today plus i days, captioned by its day of the month. If today is the 30th of a
  // 30-day month, for example, the captions run 30, 1, 2 and so on.
  const QDate today = DateTime::ToQDate(DateTime::Today());
  for (int i = 0; i < kDayGroupLater; ++i) list.append({QString::number(today.addDays(i).day()), i});
  AddGroupTail(list, kDayGroupLater);
}

// The caption is the locale's short weekday name followed by the day of the month.
void TTdTodoHandler::FillWeekdayGroups(TStringList& list, const TFormatSettings& settings) const {
  const QDate today = DateTime::ToQDate(DateTime::Today());
  for (int i = 0; i < kWeekdayGroupLater; ++i) {
    const QDate day = today.addDays(i);
    list.append({settings.ShortDayName(day.dayOfWeek()) + QLatin1Char(' ') + QString::number(day.day()), i});
  }
  AddGroupTail(list, kWeekdayGroupLater);
}

// Each item steps 7 days further and shows the ISO week number from QDate::weekNumber.
void TTdTodoHandler::FillWeekGroups(TStringList& list) const {
  const QDate today = DateTime::ToQDate(DateTime::Today());
  for (int i = 0; i < kWeekGroupLater; ++i)
    list.append({QLatin1Char('W') + QString::number(today.addDays(7 * i).weekNumber()), i});
  AddGroupTail(list, kWeekGroupLater);
}

// The month number wraps at the year's end; starting in November, for example, gives M11, M12, M1.
void TTdTodoHandler::FillMonthGroups(TStringList& list) const {
  const QDate today = DateTime::ToQDate(DateTime::Today());
  for (int i = 0; i < kMonthGroupLater; ++i)
    list.append({QLatin1Char('M') + QString::number(today.addMonths(i).month()), i});
  AddGroupTail(list, kMonthGroupLater);
}

// The captions run Y followed by the current year, then each following year.
void TTdTodoHandler::FillYearGroups(TStringList& list) const {
  const QDate today = DateTime::ToQDate(DateTime::Today());
  for (int i = 0; i < kYearGroupLater; ++i) list.append({QLatin1Char('Y') + QString::number(today.year() + i), i});
  AddGroupTail(list, kYearGroupLater);
}

// ---------------------------------------------------------------------------------------
// Date bounds

namespace {

// The start value of the earliest-date searches: later than any date a task holds.
TDateTime FirstDateStart() { return DateTime::IncMonth(DateTime::Now() + 1000, 12); }

// The search starts from FirstDateStart, so an empty list, or one where no task yields a value,
// returns that far-off date rather than 0.
template <typename Select>
TDateTime Earliest(const TTdTodoList& list, Select select) {
  TDateTime result = FirstDateStart();
  for (const auto& task : list)
    if (const auto v = select(*task); v && *v < result) result = *v;
  return result;
}

// The first value found is always taken, even if it is negative or zero. The none value comes back
// only when no task yields a value.
template <typename Select>
TDateTime Latest(const TTdTodoList& list, Select select, TDateTime none) {
  bool any = false;
  TDateTime result = 0;
  for (const auto& task : list) {
    const auto v = select(*task);
    if (!v) continue;
    if (!any || *v > result) result = *v;
    any = true;
  }
  return any ? result : none;
}

// Only CompletedOf can yield nothing: an open task's Completed field is never considered.
std::optional<TDateTime> CreatedOf(const TTdTodo& t) { return t.Created; }
std::optional<TDateTime> DueOf(const TTdTodo& t) { return t.Due; }
std::optional<TDateTime> ReminderOf(const TTdTodo& t) { return t.ReminderDateTime; }
std::optional<TDateTime> CompletedOf(const TTdTodo& t) {
  return t.IsClosed() ? std::optional<TDateTime>(t.Completed) : std::nullopt;
}

}  // namespace

// Every task in the list takes part; no template filter is applied.
TDateTime TTdTodoHandler::FirstCreatedDate() const { return Earliest(list_, CreatedOf); }
TDateTime TTdTodoHandler::FirstDueDate() const { return Earliest(list_, DueOf); }
TDateTime TTdTodoHandler::FirstReminderDate() const { return Earliest(list_, ReminderOf); }
TDateTime TTdTodoHandler::FirstCompletedDate() const { return Earliest(list_, CompletedOf); }
// These start at 0, so an empty store gives 0.
TDateTime TTdTodoHandler::LastCreatedDate() const { return std::max<TDateTime>(0, Latest(list_, CreatedOf, 0)); }
// The max also raises a latest date below 0 to 0.
TDateTime TTdTodoHandler::LastDueDate() const { return std::max<TDateTime>(0, Latest(list_, DueOf, 0)); }
TDateTime TTdTodoHandler::LastReminderDate() const { return std::max<TDateTime>(0, Latest(list_, ReminderOf, 0)); }
// This is not clamped at 0. When no task is closed it returns twelve months after tomorrow, not 0.
TDateTime TTdTodoHandler::LastCompletedDate() const {
  return Latest(list_, CompletedOf, DateTime::IncMonth(DateTime::Now() + 1, 12));
}
