#pragma once
// The main window's commands as rules, without a widget: which dialog runs on what,
// what is written back, which questions are asked and what a new task starts with. A
// command that changes settings answers the groups it changed, and RefreshSteps says
// what the window must do for them, so every command refreshes the same way.
#include "core/TdChangeGroups.h"
#include "core/TdOption.h"
#include "platform/DateTime.h"
#include "ui/TdLookupEditorModel.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class TLazyStringTree;
class TMainDialogs;
class TTdTodo;
class TTodoAppHandler;

// What the window does after a change, in the order it does it.
enum class TRefreshStep : uint8_t {
  ViewSettings,    // ApplyViewSettings
  FilterButton,    // the filter switch's look follows FilterOn
  TemplatesCheck,  // View templates' check mark follows ViewTemplates
  StayOnTop,
  Tray,
  LookupNames,  // names the rows show changed: sort keys and measured widths forgotten
  Refilter,     // every row tested again, the selected task kept (sorts and fits)
  Tabs,         // the quick-filter tabs built again, the tab kept (re-filters, sorts, fits)
  Sort,         // by the sort keys, else a repaint
  FitColumns,
  Status,  // the status bar and the actions' states
};
using TRefreshSteps = std::vector<TRefreshStep>;

// The steps a change of these groups calls for, given the options as they are now
// (whether the filter is on, the tab mode, AutoFitColumns). Nothing changed: none.
TRefreshSteps RefreshSteps(TChangeGroups changed, const TTdAppOptions& options);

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
  // list's own group besides the options it changed.
  TChangeGroups EditLookupList(LookupEditor::TLookupKind kind);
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
  // The editor on a new task. OK: the task joins the store with the next id and its
  // association icon is cached; answered. Cancel: the store keeps it as an undo copy, as
  // a deleted task, and null is answered.
  TTdTodo* AddTask(TDateTime now, std::optional<int32_t> tabValue);
  struct TEditResult {
    bool Ok = false;
    bool TabValueChanged = false;  // the attribute the tabs group by
  };
  TEditResult EditTask(TTdTodo& task);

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
};
