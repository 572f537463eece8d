/*
 * Implements the task record's out-of-line members: constructors that start Created and both
 * recurrence dates at one Now, a delete that frees memory only for tasks not made in a list's
 * block, status and reminder setters that keep completion and reminder flags consistent, and the
 * mapping between reminder types 0..7 and their beep, sound and speech parts.
 */
#include "core/BTodo.h"

#include <cmath>

TTdTodo::TTdTodo() : TTdTodo(DateTime::Now()) {}

TTdTodo::TTdTodo(TDateTime now) : Created(now), RecurFirstDate(now), RecurLastDate(now) {}

void TTdTodo::operator delete(TTdTodo* task, std::destroying_delete_t) {
  // Read before the destructor runs; a block task's memory goes with its list's block, not here.
  const bool inBlock = task->slot_.inBlock;
  task->~TTdTodo();
  if (!inBlock) ::operator delete(task);
}

void TTdTodo::SetStatus(int32_t status) {
  if (status == Status) return;
  Status = status;
  // Counts the status change so the reminder tick's kept lists are gathered again.
  TWatchMark::Note();
  if (IsClosed()) {
    Completed = DateTime::Now();
    Percent = 100;
    SetFlag(tfReminderActivated, false);
  } else {
    Completed = 0;
    Percent = 0;
  }
}

void TTdTodo::SetReminderActivated(bool on) {
  SetFlag(tfReminderActivated, on);
  if (!on) return;
  SetFlag(tfReminderGiven, false);
  SetFlag(tfReminderAccepted, false);
}

bool TTdTodo::IsOverdue() const { return DateTime::Now() > Due; }

double TTdTodo::DaysGone() const { return std::fabs(DateTime::Now() - Created); }

double TTdTodo::DaysLeft() const {
  const TDateTime now = DateTime::Now();
  const double span = std::fabs(now - Due);
  // Signed days to Due: a task due two days ago gives -2.0.
  return now > Due ? -span : span;
}

QString TTdTodo::PriorityText() const { return PriorityTextOf(Priority); }
QString TTdTodo::StatusText() const { return StatusTextOf(Status); }
QString TTdTodo::ReminderTypeText() const { return ReminderTypeTextOf(ReminderType); }

int32_t TTdTodo::ReminderTypeOf(bool beep, bool sound, bool speech) {
  // Codes: 1 beep, 2 sound, 3 speech, 4 beep+speech, 5 sound+speech, 6 beep+sound, 7 all three;
  // the ReminderHas tests below decode the same table.
  if (beep && sound && speech) return 7;
  if (beep && sound) return 6;
  if (sound && speech) return 5;
  if (beep && speech) return 4;
  if (speech) return 3;
  if (sound) return 2;
  if (beep) return 1;
  return 0;
}

bool TTdTodo::ReminderHasBeep(int32_t t) { return t == 1 || t == 4 || t == 6 || t == 7; }
bool TTdTodo::ReminderHasSound(int32_t t) { return t == 2 || t == 5 || t == 6 || t == 7; }
bool TTdTodo::ReminderHasSpeech(int32_t t) { return t == 3 || t == 4 || t == 5 || t == 7; }
