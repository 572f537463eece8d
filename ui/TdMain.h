#pragma once
// The main window: the menu bar, the tool bar, the quick-filter tabs over the task tree
// and the notes pane, the four-panel status bar, the tray icon and its menu, the tree's
// popup menu and the find dialog; every command of the program as an action, and the
// flows behind them: the rules of each command are TMainWindowModel's, what the window
// does after a change of the options is Refresh's. It is given the application handler
// for the run (and the dialogs it opens); it makes neither.
#include "core/TdApp.h"
#include "core/TdMainLink.h"
#include "treeview/LazyTreeTypes.h"
#include "ui/TdLookupEditorModel.h"
#include "ui/TdMainActions.h"
#include "ui/TdRefresh.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLabel;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QWidget;
class TActionManager;
class TFmSplitter;
class TLazyStringTree;
class TMainDialogs;
class TMainWindowModel;
class TPopupActionBarEx;
class TTabRowBar;
class TTdFindDialog;
class TTaskTreeView;
class TTdTodo;
class TUtTrayIcon;

// The tool bar's button codes as the options store them (0 = an empty slot).
enum TToolButtonCode {
  tbAdd = 1, tbDelete, tbPrint, tbOptions, tbFilter, tbSort, tbHelp, tbExit, tbFind, tbEdit, tbFilterToggle
};

class TTodoMainForm : public QMainWindow, public TTdMainLink {
  Q_OBJECT

public:
  static constexpr int kColumnCount = 19;
  static constexpr int kToolButtonCount = 11;

  // Reports to `handler` from now on and runs the start (FormCreate). `dialogs` opens
  // the dialogs; null: each says it is not available yet. Both must outlive the window.
  explicit TTodoMainForm(TTodoAppHandler& handler, TMainDialogs* dialogs = nullptr, QWidget* parent = nullptr);
  ~TTodoMainForm() override;

  TTodoAppHandler& AppHandler() { return handler_; }

  // Saves everything first. A failed save is shown in the error box and the window
  // stays open, so nothing the user entered is lost; so it does while a reminder window
  // is up (the save follows when the reminder is answered). With ConfirmExit only Yes
  // to "Quit Velmora?" closes.
  void FormCloseQuery(bool& canClose);
  // Stores the column layout and the tab, leaves the window's bounds in the options and
  // stops reporting to the handler.
  void FormDestroy();

  // TTdMainLink
  void TasksChanged(TTaskChange change) override;
  QString StatusText() const override;
  void SetStatusText(const QString& text) override;
  TWindowBounds WindowBounds() const override;
  int AddTaskImage(const QIcon& icon) override;

  // What must follow a change (RefreshSteps), in one place for every command: the
  // window's own steps here, the task list's in its presentation.
  void Refresh(TMainChange change);
  void UpdateStatusAndActions();
  void ApplyAlwaysOnTop();
  void ApplyViewSettings();
  void UpdateFilterButton(bool on);
  void LoadColumnLayout();
  void SaveColumnLayout();

  // Read by the print wizard (which sets the presentation's IgnoreTabFilter while it
  // prints every task).
  TLazyStringTree& TaskTree() const { return *TaskTree_; }

  int AddedCount() const;
  int DeletedCount() const;
  int ArchivedCount() const;
  // The task a node stands for, null for none.
  TTdTodo* TaskOf(PLazyNode node) const;
  // The tasks in the tree's order, for tests and the print wizard.
  std::vector<TTdTodo*> TasksInTreeOrder() const;

  // The actions by name ("acAddTodo"), as the menus, the tool bar and the tray menu show
  // them; a name that is none raises.
  QAction* Action(const char* name) const { return actions_[name]; }

  QToolBar* ToolBar() const { return toolBar_; }
  // The tool button of a code (1 to 11).
  QToolButton* ToolButton(int code) const;
  TTabRowBar* TabControl() const { return tabControl_; }
  TFmSplitter* FmSplitter() const { return splitter_; }
  QPlainTextEdit* Notes() const { return meNotes_; }
  QLabel* StatusPanel(int index) const { return statusPanels_[static_cast<size_t>(index)]; }
  TPopupActionBarEx* TrayPopupMenu() const { return trayPopupMenu_.get(); }
  TPopupActionBarEx* TaskTreePopupMenu() const { return taskTreePopupMenu_.get(); }
  TUtTrayIcon* TrayIcon() const { return trayIcon_.get(); }
  TTdFindDialog* FindDialog() const { return findDialog_; }
  const std::array<int, kColumnCount>& ColumnMinWidths() const;
  // The task list's presentation: what the tree, the tabs and the notes pane show.
  TTaskTreeView& TaskView() const { return *view_; }

  // Restores the window from the tray, like acRestoreFromTray.
  void acOpenAppExecute();

signals:
  // The window has really closed (the close query said yes), as opposed to going to the
  // tray. The program's run ends on it: other windows closing never end it.
  void closed();

protected:
  // An action's hint shows in the first status panel; the other panels stay.
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // ---- FormCreate and the controls (TdMainCreate.cpp) ------------------------------
  void FormCreate();
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void CreateClientArea();
  void CreateStatusBar();
  void CreatePopupMenus();
  void CreateTrayIcon();
  void ApplyBounds();
  // Makes or drops the tray icon by UseSystemTray; at the start also minimises by
  // MinimizeOnStart.
  void ApplyTrayOptions(bool atStart);
  QAction* MakeAction(const char* name, const QString& caption, const QString& hint, int image);
  // Connects an action that does nothing while a cell is edited.
  void Bind(const char* action, std::function<void()> handler);
  // Connects a tray menu action: it works while a cell is edited, as the window may not
  // even be shown.
  void BindTray(const char* action, std::function<void()> handler);
  QList<QAction*> ActionList(std::initializer_list<const char*> names) const;

  // ---- View settings (TdMainView.cpp) ----------------------------------------------
  void ApplyToolBarSettings(const TTdAppOptions& o);
  void ApplyNotesPane(const TTdAppOptions& o);
  void ApplyHeaderStyle(const TTdAppOptions& o);

  // ---- The commands (TdMainFlows.cpp) ----------------------------------------------
  bool CellEditing() const;
  void acFilePrintExecute();
  void acFileBackupExecute();
  void acFileExportExecute();
  void acFileExitExecute();
  void acEditUndoDeleteExecute();
  void acViewTemplatesExecute();
  void acSearchFindTreeExecute();
  void acSearchFindNextTreeExecute();
  void acAddTodoExecute();
  void acEditTodoExecute();
  void acDeleteTodoExecute();
  // Edit Categories, Edit Resources and Edit Types.
  void EditLookupListExecute(LookupEditor::TLookupKind kind);
  void acArchiveTasksExecute();
  void acViewArchiveExecute();
  void acEditTodoFilterExecute();
  void acFilterOnOffExecute();
  void acSortTodoExecute();
  void acEditTodoOptionsExecute();
  void acHelpContentsExecute();
  void acWebLinkExecute();
  void acHelpAboutExecute();
  void acRestoreFromTrayExecute();
  void acTrayExitExecute();
  void FindDialogFind();
  // The folder move of the options flow; false when it stopped (the old folder stays).
  bool MoveDatabaseFolder(const QString& oldFolder, const QString& newFolder);
  void SetNotes(TTdTodo* task);

  // ---- The task list's presentation (TdMainTaskList.cpp) ------------------------------
  // The window's side of the joint with TTaskTreeView, which owns everything the tree
  // shows of a task and how it reacts (texts, images, hints, comparison, filter and tabs,
  // check boxes, in-place editing, search, the notes pane); these pass through to it.
  void BindTaskList();
  // Gives the tree a node per task of the store, from scratch.
  void ResetTaskNodes();

  TTodoAppHandler& handler_;
  TMainDialogs* dialogs_;
  std::unique_ptr<TMainDialogs> ownDialogs_;
  std::unique_ptr<TMainWindowModel> model_;
  TMainActions actions_;

  QToolBar* toolBar_ = nullptr;
  std::array<QAction*, kToolButtonCount> toolActions_{};
  QWidget* tabHolder_ = nullptr;
  TTabRowBar* tabControl_ = nullptr;
  QWidget* pnlHolder_ = nullptr;
  TFmSplitter* splitter_ = nullptr;
  TLazyStringTree* TaskTree_ = nullptr;
  QWidget* pnlNotes_ = nullptr;
  QPlainTextEdit* meNotes_ = nullptr;
  std::array<QLabel*, 4> statusPanels_{};
  QString panel0Text_;  // what the first panel shows when no hint is up
  TActionManager* actionManager_ = nullptr;  // a child of the window
  std::unique_ptr<TPopupActionBarEx> trayPopupMenu_;
  std::unique_ptr<TPopupActionBarEx> taskTreePopupMenu_;
  std::unique_ptr<TUtTrayIcon> trayIcon_;
  TTdFindDialog* findDialog_ = nullptr;
  bool showToolTips_ = true;

  std::unique_ptr<TTaskTreeView> view_;
  bool refreshing_ = false;
  bool destroyed_ = false;
};

// An action's image of the shared lists (TActionImage) in both sizes: small for the
// menus, large for the tool bar.
QIcon ActionIcon(int image);

// Whether windows on the named display platform can learn where they are. Wayland keeps
// window positions to itself; there the stored position is kept as it was.
bool PlatformReportsWindowPositions(const QString& platformName);

// The application handler of a start (settings and table files loaded); when the start
// fails its error is shown in the error box and null returned, since the program cannot
// go on; null without a box when the user chose to end rather than start from a damaged
// table's safety copy.
std::unique_ptr<TTodoAppHandler> CreateAppHandler(const TTodoAppTimings& timings = {});
