#include "ui/TdMainModel.h"

#include "core/BTodo.h"
#include "core/TdApp.h"
#include "core/UtAutoStart.h"
#include "platform/Desktop.h"
#include "platform/GuardedHandler.h"
#include "ui/TaskFilter.h"
#include "ui/TdDbFolderMove.h"
#include "ui/TdMainDialogs.h"

#include <QDate>
#include <QTime>

#include <bitset>

namespace {

using G = TChangeGroup;
using LookupEditor::TLookupKind;

const QString kQuestionCaption = QStringLiteral("Message");

bool AskYes(const QString& text, Msg::Icon icon) {
  return Desktop().MessageBox(kQuestionCaption, text, icon, Msg::Yes | Msg::No | Msg::Cancel) == Msg::Yes;
}

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

// The day `days` from now at the given hour, minutes 0, seconds as now.
TDateTime AtHour(TDateTime now, int days, int hour) {
  QDate date;
  QTime time;
  DateTime::SplitDateAndTime(now + days, &date, &time);
  return DateTime::FromDateAndTime(date, QTime(qBound(0, hour, 23), 0, time.second(), time.msec()));
}

// The tab modes that group by an attribute a task carries (status .. type).
bool GroupsByAttribute(int mode) { return mode >= 1 && mode <= 5; }


// The options a lookup list's editor works on, and the tab mode that groups by the list.
struct TLookupOptions {
  int32_t TTdAppOptions::*DefaultId;
  TIdArray TTdAppOptions::*Include;
  TIdArray TTdAppOptions::*Exclude;  // null: the list's filter is one list
  int TabMode;
  TChangeGroup Group;
};

TLookupOptions LookupOptions(TLookupKind kind) {
  switch (kind) {
    case TLookupKind::Category:
      return {&TTdAppOptions::DefaultCategoryIndex, &TTdAppOptions::FilterCategoryIncl,
              &TTdAppOptions::FilterCategoryExcl, 3, G::Categories};
    case TLookupKind::Resource:
      return {&TTdAppOptions::DefaultResourceIndex, &TTdAppOptions::FilterResourceIncl,
              &TTdAppOptions::FilterResourceExcl, 4, G::Resources};
    case TLookupKind::Type: break;
  }
  return {&TTdAppOptions::DefaultType, &TTdAppOptions::FilterType, nullptr, 5, G::Types};
}

}  // namespace

TMainWindowModel::TMainWindowModel(TTodoAppHandler& app, TMainDialogs& dialogs) : app_(app), dialogs_(dialogs) {}

// ---- Settings ----------------------------------------------------------------------------

TChangeGroups TMainWindowModel::ToggleTemplates() {
  return app_.EditOptions([](TTdAppOptions& o) { o.ViewTemplates = !o.ViewTemplates; });
}

TChangeGroups TMainWindowModel::ToggleFilter() {
  return app_.EditOptions([](TTdAppOptions& o) { o.FilterOn = !o.FilterOn; });
}

TChangeGroups TMainWindowModel::EditFilter() {
  TTdAppOptions copy = app_.GetOptions();
  if (!dialogs_.EditFilter(app_, copy)) return {};
  TChangeGroups changed = app_.PutOptions(copy);
  if (app_.Options().FilterOn && !app_.OptionsHandler().HasFilterCriteria())
    changed |= app_.EditOptions([](TTdAppOptions& o) { o.FilterOn = false; });
  return changed;
}

TChangeGroups TMainWindowModel::EditSort() {
  TTdAppOptions copy = app_.GetOptions();
  if (!dialogs_.EditSort(copy)) return {};
  return app_.PutOptions(copy);
}

TMainChange TMainWindowModel::EditLookupList(TLookupKind kind) {
  const TLookupOptions list = LookupOptions(kind);
  TTdAppOptions copy = app_.GetOptions();
  // The type filter is one list; the editor's exclude list has nothing to update.
  TIdArray noExclude;
  TIdArray& exclude = list.Exclude ? copy.*list.Exclude : noExclude;
  if (!dialogs_.EditLookupList(kind, app_, copy.*list.DefaultId, copy.*list.Include, copy.AlwaysOnTop, exclude))
    return {};
  TMainChange change(app_.PutOptions(copy));
  change.Options.Add(list.Group);
  change.Tasks = TTaskChange::Replaced();
  // Entries deleted renumbered the tasks and the archive: the tables go to disk at once.
  app_.SaveAll();
  return change;
}

TChangeGroups TMainWindowModel::EditOptions(const TFolderMove& moveFolder) {
  const TTdAppOptions old = app_.GetOptions();
  TTdAppOptions copy = old;
  if (!dialogs_.EditOptions(app_, copy)) return {};
  // The table files' names are the folder and the file name put together.
  if (!copy.DatabaseFolder.isEmpty() && !copy.DatabaseFolder.endsWith(QLatin1Char('/')))
    copy.DatabaseFolder += QLatin1Char('/');
  app_.PutOptions(copy);
  if (!SameFolder(old.DatabaseFolder, copy.DatabaseFolder) && !moveFolder(old.DatabaseFolder, copy.DatabaseFolder)) {
    // The data stay where they are, and so does the folder the options name.
    app_.EditOptions([&old](TTdAppOptions& o) {
      o.DatabaseFolder = old.DatabaseFolder;
      o.SpecialDbLocation = old.SpecialDbLocation;
    });
  }
  // The tabs now group by what the filter held, which the dialog took out of it: a filter
  // left without criteria goes off, as the filter dialog leaves it, or it would stay on
  // with its switch disabled.
  if (app_.Options().FilterOn && !app_.OptionsHandler().HasFilterCriteria())
    app_.EditOptions([](TTdAppOptions& o) { o.FilterOn = false; });
  if (old.AutoStart != copy.AutoStart) SetAutoStart(copy.AutoStart);
  return ChangedGroups(old, app_.Options());
}

TChangeGroups TMainWindowModel::RunPrintWizard(TLazyStringTree& taskTree, bool& ignoreTabFilter) {
  TTdAppOptions copy = app_.GetOptions();
  if (!dialogs_.RunPrintWizard(copy, app_, taskTree, ignoreTabFilter)) return {};
  return app_.PutOptions(copy);
}

TChangeGroups TMainWindowModel::ExportTo(const QString& file) {
  const TChangeGroups changed = app_.EditOptions([&file](TTdAppOptions& o) { o.ExportPath = file; });
  app_.ExportTasks(file);
  return changed;
}

// ---- Tasks -------------------------------------------------------------------------------

TTdTodo TMainWindowModel::NewTask(TDateTime now, std::optional<int32_t> tabValue) const {
  const TTdAppOptions& o = app_.Options();
  TTdTodo task(now);
  task.Category = o.DefaultCategoryIndex;
  task.Resource = o.DefaultResourceIndex;
  task.SetStatus(o.DefaultStatus);
  task.Priority = o.DefaultPriority;
  task.Type = o.DefaultType;
  if (tabValue && GroupsByAttribute(o.QuickFilterMode)) {
    switch (o.QuickFilterMode) {
      case 1: task.SetStatus(*tabValue); break;
      case 2: task.Priority = *tabValue; break;
      case 3: task.Category = *tabValue; break;
      case 4: task.Resource = *tabValue; break;
      case 5: task.Type = *tabValue; break;
    }
  }
  task.Due = AtHour(now, o.DefaultDueDateDelta, o.DefaultDueHour);
  task.SetReminderActivated(o.DefaultReminderActivated);
  // The reminder at this hour that many days on, on the full hour.
  QDate today;
  QTime nowTime;
  DateTime::SplitDateAndTime(now, &today, &nowTime);
  task.ReminderDateTime = AtHour(now, o.DefaultReminderDateDelta, nowTime.hour());
  task.ReminderType = o.DefaultReminderType;
  task.ReminderPath = o.DefaultReminderSoundPath;
  return task;
}

TMainChange TMainWindowModel::AddTask(TDateTime now, std::optional<int32_t> tabValue) {
  // The task stays outside the store until the editor is confirmed: no node, save or
  // reminder pass may see a task that Cancel throws away.
  TTdTodo task = NewTask(now, tabValue);
  TTdTodoHandler& todos = app_.TodoHandler();
  if (!dialogs_.EditTodo(app_, task, true, true)) {
    // As a deleted task would: Undo Delete brings it back.
    todos.PushUndo(task);
    TMainChange change;
    change.Status = true;
    return change;
  }
  ++addedCount_;
  TMainChange change(app_.AddTask(task));
  change.FocusTask = todos.GetTodo(todos.TaskCount() - 1);
  return change;
}

TMainChange TMainWindowModel::EditTask(TTdTodo& task) {
  TMainChange change(app_.EditTask(task, [this](TTdTodo& t) { return dialogs_.EditTodo(app_, t, false, true); }));
  change.Status = true;  // also after Cancel
  return change;
}

TMainChange TMainWindowModel::DeleteTask(TTdTodo& task) {
  if (!ConfirmDelete(task)) return {};
  ++deletedCount_;
  return app_.DeleteTask(task);
}

TMainChange TMainWindowModel::UndoDelete() {
  TTdTodoHandler& todos = app_.TodoHandler();
  if (todos.UndoCount() == 0 || !ConfirmUndoDelete()) return {};
  TMainChange change(app_.UndoDelete());
  if (!change.Tasks.Empty()) change.FocusTask = todos.GetTodo(todos.TaskCount() - 1);
  return change;
}

TMainChange TMainWindowModel::ArchiveClosed() {
  if (!ConfirmArchive(app_.ClosedCount())) return {};
  int moved = 0;
  TMainChange change(app_.ArchiveClosedTasks(moved));
  archivedCount_ += moved;
  // The archive file has the tasks now; the task file must lose them at once, or a
  // crash would leave them in both.
  app_.SaveAll();
  return change;
}

TMainChange TMainWindowModel::ViewArchive() {
  const TTdAppOptions& o = app_.Options();
  const int restored = dialogs_.ViewArchive(o.DatabaseFolder + QStringLiteral("archive.tbl"), app_, o.AlwaysOnTop);
  if (restored <= 0) return {};
  // The archive lost the tasks the store gained: both files now, not one.
  app_.SaveAll();
  TTdTodoHandler& todos = app_.TodoHandler();
  TMainChange change(TTaskChange::Appended(restored));
  change.FocusTask = todos.GetTodo(todos.TaskCount() - 1);
  return change;
}

TMainChange TMainWindowModel::SetTaskDone(TTdTodo& task, bool done) {
  TMainChange change(app_.EditTask(task, [done](TTdTodo& t) {
    t.SetStatus(done ? tsOK : tsOpen);
    return true;
  }));
  // The checked row takes the focus; when the filter takes it away, its neighbour.
  change.FocusTask = &task;
  return change;
}

TMainChange TMainWindowModel::RenameTask(TTdTodo& task, const QString& text) {
  return app_.EditTask(task, [&text](TTdTodo& t) {
    t.Title = StripTemplatePrefix(text).trimmed();
    return true;
  });
}

TMainChange TMainWindowModel::ToggleFlag(TTdTodo& task) {
  return app_.EditTask(task, [](TTdTodo& t) {
    t.SetFlagged(!t.Flagged());
    return true;
  });
}

TMainChange TMainWindowModel::SetNotes(TTdTodo& task, const QString& notes) {
  TMainChange change(app_.EditTask(task, [&notes](TTdTodo& t) {
    t.Notes = notes;
    return true;
  }));
  change.Event = TListEvent::NotesTyped;
  return change;
}

void TMainWindowModel::VisitWebPage(const QString& address) const {
  // The verdict comes when the desktop has tried; a desktop without a browser is told in
  // words, since nothing else would show.
  Desktop().OpenUrlAndReport(address, GuardedHandler([address](bool opened) {
                               if (opened) return;
                               Desktop().MessageBox(kQuestionCaption,
                                                    QStringLiteral("The web page ") + address +
                                                        QStringLiteral(" could not be opened: there is no web "
                                                                       "browser to open it."),
                                                    Msg::Warning, Msg::Ok);
                             }));
}

// ---- Questions ---------------------------------------------------------------------------

bool TMainWindowModel::ConfirmDelete(const TTdTodo& task) const {
  return !app_.Options().ConfirmDelete ||
         AskYes(QStringLiteral("Do you want to delete ") + Quoted(task.Title) + QStringLiteral("?"), Msg::Warning);
}

bool TMainWindowModel::ConfirmUndoDelete() const {
  // A new task given up in the editor waits in the ring without a title, which the editor
  // never saves: it comes back only when asked for, named as the editor named it.
  const QString title = app_.TodoHandler().UndoTitle();
  const bool untitled = title.isEmpty();
  if (!app_.Options().ConfirmUndoDelete && !untitled) return true;
  return AskYes(QStringLiteral("Do you want to restore ") + Quoted(untitled ? QStringLiteral("New Task") : title) +
                    QStringLiteral("?"),
                Msg::Warning);
}

bool TMainWindowModel::ConfirmArchive(int count) const {
  return !app_.Options().ConfirmArchive ||
         AskYes(QStringLiteral("Do you want to archive %1 done Tasks (OK and cancelled)?").arg(count), Msg::Warning);
}

bool TMainWindowModel::ConfirmExit() const {
  return !app_.Options().ConfirmExit || AskYes(QStringLiteral("Quit Velmora?"), Msg::Question);
}
