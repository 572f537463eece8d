// The main window as a user meets it: its actions, tool bar, status bar and view
// settings, and the commands with their questions answered by the test.
#include "core/TdAppTestSupport.h"

#include "FakeMainDialogs.h"
#include "core/BTodo.h"
#include "core/TdApp.h"
#include "support/ContextPins.h"
#include "support/FakeDesktop.h"
#include "support/FakeHome.h"
#include "platform/FileDialogStart.h"
#include "controls/ActnPopupCtrl.h"
#include "controls/FmSplit.h"
#include "controls/TabRowBar.h"
#include "treeview/LazyStringTree.h"
#include "treeview/LazyTreeColumns.h"
#include "treeview/LazyTreeHeader.h"
#include "ui/TdFindDlg.h"
#include "ui/TdMain.h"

#include <QAction>
#include <QHelpEvent>
#include <QTest>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace {

// Defaults make {"title"} an open task without notes. The fields initialize in the order title,
// status, notes, so {"title", tsOK} sets only the status.
struct TaskSpec {
  const char* title;
  int32_t status = tsOpen;
  const char* notes = "";
};

class MainWindowTest : public ::testing::Test {
protected:
  // Writes the tasks to todo.tbl of the data folder, with ids 1, 2, ...
  void WriteTasks(std::initializer_list<TaskSpec> tasks) {
    // The folder is created first so the store's Save has somewhere to write.
    QDir().mkpath(data.Folder());
    TTdTodoHandler store(data.File(QStringLiteral("todo.tbl")));
    for (const TaskSpec& spec : tasks) {
      TTdTodo* task = store.AddTodo();
      task->Title = QString::fromUtf8(spec.title);
      task->Notes = QString::fromUtf8(spec.notes);
      task->SetStatus(spec.status);
      // A new store starts with LastId at the value that makes the pre-increment hand out 1, 2,
      // ... in list order. The ID-checking tests below rely on this: for example, a task added
      // after one written task gets ID 2.
      task->ID = ++store.LastId;
    }
    // The modified flag is set before Save, the same order the tests use before any save.
    store.SetModified(true);
    store.Save();
  }

  // Starts the handler, lets the test change the options it read, then opens the window.
  TTodoMainForm& Start(const std::function<void(TTdAppOptions&)>& change = {}) {
    // Each call builds a fresh handler that reads the data folder. Tests that start twice reset
    // form first, so the old form never outlives a handler it refers to.
    handler = std::make_unique<TTodoAppHandler>();
    TTdAppOptions o = handler->GetOptions();
    // Unsorted, the list keeps the store's order, which the cases below spell out.
    o.SortElement1 = 255;
    if (change) change(o);
    // The changed options go back into the handler before the form exists. The form sees them from
    // its first layout, not only after an ApplyViewSettings.
    handler->PutOptions(o);
    // Passing &dialogs routes every editor and chooser the form opens to the fake. The fake logs
    // each call and answers through the on... callbacks the tests set.
    form = std::make_unique<TTodoMainForm>(*handler, &dialogs);
    return *form;
  }

  QStringList Titles() const {
    QStringList titles;
    for (TTdTodo* task : form->TasksInTreeOrder()) titles << (task ? task->Title : QStringLiteral("<none>"));
    return titles;
  }

  void Select(int index) {
    TLazyStringTree& tree = form->TaskTree();
    PLazyNode node = tree.GetFirst();
    // There is no bounds check: index must be below the node count. Select(1) on two tasks lands
    // on the second node.
    for (int i = 0; i < index; ++i) node = tree.GetNext(node);
    // Unselecting everything first leaves exactly one selected node. UpdateStatusAndActions is
    // then called so the actions reflect the new selection at once.
    tree.UnselectAll();
    tree.SetFocusedNode(node);
    tree.SetNodeSelected(node, true);
    form->UpdateStatusAndActions();
  }

  // The tests below read panel 0 for the task count, panel 2 for the filter notice and panel 3 for
  // the added, deleted and archived counts.
  QString Panel(int index) const { return form->StatusPanel(index)->text(); }

  // Members are destroyed in reverse order, so form goes first, before handler, the fake dialogs
  // and the pins it uses.
  FakeDesktop desktop;
  DataFolderPin data;
  FormatPin formats;
  FakeMainDialogs dialogs;
  std::unique_ptr<TTodoAppHandler> handler;
  std::unique_ptr<TTodoMainForm> form;
};

}  // namespace

// ---- Actions and tool bar -------------------------------------------------------------

TEST_F(MainWindowTest, ActionsCarryTheirCaptionsShortcutsAndHints) {
  TTodoMainForm& f = Start();
  struct Row {
    QAction* action;
    const char* caption;
    const char* shortcut;
    const char* tip;
    const char* status;
  };
  const Row rows[] = {
      {f.Action("acFilePrint"), "&Print...", "Ctrl+P", "", ""},
      {f.Action("acFileExit"), "E&xit", "", "Exit", "Exit Velmora"},
      {f.Action("acEditUndoDelete"), "&Undo Delete", "Ctrl+Z", "Undo Delete", "Restores last deleted Task"},
      {f.Action("acSearchFindTree"), "&Find...", "Ctrl+F", "Find", "Find the specified text"},
      {f.Action("acSearchFindNextTree"), "Search &Again", "F3", "Search Again", "Repeat the last search"},
      {f.Action("acAddTodo"), "&Add Task...", "F4", "Add Task", "Add Task"},
      {f.Action("acEditTodo"), "&Edit Task...", "F5", "Edit Task", "Edit Task"},
      {f.Action("acDeleteTodo"), "&Delete Task", "", "Delete Task", "Delete Task"},
      {f.Action("acEditDelete"), "De&lete Task", "Del", "Delete Task (Del)", "Delete Task (Del)"},
      {f.Action("acEditCategory"), "Edit &Categories...", "F6", "Edit Categories", "Edit Categories"},
      {f.Action("acEditResource"), "E&dit Resources...", "F7", "Edit Resources", "Edit Resources"},
      {f.Action("acArchiveTasks"), "Archive &Tasks", "F8", "Archive completed Tasks", "Archive completed Tasks"},
      {f.Action("acViewArchive"), "&View Archive", "F9", "", ""},
      {f.Action("acEditTodoFilter"), "Edit &Filter...", "F10", "Edit Filter", "Edit Filter"},
      {f.Action("acSortTodo"), "&Sort..", "F11", "", ""},
      {f.Action("acEditTodoOptions"), "&Options...", "F12", "Edit Options", "Edit Options"},
      {f.Action("acHelpContents"), "&Contents", "", "Help Contents", "Help Contents"},
      {f.Action("acWebLink"), "Visit Velmora on the Internet", "", "", ""},
      {f.Action("acRestoreFromTray"), "&Restore", "", "Restore the window", "Restore the window"},
      {f.Action("acTrayExit"), "&Exit", "", "Exit Velmora", "Exit Velmora"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(row.action->text(), QString::fromUtf8(row.caption));
    EXPECT_EQ(row.action->shortcut().toString(), QString::fromUtf8(row.shortcut));
    // An empty tip string skips the tool tip check, because QAction::toolTip() falls back to the
    // action text when no tip is set. The status tip is compared in every row, even when it is
    // empty.
    if (*row.tip) {
      EXPECT_EQ(row.action->toolTip(), QString::fromUtf8(row.tip));
    }
    EXPECT_EQ(row.action->statusTip(), QString::fromUtf8(row.status));
  }
}

TEST_F(MainWindowTest, TheFilterActionShowsWhetherTheFilterIsOn) {
  TTodoMainForm& f = Start();
  // One call sets the checked state, the text and the tool tip together, for both on and off.
  f.UpdateFilterButton(true);
  EXPECT_TRUE(f.Action("acFilterOnOff")->isChecked());
  EXPECT_EQ(f.Action("acFilterOnOff")->text(), QStringLiteral("F&ilter is ON"));
  EXPECT_EQ(f.Action("acFilterOnOff")->toolTip(), QStringLiteral("Click to deactivate filter"));
  f.UpdateFilterButton(false);
  EXPECT_FALSE(f.Action("acFilterOnOff")->isChecked());
  EXPECT_EQ(f.Action("acFilterOnOff")->text(), QStringLiteral("F&ilter is OFF"));
  EXPECT_EQ(f.Action("acFilterOnOff")->toolTip(), QStringLiteral("Click to activate filter"));
}

TEST_F(MainWindowTest, TheToolBarShowsTheChosenSlotsInOrderInBothSizes) {
  for (const bool captions : {true, false}) {
    SCOPED_TRACE(captions);
    // The previous form is destroyed before Start builds a new handler, so the old form never
    // refers to a freed one.
    form.reset();
    TTodoMainForm& f = Start([&](TTdAppOptions& o) {
      o.ShowToolbar = true;
      o.ButtonText = captions;
      // The zeros are empty slots and produce no button. The eleven slots therefore yield the five
      // non-zero buttons in slot order: Edit, Add, Find, Exit and the filter toggle.
      o.ToolBarButtons = {tbEdit, 0, tbAdd, tbFind, tbExit, 0, 0, 0, 0, 0, tbFilterToggle};
    });
    QStringList names;
    for (QAction* action : f.ToolBar()->actions()) names << f.ToolBar()->widgetForAction(action)->objectName();
    EXPECT_EQ(names, (QStringList{"btnEdit", "btnAddTodo", "btnFind", "btnExit", "btnToggleFilter"}));
    // Captions add 10 pixels in both directions: 71x44 against 61x34. In each case the tool bar is
    // 2 pixels taller than a button, giving 46 and 36.
    const QSize size = captions ? QSize(71, 44) : QSize(61, 34);
    EXPECT_EQ(f.ToolButton(tbEdit)->size(), size);
    EXPECT_EQ(f.ToolBar()->height(), captions ? 46 : 36);
    EXPECT_EQ(f.ToolButton(tbEdit)->toolButtonStyle(),
              captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
  }
}

TEST_F(MainWindowTest, TheDefaultToolBarHoldsElevenButtons) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.ShowToolbar = true;
    // Slot i gets button id i+1, so every id from 1 to kToolBarSlotCount appears once. The
    // expected names give the button each id maps to, in id order.
    for (int i = 0; i < kToolBarSlotCount; ++i) o.ToolBarButtons[static_cast<size_t>(i)] = i + 1;
  });
  QStringList names;
  for (QAction* action : f.ToolBar()->actions()) names << f.ToolBar()->widgetForAction(action)->objectName();
  EXPECT_EQ(names, (QStringList{"btnAddTodo", "btnDeleteTask", "btnPrint", "btnEditOptions", "btnEditTodoFilter",
                                "btnSort", "btnHelp", "btnExit", "btnFind", "btnEdit", "btnToggleFilter"}));
  TTdAppOptions o = f.AppHandler().GetOptions();
  o.ShowToolbar = false;
  // PutOptions only stores the options. ApplyViewSettings is what carries ShowToolbar=false to the
  // window and hides the tool bar.
  f.AppHandler().PutOptions(o);
  f.ApplyViewSettings();
  EXPECT_TRUE(f.ToolBar()->isHidden());
}

// ---- Status bar ---------------------------------------------------------------------

TEST_F(MainWindowTest, TheStatusBarCountsTasksAndTellsTheFilter) {
  WriteTasks({{"Water the plants"}, {"Pay the rent"}, {"Call the bank"}});
  TTodoMainForm& f = Start();
  EXPECT_EQ(Panel(0), QStringLiteral("Tasks: 3"));
  EXPECT_EQ(Panel(2), QString());
  EXPECT_EQ(Panel(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 0"));

  TTdAppOptions o = f.AppHandler().GetOptions();
  o.FilterOn = true;
  f.AppHandler().PutOptions(o);
  f.UpdateStatusAndActions();
  // With the filter on, panel 0 shows shown/total. The filter here has no criteria, so all three
  // tasks pass, giving 3/3.
  EXPECT_EQ(Panel(0), QStringLiteral("Tasks: 3/3"));
  EXPECT_EQ(Panel(2), QStringLiteral("Filter is ON"));

  o.FilterOn = false;
  // QuickFilterMode 2 keeps the shown/total form in panel 0. Panel 2 is blank because only
  // FilterOn produces the "Filter is ON" notice.
  o.QuickFilterMode = 2;
  f.AppHandler().PutOptions(o);
  f.UpdateStatusAndActions();
  EXPECT_EQ(Panel(0), QStringLiteral("Tasks: 3/3")) << "a tab picks a part of the list";
  EXPECT_EQ(Panel(2), QString());
}

TEST_F(MainWindowTest, ActionsFollowTheSelectionAndTheStore) {
  WriteTasks({{"Water the plants"}, {"Pay the rent", tsOK}});
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.UseCategory = true;
    o.UseType = false;
  });
  // The explicit update after UnselectAll makes the actions show the state for an empty selection.
  f.TaskTree().UnselectAll();
  f.UpdateStatusAndActions();
  EXPECT_FALSE(f.Action("acEditTodo")->isEnabled());
  EXPECT_FALSE(f.Action("acDeleteTodo")->isEnabled());
  EXPECT_FALSE(f.Action("acEditUndoDelete")->isEnabled());
  // Archiving needs at least one done task, and the second task has status tsOK.
  EXPECT_TRUE(f.Action("acArchiveTasks")->isEnabled()) << "one task is OK";
  EXPECT_TRUE(f.Action("acSearchFindTree")->isEnabled());
  EXPECT_FALSE(f.Action("acSearchFindNextTree")->isEnabled()) << "no find text yet";
  EXPECT_TRUE(f.Action("acEditCategory")->isVisible());
  EXPECT_FALSE(f.Action("acEditType")->isVisible());
  // The filter switch stays disabled while no filter criterion is set, even though the filter
  // options exist.
  EXPECT_FALSE(f.Action("acFilterOnOff")->isEnabled()) << "the filter has no criteria";
  Select(0);
  EXPECT_TRUE(f.Action("acEditTodo")->isEnabled());
  EXPECT_TRUE(f.Action("acDeleteTodo")->isEnabled());
}

// ---- View settings -------------------------------------------------------------------

TEST_F(MainWindowTest, ShortCaptionsNameTheImageOnlyColumnsByOneLetter) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.ShortColumnNames = true;
    o.DisplayImageCategory = true;
    o.DisplayTextCategory = false;
    o.DisplayImagePriority = true;
    // A column shown only as an image gets a one-letter caption. Priority also shows text, so its
    // full caption stays.
    o.DisplayTextPriority = true;  // text shown: the full caption stays
    o.DisplayImageStatus = true;
    o.DisplayTextStatus = false;
    o.DisplayImageType = true;
    o.DisplayTextType = false;
  });
  const TLazyTreeColumns& columns = f.TaskTree().Header().Columns();
  // Columns 3, 7 and 17 are the image-only category, status and type columns. Column 14 gets its
  // letter under short captions without any display option set here. Column 2 is unaffected.
  EXPECT_EQ(columns[3]->Text(), QStringLiteral("C"));
  EXPECT_EQ(columns[4]->Text(), ColumnCaption(4));
  EXPECT_EQ(columns[7]->Text(), QStringLiteral("S"));
  EXPECT_EQ(columns[17]->Text(), QStringLiteral("T"));
  EXPECT_EQ(columns[14]->Text(), QStringLiteral("F"));
  EXPECT_EQ(columns[2]->Text(), ColumnCaption(2));
  // Every column keeps a minimum width above 20 even when its caption is a single letter.
  for (int i = 0; i < TTodoMainForm::kColumnCount; ++i)
    EXPECT_GT(f.ColumnMinWidths()[static_cast<size_t>(i)], 20) << i;

  TTdAppOptions o = f.AppHandler().GetOptions();
  o.ShortColumnNames = false;
  f.AppHandler().PutOptions(o);
  // Turning short captions off and applying the view settings restores every column's full
  // caption.
  f.ApplyViewSettings();
  for (int i = 0; i < TTodoMainForm::kColumnCount; ++i) EXPECT_EQ(columns[i]->Text(), ColumnCaption(i)) << i;
}

TEST_F(MainWindowTest, TheHeaderHeightFollowsItsFontSize) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) { o.ColHeaderFont.Size = 12; });
  EXPECT_EQ(f.TaskTree().Header().Height(), 22);
}

TEST_F(MainWindowTest, TheNotesPaneShowsOnlyWithNotesInUseAndShownInTheirArea) {
  struct Case {
    bool useNotes, inMemo;
    int percent, bar;
    bool locked;
  };
  for (const Case& c : {Case{true, true, 80, 3, false}, Case{true, false, 100, 0, true},
                        Case{false, true, 100, 0, true}}) {
    SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.useNotes).arg(c.inMemo).toStdString());
    form.reset();
    TTodoMainForm& f = Start([&](TTdAppOptions& o) {
      o.UseNotes = c.useNotes;
      o.ShowNotesInMemo = c.inMemo;
    });
    EXPECT_EQ(f.FmSplitter()->Percent(), c.percent);
    EXPECT_EQ(f.FmSplitter()->SplitterWidth(), c.bar);
    EXPECT_EQ(f.FmSplitter()->LockBar(), c.locked);
  }
}

TEST_F(MainWindowTest, TheTabsStandOnTheSideTheTabPositionNames) {
  struct Case {
    uint8_t position;
    QTabBar::Shape shape;
    std::function<bool(const QRect& tabs, const QRect& list)> beside;
  };
  const Case cases[] = {
      {0, QTabBar::RoundedNorth, [](const QRect& t, const QRect& l) { return t.bottom() < l.top(); }},
      {1, QTabBar::RoundedSouth, [](const QRect& t, const QRect& l) { return t.top() > l.bottom(); }},
      {2, QTabBar::RoundedWest, [](const QRect& t, const QRect& l) { return t.right() < l.left(); }},
      {3, QTabBar::RoundedEast, [](const QRect& t, const QRect& l) { return t.left() > l.right(); }},
  };
  WriteTasks({{"One"}, {"Two"}});
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.position));
    form.reset();
    TTodoMainForm& f = Start([&](TTdAppOptions& o) {
      // QuickFilterMode 1 makes the form show the tab row, so there is a tab bar to place.
      o.QuickFilterMode = 1;
      o.TabPosition = c.position;
    });
    f.resize(800, 600);
    f.show();
    // Layout geometry is final only once the window is shown and exposed. Comparing positions
    // before that could read zero-sized widgets.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    TTabRowBar* tabs = f.TabControl();
    EXPECT_EQ(tabs->shape(), c.shape);
    // Both widgets' origins are mapped into form coordinates, so the rectangles are comparable
    // though the tabs and the list have different parents.
    const QRect tabRect(tabs->mapTo(&f, QPoint(0, 0)), tabs->size());
    const QRect listRect(f.TaskTree().mapTo(&f, QPoint(0, 0)), f.TaskTree().size());
    EXPECT_TRUE(c.beside(tabRect, listRect)) << "tabs " << tabRect.x() << "," << tabRect.y() << " " << tabRect.width()
                                             << "x" << tabRect.height() << " list " << listRect.x() << ","
                                             << listRect.y() << " " << listRect.width() << "x" << listRect.height();
  }
}

TEST_F(MainWindowTest, TheColumnLayoutAndSplitAreKeptInTheOptions) {
  TTodoMainForm& f = Start();
  TLazyTreeColumns& columns = f.TaskTree().Header().Columns();
  columns[2]->SetPosition(0);
  // Column 2 is the title column: moving it to position 0 and saving writes PosTitle 0. The save
  // also stores the splitter's current percent.
  f.SaveColumnLayout();
  const TTdAppOptions o = f.AppHandler().Options();
  EXPECT_EQ(o.PosTitle, 0);
  EXPECT_EQ(o.SplitterPercent, f.FmSplitter()->Percent());
  columns[2]->SetPosition(5);
  // The column is moved to 5 without saving, so loading must bring back the stored position 0.
  f.LoadColumnLayout();
  EXPECT_EQ(columns[2]->Position(), 0u);
}

// ---- Adding ----------------------------------------------------------------------------

TEST_F(MainWindowTest, ANewTaskStartsWithTheDefaultsAndJoinsOnlyWhenConfirmed) {
  WriteTasks({{"Water the plants"}});
  // The clock is pinned at 14:37:25 on a fixed day. The expected due and reminder times are
  // derived from that moment.
  const ClockPin clock(DateTime::EncodeDateTime(2024, 3, 10, 14, 37, 25));
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.DefaultCategoryIndex = 2;
    o.DefaultResourceIndex = 1;
    o.DefaultStatus = tsWaiting;
    o.DefaultPriority = 3;
    o.DefaultType = 4;
    // Due delta 2 and hour 9 give two days after the pinned day at 09:00. Reminder delta 1 gives
    // the next day. The reminder time 14:00 keeps the pinned hour and drops the minutes and
    // seconds.
    o.DefaultDueDateDelta = 2;
    o.DefaultDueHour = 9;
    o.DefaultReminderActivated = true;
    o.DefaultReminderDateDelta = 1;
    o.DefaultReminderType = 2;
    o.DefaultReminderSoundPath = QStringLiteral("/sounds/bell.wav");
  });
  // Both counts are captured inside the editor callback. A store count of 1 and a node count of 1
  // prove the new task joins only after the editor returns true.
  int countDuringEditor = -1;
  unsigned nodesDuringEditor = 0;
  dialogs.onEditTodo = [&](TTdTodo& task, bool) {
    countDuringEditor = f.AppHandler().TodoHandler().TaskCount();
    nodesDuringEditor = f.TaskTree().RootNodeCount();
    EXPECT_EQ(task.Category, 2);
    EXPECT_EQ(task.Resource, 1);
    EXPECT_EQ(task.Status, tsWaiting);
    EXPECT_EQ(task.Priority, 3);
    EXPECT_EQ(task.Type, 4);
    EXPECT_EQ(DateTimeText(task.Due), QStringLiteral("12.03.2024 09:00"));
    EXPECT_TRUE(task.ReminderActivated());
    EXPECT_EQ(DateTimeText(task.ReminderDateTime), QStringLiteral("11.03.2024 14:00"));
    EXPECT_EQ(task.ReminderType, 2);
    EXPECT_EQ(task.ReminderPath, QStringLiteral("/sounds/bell.wav"));
    task.Title = QStringLiteral("Plant the roses");
    return true;
  };
  f.Action("acAddTodo")->trigger();
  EXPECT_EQ(dialogs.log, QStringList{"edit-todo:new"});
  EXPECT_EQ(countDuringEditor, 1) << "not in the store while the editor runs";
  EXPECT_EQ(nodesDuringEditor, 1u);
  EXPECT_EQ(Titles(), (QStringList{"Water the plants", "Plant the roses"}));
  // Index 1 is the second entry in the store. Its ID 2 follows the single task written with ID 1.
  const TTdTodo* added = f.AppHandler().TodoHandler().GetTodo(1);
  EXPECT_EQ(added->ID, 2);
  EXPECT_TRUE(f.AppHandler().TodoHandler().Modified());
  EXPECT_EQ(f.AddedCount(), 1);
  EXPECT_EQ(Panel(3), QStringLiteral("Added: 1 Deleted: 0 Archived: 0"));
  // The focused node must map back to the very task object in the store.
  EXPECT_EQ(f.TaskOf(f.TaskTree().FocusedNode()), added) << "the new task is focused";
}

TEST_F(MainWindowTest, CancellingTheNewTaskLeavesTheListAndOffersUndo) {
  TTodoMainForm& f = Start();
  dialogs.onEditTodo = [](TTdTodo& task, bool) {
    task.Title = QStringLiteral("Second thoughts");
    return false;
  };
  f.Action("acAddTodo")->trigger();
  EXPECT_EQ(f.AppHandler().TodoHandler().TaskCount(), 0);
  EXPECT_EQ(f.TaskTree().RootNodeCount(), 0u);
  EXPECT_FALSE(f.AppHandler().TodoHandler().Modified());
  EXPECT_EQ(f.AddedCount(), 0);
  // The cancelled new task still makes Undo Delete available, although it never joined the store
  // and was never counted as added.
  EXPECT_TRUE(f.Action("acEditUndoDelete")->isEnabled());
}

TEST_F(MainWindowTest, ANewTaskTakesTheValueOfTheSelectedTab) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.QuickFilterMode = 2;
    o.DefaultPriority = 0;
  });
  f.TabControl()->addTab(QStringLiteral("Low"));
  // The tab data carries the value a new task takes: 1 on "Low" and 3 on "High".
  f.TabControl()->setTabData(0, 1);
  f.TabControl()->addTab(QStringLiteral("High"));
  f.TabControl()->setTabData(1, 3);
  // With QuickFilterMode 2 and "High" current, the new task gets priority 3 instead of
  // DefaultPriority 0.
  f.TabControl()->setCurrentIndex(1);
  int32_t priority = -1;
  dialogs.onEditTodo = [&](TTdTodo& task, bool) {
    priority = task.Priority;
    return false;
  };
  f.Action("acAddTodo")->trigger();
  EXPECT_EQ(priority, 3);
}

// ---- Editing -------------------------------------------------------------------------

TEST_F(MainWindowTest, EditingATaskMarksTheStoreAndShowsItsNotes) {
  WriteTasks({{"Water the plants"}, {"Pay the rent"}});
  TTodoMainForm& f = Start();
  Select(1);
  dialogs.onEditTodo = [](TTdTodo& task, bool isNew) {
    EXPECT_FALSE(isNew);
    task.Notes = QStringLiteral("by Friday");
    return true;
  };
  f.Action("acEditTodo")->trigger();
  EXPECT_EQ(dialogs.log, QStringList{"edit-todo:edit"});
  EXPECT_TRUE(f.AppHandler().TodoHandler().Modified());
  // The notes pane shows the edited notes right after the editor returns, without reselecting the
  // task.
  EXPECT_EQ(f.Notes()->toPlainText(), QStringLiteral("by Friday"));
}

// ---- Deleting and undo ------------------------------------------------------------------

TEST_F(MainWindowTest, DeleteAsksFirstAndUndoBringsTheTaskBack) {
  WriteTasks({{"Water the plants"}, {"Pay the rent"}, {"Call the bank"}});
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.ConfirmDelete = true;
    o.ConfirmUndoDelete = true;
  });
  Select(1);
  for (const Msg::Button answer : {Msg::No, Msg::Cancel}) {
    // Clearing before each answer lets the size check count only that attempt's question. Both No
    // and Cancel must leave all three tasks and a deleted count of 0.
    desktop.Clear();
    desktop.messageResult = answer;
    f.Action("acEditDelete")->trigger();
    ASSERT_EQ(desktop.Messages().size(), 1u);
    EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Message"));
    EXPECT_EQ(desktop.Messages()[0].text, QStringLiteral("Do you want to delete \"Pay the rent\"?"));
    EXPECT_EQ(desktop.Messages()[0].icon, Msg::Warning);
    EXPECT_EQ(desktop.Messages()[0].buttons, Msg::Yes | Msg::No | Msg::Cancel);
    EXPECT_EQ(Titles().size(), 3);
    EXPECT_EQ(f.DeletedCount(), 0);
  }
  desktop.messageResult = Msg::Yes;
  f.Action("acEditDelete")->trigger();
  EXPECT_EQ(Titles(), (QStringList{"Water the plants", "Call the bank"}));
  EXPECT_EQ(f.AppHandler().TodoHandler().TaskCount(), 2);
  EXPECT_EQ(f.DeletedCount(), 1);
  // Deleting the middle task moves the focus to the task that followed it.
  EXPECT_EQ(f.TaskOf(f.TaskTree().FocusedNode())->Title, QStringLiteral("Call the bank")) << "the next task";
  EXPECT_EQ(Panel(0), QStringLiteral("Tasks: 2"));
  EXPECT_TRUE(f.Action("acEditUndoDelete")->isEnabled());

  desktop.Clear();
  desktop.messageResult = Msg::No;
  // Undo also asks when ConfirmUndoDelete is set. No keeps the list at two tasks.
  f.Action("acEditUndoDelete")->trigger();
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].text, QStringLiteral("Do you want to restore \"Pay the rent\"?"));
  EXPECT_EQ(Titles().size(), 2);
  desktop.messageResult = Msg::Yes;
  f.Action("acEditUndoDelete")->trigger();
  EXPECT_EQ(Titles(), (QStringList{"Water the plants", "Call the bank", "Pay the rent"}));
  // The restored task goes to the end of the store, at index 2, and gets its old ID 2 back.
  // Afterwards Undo Delete is disabled, so this one undo used up what could be restored.
  EXPECT_EQ(f.AppHandler().TodoHandler().GetTodo(2)->ID, 2) << "the old id comes back";
  EXPECT_FALSE(f.Action("acEditUndoDelete")->isEnabled());
}

TEST_F(MainWindowTest, DeleteWithoutTheQuestionDeletesTheLastTaskAndFocusesThePrevious) {
  WriteTasks({{"Water the plants"}, {"Pay the rent"}});
  // With ConfirmDelete off no question is shown. Deleting the last task moves the focus to the one
  // before it.
  TTodoMainForm& f = Start([](TTdAppOptions& o) { o.ConfirmDelete = false; });
  Select(1);
  f.Action("acDeleteTodo")->trigger();
  EXPECT_TRUE(desktop.Messages().empty());
  EXPECT_EQ(Titles(), QStringList{"Water the plants"});
  EXPECT_EQ(f.TaskOf(f.TaskTree().FocusedNode())->Title, QStringLiteral("Water the plants"));
}

// ---- Archiving -------------------------------------------------------------------------

TEST_F(MainWindowTest, ArchivingAsksWithTheCountAndSavesBothFilesAtOnce) {
  WriteTasks({{"Water the plants", tsOK}, {"Pay the rent"}, {"Call the bank", tsCancelled}});
  TTodoMainForm& f = Start([](TTdAppOptions& o) { o.ConfirmArchive = true; });
  desktop.messageResult = Msg::No;
  f.Action("acArchiveTasks")->trigger();
  ASSERT_EQ(desktop.Messages().size(), 1u);
  // Tasks with status OK and cancelled both count as done, so two of the three are offered.
  EXPECT_EQ(desktop.Messages()[0].text, QStringLiteral("Do you want to archive 2 done Tasks (OK and cancelled)?"));
  EXPECT_EQ(desktop.Messages()[0].icon, Msg::Warning);
  EXPECT_EQ(Titles().size(), 3);
  // Answering No writes no archive file at all.
  EXPECT_FALSE(QFileInfo::exists(data.File(QStringLiteral("archive.tbl"))));

  desktop.messageResult = Msg::Yes;
  f.Action("acArchiveTasks")->trigger();
  EXPECT_EQ(Titles(), QStringList{"Pay the rent"});
  EXPECT_EQ(f.ArchivedCount(), 2);
  EXPECT_EQ(Panel(3), QStringLiteral("Added: 0 Deleted: 0 Archived: 2"));
  // After archiving, no done task remains, so the action is disabled.
  EXPECT_FALSE(f.Action("acArchiveTasks")->isEnabled());
  TTdTodoHandler archive(data.File(QStringLiteral("archive.tbl")));
  archive.Load();
  EXPECT_EQ(archive.TaskCount(), 2);
  TTdTodoHandler saved(data.File(QStringLiteral("todo.tbl")));
  saved.Load();
  // Both tables are read back from disk. The archive holds 2 tasks and the task table 1 right
  // after the command, with no close or other save in between.
  EXPECT_EQ(saved.TaskCount(), 1) << "the task file lost the archived tasks at once";
}

TEST_F(MainWindowTest, RestoredArchiveTasksJoinTheList) {
  WriteTasks({{"Water the plants"}});
  TTodoMainForm& f = Start();
  // The archive viewer's callback stands in for restoring: it adds one task and returns 1. The
  // window must then refresh its list and count from the store.
  dialogs.onArchive = [&] {
    f.AppHandler().TodoHandler().AddTodo()->Title = QStringLiteral("Back from the archive");
    f.AppHandler().TodoHandler().SetModified(true);
    return 1;
  };
  f.Action("acViewArchive")->trigger();
  // The viewer is opened on the archive table in the data folder.
  EXPECT_EQ(dialogs.log, QStringList{"archive:" + data.File(QStringLiteral("archive.tbl"))});
  EXPECT_EQ(Titles(), (QStringList{"Water the plants", "Back from the archive"}));
  EXPECT_EQ(Panel(0), QStringLiteral("Tasks: 2"));
}

// ---- Filter, sort and lists ------------------------------------------------------------

TEST_F(MainWindowTest, AFilterLeftWithoutCriteriaIsSwitchedOff) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.FilterOn = true;
    o.FilterStatus = {tsOpen};
  });
  // The filter editor clears the only criterion and confirms. With no criteria left, the form
  // switches FilterOn off, unchecks the action and blanks panel 2.
  dialogs.onFilter = [](TTdAppOptions& o) {
    o.FilterStatus.clear();
    return true;
  };
  f.Action("acEditTodoFilter")->trigger();
  EXPECT_FALSE(f.AppHandler().Options().FilterOn);
  EXPECT_FALSE(f.Action("acFilterOnOff")->isChecked());
  EXPECT_EQ(Panel(2), QString());
}

TEST_F(MainWindowTest, AFilterWithCriteriaStaysOn) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.FilterOn = true;
    o.FilterStatus = {tsOpen};
  });
  dialogs.onFilter = [](TTdAppOptions& o) {
    o.FilterStatus = {tsWaiting};
    return true;
  };
  f.Action("acEditTodoFilter")->trigger();
  EXPECT_TRUE(f.AppHandler().Options().FilterOn);
  EXPECT_EQ(f.AppHandler().Options().FilterStatus, TIdArray{tsWaiting});
  EXPECT_EQ(Panel(2), QStringLiteral("Filter is ON"));
}

TEST_F(MainWindowTest, DialogsChangeTheOptionsOnlyOnOk) {
  TTodoMainForm& f = Start();
  const TTdAppOptions before = f.AppHandler().Options();
  dialogs.onSort = [](TTdAppOptions& o) {
    // A dialog that returns false must leave the options exactly as before, even though its
    // callback already changed the copy it was given.
    o.SortElement1 = 7;
    return false;
  };
  f.Action("acSortTodo")->trigger();
  EXPECT_EQ(f.AppHandler().Options(), before);
  dialogs.onSort = [](TTdAppOptions& o) {
    o.SortElement1 = 7;
    return true;
  };
  f.Action("acSortTodo")->trigger();
  EXPECT_EQ(f.AppHandler().Options().SortElement1, 7);
}

TEST_F(MainWindowTest, TheListEditorsWriteBackTheirFilterLists) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.FilterType = {1};
    o.FilterCategoryIncl = {5};
  });
  // The callback's id becomes the editor's default value and include becomes its filter list. The
  // third parameter, the exclude list, is left untouched.
  dialogs.onLookup = [](int32_t& id, TIdArray& include, TIdArray&) {
    id = 2;
    include = {2, 3};
    return true;
  };
  f.Action("acEditType")->trigger();
  EXPECT_EQ(f.AppHandler().Options().DefaultType, 2);
  // The type editor writes DefaultType and FilterType but leaves FilterCategoryIncl at its old
  // {5}. The category editor then writes DefaultCategoryIndex and FilterCategoryIncl.
  EXPECT_EQ(f.AppHandler().Options().FilterType, (TIdArray{2, 3})) << "the type editor edits the type filter";
  EXPECT_EQ(f.AppHandler().Options().FilterCategoryIncl, TIdArray{5});
  f.Action("acEditCategory")->trigger();
  EXPECT_EQ(f.AppHandler().Options().DefaultCategoryIndex, 2);
  EXPECT_EQ(f.AppHandler().Options().FilterCategoryIncl, (TIdArray{2, 3}));
}

// The editor takes a type out of the type filter: the list shows the filter's new result
// at once, not at the next re-filter.
TEST_F(MainWindowTest, AListEditorThatNarrowsTheFilterFiltersAtOnce) {
  WriteTasks({{"Water the plants"}, {"Pay the rent"}});
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.FilterOn = true;
    o.FilterType = {0, 1};
  });
  // Both tasks pass the filter of types 0 and 1, giving 2/2.
  ASSERT_EQ(Panel(0), QStringLiteral("Tasks: 2/2"));
  dialogs.onLookup = [](int32_t&, TIdArray& include, TIdArray&) {
    include = {1};
    return true;
  };
  f.Action("acEditType")->trigger();
  // Narrowing the filter to type 1 leaves neither task, so the count reads 0/2 right after the
  // editor closes, without a separate re-filter.
  EXPECT_EQ(Panel(0), QStringLiteral("Tasks: 0/2"));
}

// ---- Find ----------------------------------------------------------------------------

TEST_F(MainWindowTest, FindLooksInTitlesAndNotesAndSearchAgainGoesOn) {
  // The text "bank" appears in the second task's notes and in the third task's title as "BANK".
  // The search must therefore cover notes and ignore case.
  WriteTasks({{"Water the plants"}, {"Pay the rent", tsOpen, "bank transfer"}, {"Call the BANK"}});
  TTodoMainForm& f = Start();
  f.Action("acSearchFindTree")->trigger();
  EXPECT_TRUE(f.FindDialog()->isVisible());
  f.FindDialog()->FindEdit()->setText(QStringLiteral("bank"));
  QTest::mouseClick(f.FindDialog()->FindButton(), Qt::LeftButton);
  EXPECT_EQ(f.TaskOf(f.TaskTree().FocusedNode())->Title, QStringLiteral("Pay the rent")) << "found in the notes";
  EXPECT_TRUE(f.Action("acSearchFindNextTree")->isEnabled());
  f.Action("acSearchFindNextTree")->trigger();
  EXPECT_EQ(f.TaskOf(f.TaskTree().FocusedNode())->Title, QStringLiteral("Call the BANK"));
  // With no later hit, Search Again leaves the focus on the last hit.
  f.Action("acSearchFindNextTree")->trigger();
  EXPECT_EQ(f.TaskOf(f.TaskTree().FocusedNode())->Title, QStringLiteral("Call the BANK")) << "no further hit";
}

// ---- Cell editing, export, help, close --------------------------------------------------

TEST_F(MainWindowTest, WhileACellIsEditedOnlyTheTrayCommandsWork) {
  WriteTasks({{"Water the plants"}});
  TTodoMainForm& f = Start();
  f.show();
  TLazyStringTree& tree = f.TaskTree();
  TLTMiscOptions misc = tree.TreeOptions().MiscOptions();
  misc.Include(toEditable);
  // toEditable must be on for EditNode to open a cell editor on column 2.
  tree.TreeOptions().SetMiscOptions(misc);
  Select(0);
  ASSERT_TRUE(tree.EditNode(tree.GetFirst(), 2));
  ASSERT_TRUE(tree.IsEditing());
  // While the cell editor is open, none of these actions may open a dialog or change the list, so
  // the dialog log stays empty.
  for (QAction* action : {f.Action("acAddTodo"), f.Action("acEditTodo"), f.Action("acDeleteTodo"), f.Action("acEditDelete"), f.Action("acEditTodoOptions"),
                          f.Action("acSortTodo"), f.Action("acEditTodoFilter"), f.Action("acFilePrint")})
    action->trigger();
  EXPECT_TRUE(dialogs.log.isEmpty()) << dialogs.log.join(QLatin1Char(' ')).toStdString();
  EXPECT_EQ(Titles(), QStringList{"Water the plants"});
  // The tray menu's Add Task is the exception: it still opens the editor for a new task.
  f.Action("acAddTaskPopup")->trigger();
  EXPECT_EQ(dialogs.log, QStringList{"edit-todo:new"});
  // The edit is ended before the test finishes, so the form is torn down with no cell editor open.
  tree.CancelEditNode();
}

TEST_F(MainWindowTest, ExportWritesTheChosenFileAndRemembersIt) {
  WriteTasks({{"Water the plants"}});
  TTodoMainForm& f = Start();
  const QString file = data.Root() + QStringLiteral("/tasks.txt");
  // Only one answer is queued. The second export finds none, so it counts as a cancel and keeps
  // ExportPath.
  desktop.fileAnswers.push_back(file);
  f.Action("acFileExport")->trigger();
  ASSERT_EQ(desktop.fileRequests.size(), 1u);
  EXPECT_EQ(desktop.fileRequests[0].defaultSuffix, QStringLiteral("txt"));
  EXPECT_EQ(f.AppHandler().Options().ExportPath, file);
  // The file's bytes must equal ExportBytes() exactly.
  EXPECT_EQ(ReadAll(file), f.AppHandler().ExportBytes());
  // WaitDepth back at 0 shows that every wait state begun for the dialog was ended again.
  EXPECT_EQ(desktop.WaitDepth(), 0);

  f.Action("acFileExport")->trigger();  // cancelled: nothing changes
  EXPECT_EQ(f.AppHandler().Options().ExportPath, file);
}

// The export dialog proposes the last export file; before the first export it opens in
// the user's home, not in the folder the program was started from.
TEST_F(MainWindowTest, ExportProposesTheLastExportFileElseOpensInTheHome) {
  const FakeHome home;
  WriteTasks({{"Water the plants"}});
  TTodoMainForm& f = Start();
  const QString file = data.Root() + QStringLiteral("/tasks.txt");
  // The first answer is empty, a cancel, so no export path is stored yet. The second stores file.
  // The third request must propose that file.
  desktop.fileAnswers = {QString(), file, QString()};
  f.Action("acFileExport")->trigger();
  f.Action("acFileExport")->trigger();
  f.Action("acFileExport")->trigger();
  ASSERT_EQ(desktop.fileRequests.size(), 3u);
  EXPECT_EQ(desktop.fileRequests[0].fileName, QString());
  // Before any export the dialog starts in the faked home folder, not in the working directory.
  EXPECT_EQ(FileDialogStartPath(desktop.fileRequests[0]), home.Path());
  EXPECT_EQ(desktop.fileRequests[2].fileName, file);
  EXPECT_EQ(FileDialogStartPath(desktop.fileRequests[2]), file);
}

TEST_F(MainWindowTest, HelpContentsAsksTheContextsHelpForTheContents) {
  QList<int> asked;
  // The pin records every help context the program asks for, in order.
  const HelpPin help([&](int context) { asked << context; });
  TTodoMainForm& f = Start();
  f.Action("acHelpContents")->trigger();
  EXPECT_EQ(asked, QList<int>{0});
  f.show();
  f.activateWindow();
  // The window must be active before a key click reaches the tree. F1 then asks for context 1,
  // after Contents asked for 0.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
  QTest::keyClick(&f.TaskTree(), Qt::Key_F1);
  EXPECT_EQ(asked, (QList<int>{0, 1})) << "F1 opens the main window's topic";
}

// The web page opens in the browser; where no browser opens it, a message says so.
TEST_F(MainWindowTest, TheWebLinkTellsWhenNoBrowserOpensThePage) {
  TTodoMainForm& f = Start();
  for (const bool opened : {true, false}) {
    SCOPED_TRACE(opened);
    desktop.Clear();
    desktop.openResult = opened;
    f.Action("acWebLink")->trigger();
    // Every trigger asks the desktop to open the page exactly once, whether or not a browser opens
    // it.
    ASSERT_EQ(desktop.Calls("open:"), QStringList{QStringLiteral("open:https://velmora.example.org/")});
    if (opened) {
      EXPECT_TRUE(desktop.Messages().empty());
    } else {
      ASSERT_EQ(desktop.Messages().size(), 1u);
      EXPECT_EQ(desktop.Messages()[0].caption, QStringLiteral("Message"));
      EXPECT_EQ(desktop.Messages()[0].text, QStringLiteral("The web page https://velmora.example.org/ could not be "
                                                           "opened: there is no web browser to open it."));
      EXPECT_EQ(desktop.Messages()[0].icon, Msg::Warning);
    }
  }
}

TEST_F(MainWindowTest, ClosingSavesTheAddedTaskAndAsksWhenConfirmExit) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) { o.ConfirmExit = true; });
  dialogs.onEditTodo = [](TTdTodo& task, bool) {
    task.Title = QStringLiteral("Plant the roses");
    return true;
  };
  // The added task leaves the store modified, so each close runs the save.
  f.Action("acAddTodo")->trigger();
  desktop.messageResult = Msg::No;
  // Answering No keeps the window open; the following Yes closes it. The saved table must then
  // hold the added task.
  EXPECT_FALSE(f.close());
  desktop.messageResult = Msg::Yes;
  EXPECT_TRUE(f.close());
  TTdTodoHandler saved(data.File(QStringLiteral("todo.tbl")));
  saved.Load();
  ASSERT_EQ(saved.TaskCount(), 1);
  EXPECT_EQ(saved.GetTodo(0)->Title, QStringLiteral("Plant the roses"));
}

TEST_F(MainWindowTest, DestroyKeepsTheSelectedTabForTheNextStart) {
  TTodoMainForm& f = Start();
  f.TabControl()->addTab(QStringLiteral("Open"));
  f.TabControl()->addTab(QStringLiteral("Done"));
  f.TabControl()->setCurrentIndex(1);
  // Destroying the form writes the current tab index into the handler's options. The handler
  // outlives the form here, so the value can be read afterwards.
  form.reset();
  EXPECT_EQ(handler->Options().CurrentTabIndex, 1);
}

TEST_F(MainWindowTest, TheMenusHoldTheirItemsInOrder) {
  TTodoMainForm& f = Start();
  QStringList menus;
  for (QAction* menu : f.menuBar()->actions()) {
    QStringList items;
    // Separators are written as "-" and every other item by its text. The expected list therefore
    // fixes both the order and where the separators fall.
    for (QAction* item : menu->menu()->actions()) items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    menus << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(", "));
  }
  EXPECT_EQ(menus, (QStringList{
                       "&File: &Print..., &Backup..., &Export..., -, E&xit",
                       "&Edit: &Undo Delete",
                       "&View: &View templates, -, &Find..., Search &Again",
                       "&Actions: &Add Task..., &Edit Task..., De&lete Task, -, Edit &Categories..., E&dit Resources..., "
                       "Ed&it Types..., -, Archive &Tasks, &View Archive",
                       "F&ilter: Edit &Filter..., F&ilter is OFF",
                       "&Tools: &Sort.., &Options...",
                       "&Help: &Contents, -, Visit Velmora on the Internet, -, &About..",
                   }));
  auto items = [](TPopupMenu& menu) {
    QStringList texts;
    for (int i = 0; i < menu.Items().Count(); ++i) {
      TMenuItem* item = menu.Items().Items(i);
      // An item with an action shows the action's text, any other item its own caption. That is
      // why the tray menu's separators appear as "-" and its Add Task item has no "&".
      texts << (item->Action() ? item->Action()->text() : item->Caption());
    }
    return texts;
  };
  EXPECT_EQ(items(*f.TrayPopupMenu()), (QStringList{"&Restore", "-", "Add Task...", "-", "&Exit"}));
  EXPECT_EQ(items(*f.TaskTreePopupMenu()), (QStringList{"&Add Task...", "&Edit Task...", "&Delete Task"}));
}

TEST_F(MainWindowTest, ViewTemplatesSwitchesTheOptionAndItsCheckMark) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) { o.ViewTemplates = false; });
  EXPECT_FALSE(f.Action("acViewTemplates")->isChecked());
  // Each trigger flips both the ViewTemplates option and the check mark.
  f.Action("acViewTemplates")->trigger();
  EXPECT_TRUE(f.AppHandler().Options().ViewTemplates);
  EXPECT_TRUE(f.Action("acViewTemplates")->isChecked());
  f.Action("acViewTemplates")->trigger();
  EXPECT_FALSE(f.AppHandler().Options().ViewTemplates);
  EXPECT_FALSE(f.Action("acViewTemplates")->isChecked());
}

TEST_F(MainWindowTest, TheTrayExitAsksWithConfirmExit) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) { o.ConfirmExit = true; });
  desktop.messageResult = Msg::No;
  // The tray's Exit asks the same quit question as closing the window when ConfirmExit is set.
  f.Action("acTrayExit")->trigger();
  ASSERT_EQ(desktop.Messages().size(), 1u);
  EXPECT_EQ(desktop.Messages()[0].text, QStringLiteral("Quit Velmora?"));
  EXPECT_EQ(desktop.Messages()[0].icon, Msg::Question);
}

TEST_F(MainWindowTest, StayOnTopAndToolTipsFollowTheOptions) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.AlwaysOnTop = true;
    o.ShowToolbar = true;
    o.ShowToolTips = false;
  });
  EXPECT_TRUE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  QToolButton* button = f.ToolButton(tbAdd);
  ASSERT_NE(button, nullptr);
  QHelpEvent tip(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
  // The form filters the tool bar buttons' events. With ShowToolTips off, its filter returns true
  // for a tool tip event, so the tip is swallowed.
  EXPECT_TRUE(static_cast<QObject&>(f).eventFilter(button, &tip)) << "no tool tip";

  TTdAppOptions o = f.AppHandler().GetOptions();
  o.AlwaysOnTop = false;
  o.ShowToolTips = true;
  f.AppHandler().PutOptions(o);
  f.ApplyViewSettings();
  // ApplyViewSettings covers the tool tips, but the stay-on-top flag changes only through
  // ApplyAlwaysOnTop, so both calls are needed.
  f.ApplyAlwaysOnTop();
  EXPECT_FALSE(f.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_FALSE(static_cast<QObject&>(f).eventFilter(button, &tip));
}
