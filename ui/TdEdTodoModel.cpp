/*
 * Implements the window-free decisions of the task editor: texts derived from a task, the pages
 * and height the options leave, the enabling rules and the coupling of status and percentage.
 * EnablingOf and UseReminderRefusal share the same two reminder tests, so "Use reminder" is
 * switched off by exactly the condition that refuses it. StatusChosen and PercentChosen take the
 * current status, percentage index and completion date by value and return an updated copy for the
 * dialog to show. Apply runs TemplateCheck first, only when due dates are in use, and builds every
 * change on a copy that is assigned to the task in one step at the end.
 */
#include "ui/TdEdTodoModel.h"

#include "core/BTodo.h"
#include "core/TdOption.h"

#include <cmath>

namespace EditTodo {

namespace {

// Cancelled and OK are the closed statuses: only they show a completion date, and only they make
// Apply write one.
bool IsClosedStatus(int status) { return status == tsCancelled || status == tsOK; }

// Box i sets bit i, so boxes true, false, true give 0b101 = 5; the 31 day boxes reach bit 30 at
// most, which still fits in an int.
int Bits(const bool* boxes, int count) {
  int mask = 0;
  for (int i = 0; i < count; ++i)
    if (boxes[i]) mask |= 1 << i;
  return mask;
}

// The picked day at the time of day the value had, so a template's first occurrence
// keeps its hour when only the day is changed.
TDateTime DayKeepingTime(const QDate& day, TDateTime original) {
  return DateTime::FromQDate(day) + DateTime::TimeOf(original);
}

}  // namespace

QString DialogCaption(bool isNew, bool editable) {
  if (!editable) return QStringLiteral("View Task");
  return isNew ? QStringLiteral("New Task") : QStringLiteral("Edit Task");
}

QString InfoCaption(const TTdTodo& task) {
  if (task.ID != 0) return QStringLiteral(" Information #%1 ").arg(task.ID);
  return QStringLiteral(" Information ");
}

QString RecurringText(const TTdTodo& task) {
  if (task.IsTemplate()) return QStringLiteral("TEMPLATE");
  if (task.FromTemplate()) return QStringLiteral("Created from template");
  return QStringLiteral("-");
}

QString ReminderStateText(const TTdTodo& task) {
  if (!task.ReminderGiven()) return {};
  if (task.ReminderAccepted()) return QStringLiteral("Reminder has been given and accepted");
  return QStringLiteral("Reminder has been given but has not yet been accepted");
}

QString CompletedText(int status, TDateTime completion) {
  return IsClosedStatus(status) ? DateTimeText(completion) : QStringLiteral("-");
}

// Only multiples of 5 from 0 to 100 have an item: 35 gives index 7, while 33 or 105 give -1.
int PercentIndexOf(int percent) {
  if (percent < 0 || percent > 100 || percent % 5 != 0) return -1;
  return percent / 5;
}

int PercentOfIndex(int index) { return index * 5; }

TPages PagesOf(const TTdAppOptions& options) {
  return {options.UseDTReminder, options.UseAssociation, options.UseDTDue};
}

// With due dates on there is no reduction at all; without them, percentage and flag off but notes
// on gives 60 + 40 = 100 pixels.
int HeightReduction(const TTdAppOptions& options) {
  if (options.UseDTDue) return 0;
  return (options.UsePercent ? 0 : 60) + (options.UseNotes ? 0 : 60) + (options.UseFlagged ? 0 : 40);
}

namespace {
bool AnyReminderType(const TControlState& state) { return state.beep || state.sound || state.speech; }
bool SoundAloneWithoutFile(const TControlState& state) {
  return state.sound && !state.beep && !state.speech && state.soundFile.isEmpty();
}
}  // namespace

// The missing-type message is checked first, so the sound-file message appears only when Sound is
// the only type ticked and the file field is empty.
QString UseReminderRefusal(const TControlState& state) {
  if (!AnyReminderType(state)) return QStringLiteral("A reminder needs Beep, Sound or Speech: tick one of them first.");
  if (SoundAloneWithoutFile(state))
    return QStringLiteral("A reminder with Sound alone needs a sound file: choose one first.");
  return {};
}

// A nonzero reminder that splits into a date and a time is returned unchanged; otherwise today at
// the current hour with the minutes dropped, so 14:37 gives 14:00.
TDateTime ReminderShown(TDateTime reminder, TDateTime now) {
  QDate date;
  QTime time;
  if (reminder != 0 && DateTime::SplitDateAndTime(reminder, &date, &time)) return reminder;
  DateTime::SplitDateAndTime(now, &date, &time);
  return DateTime::FromDateAndTime(date, QTime(time.hour(), 0));
}

// The percentage list opens only for a created or open task; a ticked but refused "Use reminder"
// is reported in clearUseReminder and then counts as off for the dates, Test and Play.
TEnabling EnablingOf(const TControlState& state) {
  TEnabling e;
  e.percent = state.status == tsCreated || state.status == tsOpen;
  const bool anyType = AnyReminderType(state);
  e.clearUseReminder = state.useReminder && !UseReminderRefusal(state).isEmpty();
  const bool useReminder = state.useReminder && !e.clearUseReminder;
  e.test = useReminder && anyType;
  e.reminderDates = useReminder;
  // The types and the sound file stay open to the user while the reminder is off:
  // otherwise a reminder that went off for want of a type or a file could never be
  // switched on again, since it goes off as soon as it is checked.
  e.reminderTypes = true;
  e.soundFile = state.sound;
  e.play = useReminder && !state.soundFile.isEmpty();
  e.run = !state.link.isEmpty();
  e.ok = !state.title.isEmpty();
  e.recurrence = state.isTemplate;
  // The cast turns the kind into an index from 0 to 2; only a template enables the controls of its
  // chosen kind.
  if (state.isTemplate) e.kinds[static_cast<size_t>(state.kind)] = true;
  return e;
}

// Closing selects index 20 ("100") and stamps the completion with now; any other status resets the
// index to 0 but leaves the old completion date in place.
TStatusPercent StatusChosen(TStatusPercent current, int status, TDateTime now) {
  current.status = status;
  if (IsClosedStatus(status)) {
    current.percentIndex = PercentIndexOf(100);
    current.completion = now;
  } else {
    current.percentIndex = 0;
  }
  return current;
}

// Index 20 on an open task gives OK, completed now; on a task already cancelled it keeps that
// status and its date. Index 4 (20%) turns a created task into an open one, and index 0 changes
// only the index.
TStatusPercent PercentChosen(TStatusPercent current, int percentIndex, TDateTime now) {
  current.percentIndex = percentIndex;
  const int percent = PercentOfIndex(percentIndex);
  if (percent == 100) {
    if (!IsClosedStatus(current.status)) {
      current.status = tsOK;
      current.completion = now;
    }
  } else if (percent > 0 && current.status == tsCreated) {
    current.status = tsOpen;
  }
  return current;
}

// Only the boxes of the given kind count: weekly ignores the days, monthly the weekdays, and daily
// ignores both.
int RecurDayMask(TRecurKind kind, const std::array<bool, 7>& weekdays, const std::array<bool, 31>& days) {
  switch (kind) {
    case rkWeekly: return Bits(weekdays.data(), 7);
    case rkMonthly: return Bits(days.data(), 31);
    case rkDaily: break;
  }
  return 0;
}

// The inverse of RecurDayMask: bit i checks box i, and bits above the box count are ignored.
std::array<bool, 7> WeekdaysOf(int mask) {
  std::array<bool, 7> boxes{};
  for (int i = 0; i < 7; ++i) boxes[static_cast<size_t>(i)] = (mask >> i & 1) != 0;
  return boxes;
}

std::array<bool, 31> DaysOf(int mask) {
  std::array<bool, 31> boxes{};
  for (int i = 0; i < 31; ++i) boxes[static_cast<size_t>(i)] = (mask >> i & 1) != 0;
  return boxes;
}

QString CapitalizeFirst(const QString& text) {
  if (text.isEmpty()) return text;
  return text.at(0).toUpper() + text.mid(1);
}

// The date order is checked before the day masks, so only the first failing rule is reported.
QString TemplateCheck(const TValues& values) {
  if (!values.isTemplate) return {};
  if (values.lastDate < values.firstDate)
    return QStringLiteral("Last valid date cannot be earlier than the first date");
  if (values.kind == rkWeekly && RecurDayMask(rkWeekly, values.weekdays, values.days) == 0)
    return QStringLiteral("You must select one or more weekdays");
  if (values.kind == rkMonthly && RecurDayMask(rkMonthly, values.weekdays, values.days) == 0)
    return QStringLiteral("You must select one or more days");
  return {};
}

QString Apply(TTdTodo& task, const TValues& values, const TTdAppOptions& options) {
  if (options.UseDTDue) {
    QString failed = TemplateCheck(values);
    if (!failed.isEmpty()) return failed;
  }
  // Changes are made on a copy and written back only through Assign at the end.
  TTdTodo t = task;
  t.Title = options.AlwaysCapitalizeFirst ? CapitalizeFirst(values.title) : values.title;
  t.Notes = values.notes;
  // Each index left at -1 keeps the task's own value for that field.
  if (values.category >= 0) t.Category = values.category;
  if (values.resource >= 0) t.Resource = values.resource;
  if (values.priority >= 0) t.Priority = values.priority;
  if (values.status >= 0) t.SetStatus(values.status);
  if (values.type >= 0) t.Type = values.type;
  if (values.percentIndex >= 0) t.Percent = static_cast<uint8_t>(PercentOfIndex(values.percentIndex));
  t.SetFlagged(values.flagged);
  t.Due = DateTime::FromDateAndTime(values.dueDate, values.dueTime);

  if (options.UseDTReminder) {
    t.ReminderDateTime = DateTime::FromDateAndTime(values.reminderDate, values.reminderTime);
    t.ReminderType = TTdTodo::ReminderTypeOf(values.beep, values.sound, values.speech);
    // Switching it on also clears the given and accepted marks, so it comes again.
    t.SetReminderActivated(values.useReminder && t.ReminderType != 0);
    t.ReminderPath = values.soundFile;
  }
  // Uses the copy's status as just set, so the completion date is written only when the task ends
  // up cancelled or OK.
  if (t.IsClosed()) t.Completed = values.completion;
  if (options.UseAssociation) t.Association = values.link;

  if (options.UseDTDue) {
    t.SetIsTemplate(values.isTemplate);
    t.RecurKind = values.kind;
    // Only the day comes from the dialog; the time of day is taken from the task's previous first
    // and last dates.
    t.RecurFirstDate = DayKeepingTime(values.firstDate, task.RecurFirstDate);
    t.RecurLastDate = DayKeepingTime(values.lastDate, task.RecurLastDate);
    t.RecurLeadDays = values.leadDays;
    t.SetOnlyOneOpen(values.onlyOneOpen);
    // Only the interval of the chosen kind is stored; the other two kinds' intervals are dropped.
    t.RecurInterval = values.intervals[static_cast<size_t>(values.kind)];
    t.RecurDayMask = RecurDayMask(values.kind, values.weekdays, values.days);
  }
  task.Assign(t);
  return {};
}

}  // namespace EditTodo
