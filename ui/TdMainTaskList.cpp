// The joint between the main window and the task list's presentation (TTaskTreeView):
// the window owns one, made over its tree, tab bar and notes pane, and asks it for
// everything the list shows; the window's own flows stay in the window.
#include "controls/ActnPopupCtrl.h"
#include "core/BTodo.h"
#include "platform/GuardedHandler.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdCommon.h"
#include "ui/TdMain.h"
#include "ui/TdTaskTree.h"
#include "ui/TdTreeHelpers.h"

#include <QAction>
#include <QPlainTextEdit>

void TTodoMainForm::BindTaskList() {
  view_ = std::make_unique<TTaskTreeView>(handler_, TaskTree_, tabControl_, meNotes_, CommonModule());
  // What the user does in the list is a command like any other: the model carries it
  // out, the refresh follows.
  TTaskTreeView::TRequests& requests = view_->Requests;
  // Enter and a double-click edit the task as the menu does: not while a cell is edited.
  requests.EditTask = [this] { Action("acEditTodo")->trigger(); };
  requests.Check = [this](TTdTodo& task, bool done) { Refresh(model_->SetTaskDone(task, done)); };
  requests.Rename = [this](TTdTodo& task, const QString& text) { Refresh(model_->RenameTask(task, text)); };
  requests.ToggleFlag = [this](TTdTodo& task) { Refresh(model_->ToggleFlag(task)); };
  requests.WriteNotes = [this](TTdTodo& task, const QString& notes) { Refresh(model_->SetNotes(task, notes)); };
  requests.Refresh = [this](TMainChange change) { Refresh(std::move(change)); };
  view_->Setup();
  // The tree reports a new focus before it selects the row: the actions that need a
  // selected task follow the selection itself, or they would lag one click behind. A
  // refresh brings them up to date once, at its end.
  TaskTree_->OnChange = GuardedHandler([this](TBaseLazyTree*, PLazyNode) {
    if (refreshing_) return;
    TMainChange selected;
    selected.Status = true;
    Refresh(std::move(selected));
  });
  // Where the tree asks: at the pointer for a click, on the focused row for the menu key.
  TaskTree_->OnGetPopupMenu = [this](TBaseLazyTree*, PLazyNode, int, QPoint position, bool& askParent, QMenu*&) {
    askParent = false;
    const QPoint at = TaskTree_->viewport()->mapToGlobal(position);
    TaskTreePopupMenu()->Popup(at.x(), at.y());
  };
}

void TTodoMainForm::ResetTaskNodes() { view_->ResetNodes(); }

void TTodoMainForm::SetNotes(TTdTodo* task) { view_->ShowNotes(task); }

int TTodoMainForm::AddedCount() const { return model_->AddedCount(); }
int TTodoMainForm::DeletedCount() const { return model_->DeletedCount(); }
int TTodoMainForm::ArchivedCount() const { return model_->ArchivedCount(); }

const std::array<int, TTodoMainForm::kColumnCount>& TTodoMainForm::ColumnMinWidths() const {
  return view_->ColumnMinWidths;
}

TTdTodo* TTodoMainForm::TaskOf(PLazyNode node) const {
  if (!node) return nullptr;
  TaskTree_->InitializeNode(node);
  return view_->TaskOf(node);
}

std::vector<TTdTodo*> TTodoMainForm::TasksInTreeOrder() const {
  std::vector<TTdTodo*> tasks;
  for (PLazyNode node = TaskTree_->GetFirst(); node; node = TaskTree_->GetNext(node)) tasks.push_back(TaskOf(node));
  return tasks;
}
