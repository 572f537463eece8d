#include "core/TdReminders.h"

#include "core/BTodo.h"
#include "platform/DateTime.h"

#include <algorithm>
#include <vector>

namespace {
bool ReminderDue(const TTdTodo& task, TDateTime now) {
  return task.ReminderActivated() && !task.ReminderAccepted() && now > task.ReminderDateTime && !task.IsClosed();
}
}  // namespace

int CheckReminders(TTdTodoHandler& store, bool useReminders, int snoozeMinutes,
                   const TShowReminderFunc& showReminder, const std::function<bool()>& stopRequested) {
  if (!useReminders) return 0;
  int shown = 0;
  // Only a task whose reminder is armed can be due; the store keeps those at hand. The
  // clock (and with it the time zone) is read once, and again after each window.
  std::vector<TTdTodo*> armed = store.ArmedReminders();
  uint64_t epoch = TWatchMark::Epoch();
  TDateTime now = DateTime::Now();
  size_t k = 0;
  while (k < armed.size()) {
    if (stopRequested && stopRequested()) break;
    TTdTodo& task = *armed[k++];
    if (!ReminderDue(task, now)) continue;
    task.SetReminderGiven(true);
    store.SetModified(true);
    ++shown;
    if (!showReminder) continue;
    const int index = store.Todos().IndexOf(&task);
    showReminder(store, task, snoozeMinutes);
    // A window may stay up for a while, and meanwhile tasks may be edited, added or
    // deleted: the pass then goes on after the place the shown task held.
    now = DateTime::Now();
    if (TWatchMark::Epoch() == epoch) continue;
    armed = store.ArmedReminders();
    epoch = TWatchMark::Epoch();
    const TTdTodoList& list = store.Todos();
    k = static_cast<size_t>(std::partition_point(armed.begin(), armed.end(), [&](const TTdTodo* t) {
                              return list.IndexOf(t) <= index;
                            }) - armed.begin());
  }
  return shown;
}
