// The changes of tasks that come in through the application handler, each answered as a
// TTaskChange for the main window to refresh by.
#include "core/TdApp.h"

#include "core/BTodo.h"

TTaskChange TTodoAppHandler::EditTask(TTdTodo& task, const std::function<bool(TTdTodo&)>& edit) {
  // The copy is taken before the edit so the change can report the old state. A cancelled edit
  // returns an empty change and leaves the store unmarked.
  const TTdTodo before = task;
  if (!edit(task)) return {};
  todos_->SetModified(true);
  AddAssociationIcon(task);
  return TTaskChange::Edited(task, before);
}

TTaskChange TTodoAppHandler::AddTask(const TTdTodo& task) {
  TTdTodo* added = todos_->AddTodo();
  added->Assign(task);
  // The id is set after Assign, so any id the given task carries is replaced. For example, a
  // LastId of 41 gives the new task id 42.
  added->ID = ++todos_->LastId;
  AddAssociationIcon(*added);
  return TTaskChange::Appended(1);
}

TTaskChange TTodoAppHandler::DeleteTask(TTdTodo& task) {
  // The index is read before Take, while the task is still in the list. The removal carries both
  // the task and its old position.
  const int index = todos_->Todos().IndexOf(&task);
  std::unique_ptr<TTdTodo> taken = todos_->Take(&task);
  if (!taken) return {};
  return TTaskChange::Removed({std::move(taken), index});
}

TTaskChange TTodoAppHandler::UndoDelete() {
  TTdTodo* task = todos_->Undo();
  if (!task) return {};
  AddAssociationIcon(*task);
  return TTaskChange::Appended(1);
}

TTaskChange TTodoAppHandler::ArchiveClosedTasks(int& moved) {
  std::vector<std::unique_ptr<TTdTodo>> kept;
  moved = todos_->ArchiveClosed(&kept);
  TTaskChange change = TTaskChange::Replaced();
  change.KeepRemoved(std::move(kept));
  return change;
}
