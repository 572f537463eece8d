// What the reminder tick looks at: the armed reminders and the open templates, gathered
// in one walk and kept until a task changes in a way that matters.
#include "core/BTodo.h"

namespace {

bool ReminderArmed(const TTdTodo& t) { return t.ReminderActivated() && !t.ReminderAccepted() && !t.IsClosed(); }

}  // namespace

const TTdTodoHandler::TTickIndex& TTdTodoHandler::TickIndex() {
  const uint64_t epoch = TWatchMark::Epoch();
  if (tick_.valid && tick_.epoch == epoch) return tick_;
  tick_.armedReminders.clear();
  tick_.openTemplates.clear();
  for (const auto& task : list_) {
    const TTdTodo& t = *task;
    if (ReminderArmed(t)) tick_.armedReminders.push_back(task.get());
    if (t.IsTemplate() && !t.IsClosed()) tick_.openTemplates.push_back(task.get());
  }
  tick_.epoch = epoch;
  tick_.valid = true;
  return tick_;
}

const std::vector<TTdTodo*>& TTdTodoHandler::ArmedReminders() { return TickIndex().armedReminders; }
