// The commands of the main window: what each action does.
#include "controls/Menus.h"
#include "controls/TabRowBar.h"
#include "controls/UtTrIcon.h"
#include "core/BTodo.h"
#include "core/TdFolderLocks.h"
#include "core/TdStartTables.h"
#include "platform/ApplicationError.h"
#include "platform/DateTime.h"
#include "platform/Desktop.h"
#include "platform/HelpRequest.h"
#include "treeview/LazyStringTree.h"
#include "ui/TdDbFolderMove.h"
#include "ui/TdFindDlg.h"
#include "ui/TdHelpContexts.h"
#include "ui/TdMain.h"
#include "ui/TdMainDialogs.h"
#include "ui/TdMainModel.h"
#include "ui/TdTaskTree.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>

namespace {

const QString kMessage = QStringLiteral("Message");
const QString kWebPage = QStringLiteral("https://velmora.example.org/");

}  // namespace

bool TTodoMainForm::CellEditing() const { return TaskTree_->IsEditing(); }

// ---- File ---------------------------------------------------------------------------

void TTodoMainForm::acFilePrintExecute() { Refresh(model_->RunPrintWizard(*TaskTree_, view_->IgnoreTabFilter)); }

void TTodoMainForm::acFileBackupExecute() { dialogs_->Backup(handler_); }

void TTodoMainForm::acFileExportExecute() {
  FileDialogRequest request;
  request.caption = QStringLiteral("Export");
  request.fileName = handler_.Options().ExportPath;
  request.filter = QStringLiteral("Text files (*.txt)");
  request.defaultSuffix = QStringLiteral("txt");
  const QString file = Desktop().SaveFileName(request, this);
  if (file.isEmpty()) return;
  TChangeGroups changed;
  {
    const ScopedWaitCursor wait;
    changed = model_->ExportTo(file);
  }
  Refresh(changed);
}

// Exit is the program's own end, not the user's close button: with the tray in use it
// still runs the close query and ends instead of hiding the window.
void TTodoMainForm::acFileExitExecute() {
  if (trayIcon_) trayIcon_->CloseOwner();
  else close();
}

// ---- Edit and view --------------------------------------------------------------------

void TTodoMainForm::acEditUndoDeleteExecute() { Refresh(model_->UndoDelete()); }

void TTodoMainForm::acViewTemplatesExecute() { Refresh(model_->ToggleTemplates()); }

void TTodoMainForm::acSearchFindTreeExecute() {
  view_->ForgetLastFound();
  findDialog_->show();
  findDialog_->raise();
  findDialog_->activateWindow();
}

void TTodoMainForm::FindDialogFind() {
  TMainChange change(TListEvent::FocusMoved, view_->FindNextTask(findDialog_->FindText()));
  change.Status = true;
  Refresh(std::move(change));
}

void TTodoMainForm::acSearchFindNextTreeExecute() {
  if (findDialog_->FindText().isEmpty()) return;
  FindDialogFind();
}

// ---- Tasks ---------------------------------------------------------------------------

void TTodoMainForm::acAddTodoExecute() {
  const int tab = tabControl_->currentIndex();
  std::optional<int32_t> tabValue;
  if (tab >= 0) tabValue = tabControl_->tabData(tab).toInt();
  Refresh(model_->AddTask(DateTime::Now(), tabValue));
}

void TTodoMainForm::acEditTodoExecute() {
  TTdTodo* task = view_->SelectedTask();
  if (!task) return;
  Refresh(model_->EditTask(*task));
}

void TTodoMainForm::acDeleteTodoExecute() {
  TTdTodo* task = TaskOf(view_->SelectedNode());
  if (!task) return;
  // The next row, else the previous, takes the focus and its notes show.
  Refresh(model_->DeleteTask(*task));
}

void TTodoMainForm::acArchiveTasksExecute() { Refresh(model_->ArchiveClosed()); }

void TTodoMainForm::acViewArchiveExecute() { Refresh(model_->ViewArchive()); }

// ---- Lists ---------------------------------------------------------------------------

void TTodoMainForm::EditLookupListExecute(LookupEditor::TLookupKind kind) { Refresh(model_->EditLookupList(kind)); }

// ---- Filter and sort ------------------------------------------------------------------

void TTodoMainForm::acEditTodoFilterExecute() { Refresh(model_->EditFilter()); }

void TTodoMainForm::acFilterOnOffExecute() { Refresh(model_->ToggleFilter()); }

void TTodoMainForm::acSortTodoExecute() { Refresh(model_->EditSort()); }

// ---- Options -------------------------------------------------------------------------

void TTodoMainForm::acEditTodoOptionsExecute() {
  Refresh(model_->EditOptions(
      [this](const QString& oldFolder, const QString& newFolder) { return MoveDatabaseFolder(oldFolder, newFolder); }));
}

bool TTodoMainForm::MoveDatabaseFolder(const QString& oldFolder, const QString& newFolder) {
  const ScopedWaitCursor wait;
  // While a reminder window is up its pass holds the stores and nothing can be saved; a
  // move then would carry files that lack what the stores hold, and remove the old ones.
  const QString reminderOpen =
      QStringLiteral("A reminder is open. The database stays in \"%1\"; choose the new folder again once the "
                     "reminder is closed.")
          .arg(oldFolder);
  if (handler_.Busy()) {
    Desktop().MessageBox(kMessage, reminderOpen, Msg::Warning, Msg::Ok);
    return false;
  }
  // The settings name the new folder only once the files are there, and the old files go
  // only once the settings name the new folder: a crash at any point leaves a settings
  // file that leads to the data.
  auto nameFolder = [this](const QString& folder) {
    handler_.EditOptions([&folder](TTdAppOptions& o) { o.DatabaseFolder = folder; });
  };
  nameFolder(oldFolder);
  // Another running copy whose tables are in the new folder keeps them to itself.
  TTdFolderLocks* locks = handler_.FolderLocks();
  if (locks != nullptr) {
    QDir().mkpath(newFolder);
    const TFolderHold hold = locks->Hold(newFolder);
    if (hold != TFolderHold::Held) {
      const QString why = hold == TFolderHold::Blocked
                              ? locks->Problem()
                              : QStringLiteral("The folder \"%1\" is in use by another running copy of Velmora.")
                                    .arg(newFolder);
      Desktop().MessageBox(kMessage, why + QStringLiteral(" The database stays in \"%1\".").arg(oldFolder),
                           Msg::Warning, Msg::Ok);
      return false;
    }
  }
  auto releaseFolder = [locks](const QString& folder) {
    if (locks != nullptr) locks->Release(folder);
  };
  // What the stores hold goes to the old folder first, so the copies carry it along.
  bool saved = false;
  const bool ran = RunGuarded([&] { saved = handler_.SaveAll(); });
  if (!saved) {
    // A failed save has shown its error; one owed to a reminder pass is told here.
    if (ran) Desktop().MessageBox(kMessage, reminderOpen, Msg::Warning, Msg::Ok);
    releaseFolder(newFolder);
    return false;
  }
  const TDbFolderCopyResult copied = CopyTableFiles(oldFolder, newFolder);
  if (!copied.Ok) {
    releaseFolder(newFolder);
    Desktop().MessageBox(kMessage, copied.Message, Msg::Warning, Msg::Ok);
    return false;
  }
  SetNotes(nullptr);
  TaskTree_->Clear();
  bool reopened = false;
  try {
    // A table file the new folder had already is the one the run goes on with.
    handler_.ReopenStores(newFolder);
    reopened = true;
    nameFolder(newFolder);
    // The old files go only once the new folder holds everything.
    if (!handler_.SaveAll()) throw Exception(reminderOpen);
  } catch (...) {
    const QString message = CurrentExceptionMessage();
    nameFolder(oldFolder);
    // The old files are whole and hold everything: the run goes on with them.
    if (reopened) RunGuarded([&] { handler_.ReopenStores(oldFolder); });
    ResetTaskNodes();
    Desktop().MessageBox(kMessage, message, Msg::Warning, Msg::Ok);
    for (const QString& name : copied.Copied) QFile::remove(newFolder + name);
    releaseFolder(newFolder);
    return false;
  }
  // Only what was copied and checked leaves the old folder; a file the new folder had
  // already is in use now, and the old one of that name stays where it is.
  RemoveTableFiles(oldFolder, copied.Copied);
  releaseFolder(oldFolder);
  ResetTaskNodes();
  const QString held = HeldTableFilesMessage(copied, oldFolder, newFolder);
  if (!held.isEmpty()) Desktop().MessageBox(kMessage, held, Msg::Information, Msg::Ok);
  return true;
}

// ---- Help and tray -------------------------------------------------------------------

void TTodoMainForm::acHelpContentsExecute() { ShowHelpContext(kHelpContents); }

void TTodoMainForm::acWebLinkExecute() { model_->VisitWebPage(kWebPage); }

void TTodoMainForm::acHelpAboutExecute() { dialogs_->ShowAbout(false, windowIcon()); }

void TTodoMainForm::acRestoreFromTrayExecute() { acOpenAppExecute(); }

void TTodoMainForm::acOpenAppExecute() {
  if (trayIcon_ && trayIcon_->Shown()) {
    trayIcon_->Restore();
    return;
  }
  showNormal();
  Desktop().BringToFront(this);
}

void TTodoMainForm::acTrayExitExecute() {
  if (model_->ConfirmExit()) QCoreApplication::quit();
}

// ---- Close and destroy ---------------------------------------------------------------

void TTodoMainForm::closeEvent(QCloseEvent* event) {
  bool canClose = true;
  FormCloseQuery(canClose);
  if (!canClose) {
    event->ignore();
    return;
  }
  event->accept();
  emit closed();
}

void TTodoMainForm::FormCloseQuery(bool& canClose) {
  bool saved = false;
  if (!RunGuarded([&] { saved = handler_.SaveAll(); }) || !saved) {
    canClose = false;
    return;
  }
  canClose = model_->ConfirmExit();
}

void TTodoMainForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  SaveColumnLayout();
  // The handler's last save writes the bounds from the options once the window is gone.
  const TWindowBounds bounds = WindowBounds();
  const int tab = tabControl_->currentIndex();
  handler_.EditOptions([&](TTdAppOptions& o) {
    o.CurrentTabIndex = tab;
    o.Left = bounds.Left;
    o.Top = bounds.Top;
    o.Width = bounds.Width;
    o.Height = bounds.Height;
  });
  handler_.SetMainLink(nullptr);
}

std::unique_ptr<TTodoAppHandler> CreateAppHandler(const TTodoAppTimings& timings) {
  std::unique_ptr<TTodoAppHandler> handler;
  RunGuarded([&] {
    try {
      handler = std::make_unique<TTodoAppHandler>(nullptr, timings);
    } catch (const EStartDeclined&) {
      // The user was asked about a damaged table and chose to end: told already.
    }
  });
  return handler;
}
