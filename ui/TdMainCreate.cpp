// The main window's controls and its start.
#include "controls/ActnPopupCtrl.h"
#include "controls/FmSplit.h"
#include "controls/Menus.h"
#include "controls/TabBarLayout.h"
#include "controls/TabRowBar.h"
#include "controls/UtTrIcon.h"
#include "core/BTodo.h"
#include "platform/GuardedHandler.h"
#include "platform/HelpRequest.h"
#include "treeview/LazyStringTree.h"
#include "ui/SavedBounds.h"
#include "ui/TdCommon.h"
#include "ui/TdFindDlg.h"
#include "ui/TdHelpContexts.h"
#include "ui/TdMain.h"
#include "ui/TdMainDialogs.h"
#include "ui/TdMainModel.h"
#include "ui/TdTaskTree.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The window opens at 705 by 595 pixels and cannot be made smaller than 610 by 400.
constexpr int kDesignWidth = 705, kDesignHeight = 595;
constexpr int kMinWidth = 610, kMinHeight = 400;
// Widths of the four status panels, in pixels; the first three keep exactly theirs, the last has
// it only as a minimum and takes the rest of the bar.
constexpr std::array<int, 4> kPanelWidths = {180, 100, 80, 150};
// Appears in the acWebLink caption, which FormCreate builds because the action is made with an
// empty one.
const QString kSiteName = QStringLiteral("Velmora");

// The tool buttons' object names, by code - 1.
constexpr std::array<const char*, TTodoMainForm::kToolButtonCount> kToolButtonNames = {
    "btnAddTodo", "btnDeleteTask", "btnPrint", "btnEditOptions", "btnEditTodoFilter", "btnSort",
    "btnHelp",    "btnExit",       "btnFind",  "btnEdit",        "btnToggleFilter"};

}  // namespace

// The small image is the base; when a large one exists, its 24-pixel pixmaps for the normal,
// disabled and hot modes are added, so a 24-pixel tool bar draws the large image and menus the
// small one. An image with no large version stays small everywhere.
QIcon ActionIcon(int image) {
  // Menus draw the small images, the tool bar the large ones, each with its disabled
  // and hot look; the small list has a few images the large one lacks.
  const TCommonModule& common = CommonModule();
  QIcon icon = common.SmallIcon(image);
  const QIcon large = common.LargeIcon(image);
  if (!large.isNull())
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active})
      icon.addPixmap(large.pixmap(QSize(24, 24), mode), mode);
  return icon;
}

// With no dialogs given, the window makes and owns a TNotAvailableDialogs and uses it in their
// place. The model is made before FormCreate runs.
TTodoMainForm::TTodoMainForm(TTodoAppHandler& handler, TMainDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), handler_(handler), dialogs_(dialogs) {
  if (dialogs_ == nullptr) {
    ownDialogs_ = std::make_unique<TNotAvailableDialogs>();
    dialogs_ = ownDialogs_.get();
  }
  model_ = std::make_unique<TMainWindowModel>(handler_, *dialogs_);
  FormCreate();
}

// FormDestroy also runs here, so the column layout, the tab and the bounds are stored however the
// window ends.
TTodoMainForm::~TTodoMainForm() {
  FormDestroy();
  // The tree goes first, while everything its events reach (the notes pane, the
  // handler) is still there.
  delete TaskTree_;
  TaskTree_ = nullptr;
  view_.reset();
}

// The actions are made first because the menus, tool bar and popup menus look them up by name, and
// a name not yet registered raises. The popup menus exist before ApplyTrayOptions, since the tray
// icon it may create takes the tray popup menu.
void TTodoMainForm::FormCreate() {
  setObjectName(QStringLiteral("TodoMainForm"));
  // The single-instance check ran before the handler was made (RunProgram), and the
  // application-wide error box is the application object's.
  resize(kDesignWidth, kDesignHeight);
  setMinimumSize(kMinWidth, kMinHeight);
  CreateActions();
  Action("acWebLink")->setText(QStringLiteral("Visit ") + kSiteName + QStringLiteral(" on the Internet"));
  setWindowTitle(QStringLiteral("Velmora"));
  CreateMenus();
  CreateToolBar();
  CreateClientArea();
  CreateStatusBar();
  CreatePopupMenus();

  handler_.SetMainLink(this);
  ApplyBounds();
  ApplyTrayOptions(true);

  BindTaskList();
  // Measured while the rest of the window is made; the fit below takes the widths.
  view_->MeasureColumnsAside();
  LoadColumnLayout();
  ApplyViewSettings();
  ApplyAlwaysOnTop();
  // The tabs with the saved one selected, the rows filtered and sorted, the first row
  // focused, the columns fitted, the status bar.
  Refresh(TMainChange(TListEvent::Started));
  // The task list is where the keyboard starts (the tab bar above it comes first in the
  // window's order), so Home, Down, Space and typing act on the rows at once.
  TaskTree_->setFocus();
}

// The hint splits at the first bar: "Exit|Exit Velmora" gives the tool tip "Exit" and the status
// text "Exit Velmora"; a hint without a bar is used for both, and an empty hint leaves both empty.
// Adding the action to the window lets its shortcut work even when it sits only in a popup menu or
// the tool bar. A duplicate name raises in actions_.Add.
QAction* TTodoMainForm::MakeAction(const char* name, const QString& caption, const QString& hint, int image) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  // "tip|status": the tool tip before the bar, the status-bar text after it.
  const int bar = hint.indexOf(QLatin1Char('|'));
  action->setToolTip(bar < 0 ? hint : hint.left(bar));
  action->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  if (image != aiNone) action->setIcon(ActionIcon(image));
  addAction(action);
  actions_.Add(action);
  return action;
}

// While a cell is being edited in place the command is dropped, so keys such as Del, F4 or F5
// typed there do not also act on tasks.
void TTodoMainForm::Bind(const char* action, std::function<void()> handler) {
  ConnectGuarded(Action(action), &QAction::triggered, this, [this, handler = std::move(handler)] {
    if (CellEditing()) return;
    handler();
  });
}

// The same connection without the cell-editing check.
void TTodoMainForm::BindTray(const char* action, std::function<void()> handler) {
  ConnectGuarded(Action(action), &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
}

// acAddTaskPopup is a second action for the same add command, bound for the tray menu so it is not
// dropped while a cell is edited. acViewTemplates and acFilterOnOff are checkable; the filter
// action starts with its "off" caption and hint.
void TTodoMainForm::CreateActions() {
  auto withKey = [](QAction* action, const QKeySequence& key) { action->setShortcut(key); };
  withKey(MakeAction("acFilePrint", QStringLiteral("&Print..."), QString(), aiPrint), QKeySequence(QStringLiteral("Ctrl+P")));
  MakeAction("acFileBackup", QStringLiteral("&Backup..."), QString(), aiBackup);
  MakeAction("acFileExport", QStringLiteral("&Export..."), QString(), aiExport);
  MakeAction("acFileExit", QStringLiteral("E&xit"), QStringLiteral("Exit|Exit Velmora"), aiExit);
  withKey(MakeAction("acEditUndoDelete", QStringLiteral("&Undo Delete"),
                     QStringLiteral("Undo Delete|Restores last deleted Task"), aiUndoDelete),
          QKeySequence(QStringLiteral("Ctrl+Z")));
  MakeAction("acViewTemplates", QStringLiteral("&View templates"), QStringLiteral("View templates"), aiNone)
      ->setCheckable(true);
  withKey(MakeAction("acSearchFindTree", QStringLiteral("&Find..."), QStringLiteral("Find|Find the specified text"),
                     aiFind),
          QKeySequence(QStringLiteral("Ctrl+F")));
  withKey(MakeAction("acSearchFindNextTree", QStringLiteral("Search &Again"),
                     QStringLiteral("Search Again|Repeat the last search"), aiSearchAgain),
          QKeySequence(Qt::Key_F3));
  withKey(MakeAction("acAddTodo", QStringLiteral("&Add Task..."), QStringLiteral("Add Task"), aiAddTask),
          QKeySequence(Qt::Key_F4));
  MakeAction("acAddTaskPopup", QStringLiteral("Add Task..."), QStringLiteral("Add Task"), aiAddTask);
  withKey(MakeAction("acEditTodo", QStringLiteral("&Edit Task..."), QStringLiteral("Edit Task"), aiEditTask),
          QKeySequence(Qt::Key_F5));
  MakeAction("acDeleteTodo", QStringLiteral("&Delete Task"), QStringLiteral("Delete Task"), aiDeleteTask);
  // The menu's item carries the key; one action per key, or neither would fire.
  withKey(MakeAction("acEditDelete", QStringLiteral("De&lete Task"), QStringLiteral("Delete Task (Del)"), aiDeleteTask),
          QKeySequence(Qt::Key_Delete));
  withKey(MakeAction("acEditCategory", QStringLiteral("Edit &Categories..."), QStringLiteral("Edit Categories"),
                     aiCategories),
          QKeySequence(Qt::Key_F6));
  withKey(MakeAction("acEditResource", QStringLiteral("E&dit Resources..."), QStringLiteral("Edit Resources"),
                     aiResources),
          QKeySequence(Qt::Key_F7));
  MakeAction("acEditType", QStringLiteral("Ed&it Types..."), QString(), aiTypes);
  withKey(MakeAction("acArchiveTasks", QStringLiteral("Archive &Tasks"), QStringLiteral("Archive completed Tasks"),
                     aiArchiveTasks),
          QKeySequence(Qt::Key_F8));
  withKey(MakeAction("acViewArchive", QStringLiteral("&View Archive"), QString(), aiViewArchive),
          QKeySequence(Qt::Key_F9));
  withKey(MakeAction("acEditTodoFilter", QStringLiteral("Edit &Filter..."), QStringLiteral("Edit Filter"), aiEditFilter),
          QKeySequence(Qt::Key_F10));
  MakeAction("acFilterOnOff", QStringLiteral("F&ilter is OFF"), QStringLiteral("Click to activate filter"), aiFilterOff)
      ->setCheckable(true);
  withKey(MakeAction("acSortTodo", QStringLiteral("&Sort.."), QString(), aiSort), QKeySequence(Qt::Key_F11));
  withKey(MakeAction("acEditTodoOptions", QStringLiteral("&Options..."), QStringLiteral("Edit Options"), aiOptions),
          QKeySequence(Qt::Key_F12));
  MakeAction("acHelpContents", QStringLiteral("&Contents"), QStringLiteral("Help Contents"), aiHelp);
  MakeAction("acWebLink", QString(), QString(), aiWebLink);
  MakeAction("acHelpAbout", QStringLiteral("&About.."), QString(), aiAbout);
  MakeAction("acRestoreFromTray", QStringLiteral("&Restore"), QStringLiteral("Restore the window"), aiRestore);
  MakeAction("acTrayExit", QStringLiteral("&Exit"), QStringLiteral("Exit Velmora"), aiExit);

  using LookupEditor::TLookupKind;
  Bind("acFilePrint", [this] { acFilePrintExecute(); });
  Bind("acFileBackup", [this] { acFileBackupExecute(); });
  Bind("acFileExport", [this] { acFileExportExecute(); });
  Bind("acFileExit", [this] { acFileExitExecute(); });
  Bind("acEditUndoDelete", [this] { acEditUndoDeleteExecute(); });
  Bind("acViewTemplates", [this] { acViewTemplatesExecute(); });
  Bind("acSearchFindTree", [this] { acSearchFindTreeExecute(); });
  Bind("acSearchFindNextTree", [this] { acSearchFindNextTreeExecute(); });
  Bind("acAddTodo", [this] { acAddTodoExecute(); });
  BindTray("acAddTaskPopup", [this] { acAddTodoExecute(); });
  Bind("acEditTodo", [this] { acEditTodoExecute(); });
  Bind("acDeleteTodo", [this] { acDeleteTodoExecute(); });
  Bind("acEditDelete", [this] { acDeleteTodoExecute(); });
  Bind("acEditCategory", [this] { EditLookupListExecute(TLookupKind::Category); });
  Bind("acEditResource", [this] { EditLookupListExecute(TLookupKind::Resource); });
  Bind("acEditType", [this] { EditLookupListExecute(TLookupKind::Type); });
  Bind("acArchiveTasks", [this] { acArchiveTasksExecute(); });
  Bind("acViewArchive", [this] { acViewArchiveExecute(); });
  Bind("acEditTodoFilter", [this] { acEditTodoFilterExecute(); });
  Bind("acFilterOnOff", [this] { acFilterOnOffExecute(); });
  Bind("acSortTodo", [this] { acSortTodoExecute(); });
  Bind("acEditTodoOptions", [this] { acEditTodoOptionsExecute(); });
  Bind("acHelpContents", [this] { acHelpContentsExecute(); });
  Bind("acWebLink", [this] { acWebLinkExecute(); });
  Bind("acHelpAbout", [this] { acHelpAboutExecute(); });
  // F1 asks for the window's own help topic.
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  ConnectGuarded(help, &QShortcut::activated, this, [] { ShowHelpContext(kHelpMainWindow); });
  BindTray("acRestoreFromTray", [this] { acRestoreFromTrayExecute(); });
  BindTray("acTrayExit", [this] { acTrayExitExecute(); });
}

// Keeps the order of the names; an unknown name raises through Action.
QList<QAction*> TTodoMainForm::ActionList(std::initializer_list<const char*> names) const {
  QList<QAction*> list;
  for (const char* name : names) list << Action(name);
  return list;
}

// The Actions menu carries acEditDelete, which holds the Del key; the tool bar and the tree's
// popup menu use acDeleteTodo, which has no key.
void TTodoMainForm::CreateMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("ActionMainMenuBar"));
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  file->addActions(ActionList({"acFilePrint", "acFileBackup", "acFileExport"}));
  file->addSeparator();
  file->addAction(Action("acFileExit"));
  QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
  edit->addAction(Action("acEditUndoDelete"));
  QMenu* view = bar->addMenu(QStringLiteral("&View"));
  view->addAction(Action("acViewTemplates"));
  view->addSeparator();
  view->addActions(ActionList({"acSearchFindTree", "acSearchFindNextTree"}));
  QMenu* actions = bar->addMenu(QStringLiteral("&Actions"));
  actions->addActions(ActionList({"acAddTodo", "acEditTodo", "acEditDelete"}));
  actions->addSeparator();
  actions->addActions(ActionList({"acEditCategory", "acEditResource", "acEditType"}));
  actions->addSeparator();
  actions->addActions(ActionList({"acArchiveTasks", "acViewArchive"}));
  QMenu* filter = bar->addMenu(QStringLiteral("F&ilter"));
  filter->addActions(ActionList({"acEditTodoFilter", "acFilterOnOff"}));
  QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
  tools->addActions(ActionList({"acSortTodo", "acEditTodoOptions"}));
  QMenu* help = bar->addMenu(QStringLiteral("&Help"));
  help->addAction(Action("acHelpContents"));
  help->addSeparator();
  help->addAction(Action("acWebLink"));
  help->addSeparator();
  help->addAction(Action("acHelpAbout"));
}

// The bar cannot be moved, floated or hidden from a context menu. No button is put on it here:
// this only maps each tool button code to its action.
void TTodoMainForm::CreateToolBar() {
  toolBar_ = new QToolBar(QStringLiteral("ToolBar"), this);
  toolBar_->setObjectName(QStringLiteral("ToolBar"));
  toolBar_->setMovable(false);
  toolBar_->setFloatable(false);
  toolBar_->toggleViewAction()->setEnabled(false);
  toolBar_->setContextMenuPolicy(Qt::PreventContextMenu);
  toolBar_->setIconSize(QSize(24, 24));
  addToolBar(Qt::TopToolBarArea, toolBar_);
  // By tool button code - 1.
  static constexpr std::array<const char*, kToolButtonCount> kToolActions = {
      "acAddTodo",      "acDeleteTodo",   "acFilePrint",      "acEditTodoOptions", "acEditTodoFilter", "acSortTodo",
      "acHelpContents", "acFileExit",     "acSearchFindTree", "acEditTodo",        "acFilterOnOff"};
  // Code 1 maps to acAddTodo and code 11 to acFilterOnOff.
  for (size_t i = 0; i < kToolActions.size(); ++i) toolActions_[i] = Action(kToolActions[i]);
}

// Gives null for codes outside 1 to 11, and also when the code's action is not currently on the
// tool bar, since widgetForAction then has no widget.
QToolButton* TTodoMainForm::ToolButton(int code) const {
  if (code < 1 || code > kToolButtonCount) return nullptr;
  return qobject_cast<QToolButton*>(toolBar_->widgetForAction(toolActions_[static_cast<size_t>(code - 1)]));
}

// The tab bar and pnlHolder_ share tabHolder_, which TTabBarLayout arranges; the splitter inside
// pnlHolder_ divides the tree (upper pane) from the notes pane (lower pane).
void TTodoMainForm::CreateClientArea() {
  tabHolder_ = new QWidget(this);
  tabHolder_->setObjectName(QStringLiteral("TabControlHolder"));
  tabControl_ = new TTabRowBar(tabHolder_);
  tabControl_->setObjectName(QStringLiteral("TabControl"));
  pnlHolder_ = new QWidget(tabHolder_);
  pnlHolder_->setObjectName(QStringLiteral("pnlHolder"));
  auto* holderLayout = new QVBoxLayout(pnlHolder_);
  holderLayout->setContentsMargins(0, 0, 0, 0);
  // The bar stands on the side its shape names, which the tabs' options set: a new tab
  // position moves it with no placing of its own.
  new TTabBarLayout(tabHolder_, tabControl_, pnlHolder_);

  splitter_ = new TFmSplitter(pnlHolder_);
  splitter_->setObjectName(QStringLiteral("FmSplitter"));
  splitter_->SetOrientation(orVertical);
  // The split between the panes is kept as a percentage of the height.
  splitter_->SetUsePercent(true);
  holderLayout->addWidget(splitter_);

  TaskTree_ = new TLazyStringTree(splitter_->UpperLeft());
  TaskTree_->setObjectName(QStringLiteral("TaskTree"));
  auto* treeLayout = new QVBoxLayout(splitter_->UpperLeft());
  treeLayout->setContentsMargins(0, 0, 0, 0);
  treeLayout->addWidget(TaskTree_);

  pnlNotes_ = new QWidget(splitter_->LowerRight());
  pnlNotes_->setObjectName(QStringLiteral("pnlNotes"));
  auto* notesHolder = new QVBoxLayout(splitter_->LowerRight());
  notesHolder->setContentsMargins(0, 0, 0, 0);
  notesHolder->addWidget(pnlNotes_);
  auto* notesLayout = new QVBoxLayout(pnlNotes_);
  notesLayout->setContentsMargins(0, 0, 0, 0);
  meNotes_ = new QPlainTextEdit(pnlNotes_);
  meNotes_->setObjectName(QStringLiteral("meNotes"));
  notesLayout->addWidget(meNotes_);

  setCentralWidget(tabHolder_);
}

// Four framed panels, left to right, each at least its kPanelWidths entry.
void TTodoMainForm::CreateStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("StatusBar"));
  for (size_t i = 0; i < statusPanels_.size(); ++i) {
    auto* panel = new QLabel(bar);
    panel->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setMinimumWidth(kPanelWidths[i]);
    // Only the panels before the last are capped.
    if (i + 1 < statusPanels_.size()) panel->setMaximumWidth(kPanelWidths[i]);
    bar->addWidget(panel);
    statusPanels_[i] = panel;
  }
}

// The action manager is a child of the window; the two popup menus have no parent and are owned by
// the window's unique pointers.
void TTodoMainForm::CreatePopupMenus() {
  actionManager_ = new TActionManager(this);
  trayPopupMenu_ = std::make_unique<TPopupActionBarEx>();
  trayPopupMenu_->setObjectName(QStringLiteral("TrayPopupMenu"));
  trayPopupMenu_->Items().AddAction(Action("acRestoreFromTray"));
  trayPopupMenu_->Items().Add(QStringLiteral("-"));
  trayPopupMenu_->Items().AddAction(Action("acAddTaskPopup"));
  trayPopupMenu_->Items().Add(QStringLiteral("-"));
  trayPopupMenu_->Items().AddAction(Action("acTrayExit"));

  taskTreePopupMenu_ = std::make_unique<TPopupActionBarEx>();
  taskTreePopupMenu_->setObjectName(QStringLiteral("TaskTreePopupMenu"));
  for (const char* name : {"acAddTodo", "acEditTodo", "acDeleteTodo"})
    taskTreePopupMenu_->Items().AddAction(Action(name));

  // The find dialog is the window's child and runs FindDialogFind when it searches.
  findDialog_ = new TTdFindDialog(this);
  findDialog_->OnFind = [this] { FindDialogFind(); };
}

// BeginLoading and EndLoading wrap the setup, so the icon appears only once, already complete. Any
// exception during the setup leaves the window without an icon instead of ending the start.
void TTodoMainForm::CreateTrayIcon() {
  try {
    trayIcon_ = std::make_unique<TUtTrayIcon>(this);
    // Set up first and shown once, with its final hint, icon and menu.
    trayIcon_->BeginLoading();
    trayIcon_->SetHint(QStringLiteral("Velmora - manage your tasks"));
    trayIcon_->SetIcon(QApplication::windowIcon());
    trayIcon_->SetPopupMenu(trayPopupMenu_.get());
    trayIcon_->EndLoading();
  } catch (...) {
    // The program has a tray icon already (a second window), or the notification area
    // refused it: the window goes without, as with the tray options off.
    trayIcon_.reset();
  }
}

// With UseSystemTray on and no icon yet, one is made. An icon is dropped when the option is off or
// the icon is not active, so turning the option off later removes it. A kept icon always closes to
// the tray and minimises to it only with MinimizeOnStart. Minimising itself happens only at the
// start.
void TTodoMainForm::ApplyTrayOptions(bool atStart) {
  const TTdAppOptions& o = handler_.Options();
  if (o.UseSystemTray && !trayIcon_) CreateTrayIcon();
  // Without a notification area there is no icon to come back from: the window then
  // behaves as with the tray options off, and minimises as usual.
  if (trayIcon_ && !(o.UseSystemTray && trayIcon_->Active())) trayIcon_.reset();
  if (trayIcon_) {
    trayIcon_->SetCloseToTray(true);
    trayIcon_->SetMinimizeToTray(o.MinimizeOnStart);
  }
  if (atStart && o.MinimizeOnStart) setWindowState(windowState() | Qt::WindowMinimized);
}

void TTodoMainForm::ApplyBounds() { PlaceAtSavedBounds(*this, handler_.Options()); }

// Only a tool tip for a button directly on the tool bar is swallowed while tips are off; other
// widgets' tips and other events pass on.
bool TTodoMainForm::eventFilter(QObject* watched, QEvent* event) {
  // Tool tips of the tool bar follow ShowToolTips.
  if (event->type() == QEvent::ToolTip && !showToolTips_ && qobject_cast<QToolButton*>(watched) &&
      static_cast<QWidget*>(watched)->parentWidget() == toolBar_)
    return true;
  return QMainWindow::eventFilter(watched, event);
}
