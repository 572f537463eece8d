/*
 * Serves the main window's dialog interface by forwarding each request to the matching dialog
 * function. It adds the shared image lists held by the common module, and for most dialogs the
 * active window as owner. Apart from that reference it keeps no state. Each call builds what its
 * dialog needs (a sources bundle, a browser, a print-task wrapper) on the stack and returns the
 * dialog's result unchanged.
 */
#include "ui/TdProgramDialogs.h"

#include "controls/UtBrowsr.h"
#include "core/TdApp.h"
#include "report/TdPrnWiz.h"
#include "ui/BAbout.h"
#include "ui/TdArch.h"
#include "ui/TdBackup.h"
#include "ui/TdCommon.h"
#include "ui/TdEdCat.h"
#include "ui/TdEdFilt.h"
#include "ui/TdEdRes.h"
#include "ui/TdEdSort.h"
#include "ui/TdEdTodo.h"
#include "ui/TdEdType.h"
#include "ui/TdOptDlg.h"
#include "ui/TdTaskTree.h"
#include "ui/TreePrintTasks.h"

#include <QApplication>

namespace {

// The dialogs sit over the window the user works in (the main window, or the archive
// viewer that opened the task editor).
QWidget* Owner() { return QApplication::activeWindow(); }

}  // namespace

TProgramDialogs::TProgramDialogs(TCommonModule& common) : common_(common) {}

bool TProgramDialogs::EditTodo(TTodoAppHandler& app, TTdTodo& task, bool isNew, bool editable) {
  // Built afresh per call from the app's current handlers and options, so the editor sees the
  // lookup lists as they are now.
  const TEditTodoSources sources{app.CategoryHandler(), app.ResourceHandler(), app.TypeHandler(), app.Options(),
                                 *common_.TaskTreeImages()};
  return ShowEditTodoDialog(task, sources, isNew, editable, Owner());
}

bool TProgramDialogs::EditOptions(TTodoAppHandler& app, TTdAppOptions& options) {
  const TOptionDialogSources sources{app.CategoryHandler(), app.ResourceHandler(), app.TodoHandler(),
                                     app.TypeHandler(),     *common_.SmallImages(), *common_.TaskTreeImages()};
  // Unlike the other dialogs, the options dialog is given no owner window here.
  return ShowOptionDialog(options, sources);
}

bool TProgramDialogs::EditFilter(TTodoAppHandler& app, TTdAppOptions& options) {
  return ShowEditFilterDialog(options, app.CategoryHandler(), app.ResourceHandler(), app.TodoHandler(),
                              app.TypeHandler());
}

bool TProgramDialogs::EditSort(TTdAppOptions& options) { return ShowEditSortDialog(options); }

bool TProgramDialogs::EditLookupList(LookupEditor::TLookupKind kind, TTodoAppHandler& app, int32_t& defaultId,
                                     TIdArray& include, bool stayOnTop, TIdArray& exclude) {
  // Category and Type editors also get the task-tree images; the Resource editor takes none.
  switch (kind) {
    case LookupEditor::TLookupKind::Category:
      return ShowEditCategoryDialog(app, *common_.TaskTreeImages(), defaultId, include, stayOnTop, exclude, Owner());
    case LookupEditor::TLookupKind::Resource:
      return ShowEditResourceDialog(app, defaultId, include, stayOnTop, exclude, Owner());
    case LookupEditor::TLookupKind::Type:
      return ShowEditTypeDialog(app, *common_.TaskTreeImages(), defaultId, include, stayOnTop, exclude, Owner());
  }
  // A kind outside the three listed values opens nothing and reports false.
  return false;
}

int TProgramDialogs::ViewArchive(const QString& archiveFile, TTodoAppHandler& app, bool stayOnTop) {
  return ShowViewArchiveDialog(archiveFile, app, *common_.TaskTreeImages(), stayOnTop, Owner());
}

bool TProgramDialogs::RunPrintWizard(TTdAppOptions& options, TTodoAppHandler& app, TLazyStringTree& taskTree,
                                     bool& ignoreTabFilter) {
  // The wrapper takes the task tree and the ignoreTabFilter reference for the wizard and lasts
  // only for this call. The images go in as the pointer itself, not dereferenced.
  TTreePrintTasks tasks(taskTree, ignoreTabFilter);
  return ::RunPrintWizard(options, app, tasks, common_.TaskTreeImages());
}

void TProgramDialogs::Backup(TTodoAppHandler& app) {
  // The browser is local and lives only as long as the backup call.
  TUtBrowser browser;
  ExecuteBackup(app, browser, Owner());
}

void TProgramDialogs::ShowAbout(bool stayOnTop, const QIcon& icon) {
  ShowAboutBox(ProgramAboutInfo(), stayOnTop, icon, Owner());
}
