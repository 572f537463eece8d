#pragma once
// The main window's commands as rules, without a widget: which dialog runs on what,
// what is written back, which questions are asked, what a new task starts with and what
// each command does to the tasks. Every command answers what it changed (TMainChange:
// the option groups, the tasks, nothing when cancelled), and RefreshSteps says what the
// window must do for it, so every command refreshes the same way.
#include "core/TdChangeGroups.h"
#include "core/TdOption.h"
#include "platform/DateTime.h"
#include "ui/TdLookupEditorModel.h"
#include "ui/TdRefresh.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TLazyStringTree;
class TMainDialogs;
class TTdTodo;
class TTodoAppHandler;

class TMainWindowModel {
public:
  // Both must outlive the model.
  TMainWindowModel(TTodoAppHandler& app, TMainDialogs& dialogs);

  // ---- Commands on the settings: each answers what it changed (nothing when cancelled)
  TChangeGroups ToggleTemplates();
  TChangeGroups ToggleFilter();
  // The filter dialog; a filter left on without criteria is switched off.
  TChangeGroups EditFilter();
  TChangeGroups EditSort();
  // The editor of one lookup list on the default id and the filter lists of that list
  // (the type editor on the type filter, which is one list). A reported change names the
  // list's own group besides the options it changed, and the list made afresh (entries
  // deleted renumber the tasks that used them).
  TMainChange EditLookupList(LookupEditor::TLookupKind kind);
  // Moves the table files to the new folder; false when it stopped, and the options keep
  // the old folder.
  using TFolderMove = std::function<bool(const QString& oldFolder, const QString& newFolder)>;
  // The options dialog; a new database folder gets its trailing "/" and the files are
  // moved there; a changed AutoStart sets or removes the start entry.
  TChangeGroups EditOptions(const TFolderMove& moveFolder);
  TChangeGroups RunPrintWizard(TLazyStringTree& taskTree, bool& ignoreTabFilter);
  // Remembers the file as ExportPath and writes the export there.
  TChangeGroups ExportTo(const QString& file);

  // ---- Tasks ---------------------------------------------------------------------------
  // A task with the defaults of the options; `tabValue`, the value of the selected tab,
  // replaces the attribute the tabs group by (modes 1 to 5).
  TTdTodo NewTask(TDateTime now, std::optional<int32_t> tabValue) const;
  // The editor on a new task. OK: the task joins the store with the next id, its
  // association icon is cached, it counts as added and its row is to take the focus.
  // Cancel: the store keeps it as an undo copy, as a deleted task, and nothing changed.
  TMainChange AddTask(TDateTime now, std::optional<int32_t> tabValue);
  // The editor on the task; OK answers what the editor changed.
  TMainChange EditTask(TTdTodo& task);
  // Asks (ConfirmDelete), then the task leaves the store with an undo copy kept.
  TMainChange DeleteTask(TTdTodo& task);
  // Asks (ConfirmUndoDelete), then the newest undo copy comes back; nothing without one.
  TMainChange UndoDelete();
  // Asks (ConfirmArchive), then the closed tasks move into archive.tbl; the list is made
  // afresh.
  TMainChange ArchiveClosed();
  // The archive viewer; the tasks it restored joined the store at its end.
  TMainChange ViewArchive();
  // The check box: OK when checked, Open when not; the row is to take the focus.
  TMainChange SetTaskDone(TTdTodo& task, bool done);
  // The title edited in its cell: a leading "[TEMPLATE]" goes, and the blanks around it.
  TMainChange RenameTask(TTdTodo& task, const QString& text);
  TMainChange ToggleFlag(TTdTodo& task);
  // The notes pane wrote the task's notes.
  TMainChange SetNotes(TTdTodo& task, const QString& notes);

  // This run's counters, shown in the status bar.
  int AddedCount() const { return addedCount_; }
  int DeletedCount() const { return deletedCount_; }
  int ArchivedCount() const { return archivedCount_; }

  // ---- The program's web page: opened in the browser, or the user is told there is none
  void VisitWebPage(const QString& address) const;

  // ---- Questions: true when the command goes on (also when the option asks none) -------
  bool ConfirmDelete(const TTdTodo& task) const;
  // A newest copy without a title (a new task given up in the editor) is always asked
  // about, as "New Task".
  bool ConfirmUndoDelete() const;
  bool ConfirmArchive(int count) const;
  bool ConfirmExit() const;

private:
  TTodoAppHandler& app_;
  TMainDialogs& dialogs_;
  int addedCount_ = 0;
  int deletedCount_ = 0;
  int archivedCount_ = 0;
};
