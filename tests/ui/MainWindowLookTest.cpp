// The main window as a user meets it after each command: where the keyboard is, which
// row is focused, whether the list is refitted and sorted, what the status bar and the
// tabs show, and how the selected row looks without the focus.
#include "core/TdAppTestSupport.h"

#include "FakeMainDialogs.h"
#include "controls/TabRowBar.h"
#include "core/BCat.h"
#include "core/BTodo.h"
#include "core/TdApp.h"
#include "support/ContextPins.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyStringTree.h"
#include "treeview/LazyTreeColumns.h"
#include "treeview/LazyTreeDrawing.h"
#include "treeview/LazyTreeHeader.h"
#include "ui/TaskRowState.h"
#include "ui/TaskViewContext.h"
#include "ui/TdTaskTree.h"
#include "ui/TdLookupEditorModel.h"
#include "ui/TdMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// One task for WriteTasks: only the title has to be given. The tests pair category 1 with the
// first name passed to WriteCategories, which comes right after the "-- unknown --" entry.
struct TaskSpec {
  const char* title;
  int32_t status = tsOpen;
  int32_t category = 0;
};

class MainWindowLookTest : public ::testing::Test {
protected:
  // Writes cat.tbl into the data folder, so it is in place before Start creates the handler; "--
  // unknown --" always comes first, so WriteCategories({"Home"}) writes two entries. The folder is
  // created first because a fresh data folder may not exist yet.
  void WriteCategories(const QStringList& names) {
    QDir().mkpath(data.Folder());
    TTdCategoryHandler categories(data.File(QStringLiteral("cat.tbl")));
    for (const QString& name : QStringList{QStringLiteral("-- unknown --")} + names) {
      TTdCategory* category = categories.AddCategory();
      category->Name = name;
      category->ImageIndex = -1;
    }
    categories.Save();
  }

  void WriteTasks(std::initializer_list<TaskSpec> tasks) {
    QDir().mkpath(data.Folder());
    TTdTodoHandler store(data.File(QStringLiteral("todo.tbl")));
    for (const TaskSpec& spec : tasks) {
      TTdTodo* task = store.AddTodo();
      task->Title = QString::fromUtf8(spec.title);
      task->SetStatus(spec.status);
      task->Category = spec.category;
      // LastId is incremented before use, so the IDs follow the order of the specs.
      task->ID = ++store.LastId;
    }
    store.SetModified(true);
    store.Save();
  }

  // Throws away any window and handler from an earlier Start and builds new ones on the files
  // written so far. The old window goes first, so that no window outlives the handler it was built
  // on. The test's change runs after SortElement1 is set to 255, so a test can override that too.
  TTodoMainForm& Start(const std::function<void(TTdAppOptions&)>& change = {}) {
    form.reset();
    handler = std::make_unique<TTodoAppHandler>();
    TTdAppOptions o = handler->GetOptions();
    o.SortElement1 = 255;
    if (change) change(o);
    handler->PutOptions(o);
    form = std::make_unique<TTodoMainForm>(*handler, &dialogs);
    return *form;
  }

  // The fixed 705x595 size is what the tab test later uses as the upper bound on the window's
  // size. Waiting for exposure gives real geometry for the grabs and rectangles that come after.
  void Show() {
    form->resize(705, 595);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  QString FocusedTitle() const {
    TTdTodo* task = form->TaskOf(form->TaskTree().FocusedNode());
    return task ? task->Title : QStringLiteral("<none>");
  }

  FakeDesktop desktop;
  DataFolderPin data;
  FormatPin formats;
  // Shared by every window Start builds; each test sets only the on... functions its commands will
  // call.
  FakeMainDialogs dialogs;
  std::unique_ptr<TTodoAppHandler> handler;
  // Declared after handler, so the fixture destroys the window before the handler.
  std::unique_ptr<TTodoMainForm> form;
};

// ---- Start ---------------------------------------------------------------------------

TEST_F(MainWindowLookTest, TheTaskListHasTheKeyboardAtStartWithItsFirstRowFocused) {
  WriteTasks({{"Water the plants"}, {"Pay the rent"}});
  // The tab bar stands before the list in the window: without tabs it must not take
  // the keyboard either.
  for (const uint8_t mode : {uint8_t(0), uint8_t(1)}) {
    SCOPED_TRACE(int(mode));
    TTodoMainForm& f = Start([mode](TTdAppOptions& o) { o.QuickFilterMode = mode; });
    // Checked right after construction, before Show, which is where the keyboard must already be.
    EXPECT_EQ(f.focusWidget(), &f.TaskTree());
    // The first task written is the first row, because sort 255 keeps the order the tasks came in.
    EXPECT_EQ(FocusedTitle(), QStringLiteral("Water the plants"));
    EXPECT_TRUE(f.Action("acDeleteTodo")->isEnabled());
  }
}

// ---- Status bar ----------------------------------------------------------------------

TEST_F(MainWindowLookTest, AnActionsHintShowsInTheFirstPanelAndTheOtherPanelsStay) {
  WriteTasks({{"Water the plants"}});
  TTodoMainForm& f = Start([](TTdAppOptions& o) { o.FilterOn = true; });
  Show();
  // Panels 1 to 3 are read before the hint so the loop below can compare them; FilterOn gives
  // panel 2 a text ("Filter is ON") that must survive the hint.
  const QString others[] = {f.StatusPanel(1)->text(), f.StatusPanel(2)->text(), f.StatusPanel(3)->text()};
  // A menu item under the pointer reports its hint as the menus do.
  f.Action("acSearchFindTree")->showStatusText(f.menuBar());
  EXPECT_EQ(f.StatusPanel(0)->text(), QStringLiteral("Find the specified text"));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(f.StatusPanel(i)->isVisible()) << "panel " << i;
  for (int i = 1; i < 4; ++i) EXPECT_EQ(f.StatusPanel(i)->text(), others[i - 1]) << "panel " << i;
  // The hint goes into panel 0, not into the status bar's own temporary message.
  EXPECT_EQ(f.statusBar()->currentMessage(), QString());
  // The pointer leaves the item.
  QStatusTipEvent leave{QString()};
  QApplication::sendEvent(f.menuBar(), &leave);
  EXPECT_EQ(f.StatusPanel(0)->text(), QStringLiteral("Tasks: 1/1"));
}

TEST_F(MainWindowLookTest, ToolButtonCaptionsAreNeverCutShort) {
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.ShowToolbar = true;
    o.ButtonText = true;
    // Only the first three entries name buttons; these three are measured below.
    o.ToolBarButtons = {tbAdd, tbFilterToggle, tbSort, 0, 0, 0, 0, 0, 0, 0, 0};
  });
  // A desktop with a larger font than the buttons were made with.
  QFont large = f.font();
  // 18 px is larger than the default font, so any width fixed when the buttons were made would cut
  // the captions.
  large.setPixelSize(18);
  f.setFont(large);
  Show();
  // Off, on, off: the buttons are measured after each change of the filter state, including the
  // return to the first one.
  for (const bool on : {false, true, false}) {
    f.UpdateFilterButton(on);
    QApplication::processEvents();
    for (const int code : {tbAdd, tbFilterToggle, tbSort}) {
      QToolButton* button = f.ToolButton(code);
      // A single & marks a mnemonic and is not drawn, so it is removed before measuring.
      const int caption = button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&')));
      EXPECT_GE(button->width(), caption) << button->objectName().toStdString() << " filter " << on;
      // Besides fitting its caption, each button keeps at least 71 px of width and exactly 44 px
      // of height.
      EXPECT_GE(button->width(), 71);
      EXPECT_EQ(button->height(), 44);
    }
  }
}

// ---- Tabs ----------------------------------------------------------------------------

// The tab under the pointer, painted with and without hot tracking: the pixels change
// under a hover only with it on.
TEST_F(MainWindowLookTest, HotTrackingHighlightsTheTabUnderThePointer) {
  WriteTasks({{"Water the plants"}});
  for (const bool hot : {true, false}) {
    SCOPED_TRACE(hot);
    TTodoMainForm& f = Start([hot](TTdAppOptions& o) {
      o.QuickFilterMode = 1;
      o.HideZeroTabs = false;
      o.TabHotTrack = hot;
    });
    Show();
    TTabRowBar* tabs = f.TabControl();
    ASSERT_GT(tabs->count(), 2);
    // A tab that is not current, because the current tab is painted differently anyway: 2 when 1
    // is current, otherwise 1. The assertion above makes sure index 2 exists.
    const int other = tabs->currentIndex() == 1 ? 2 : 1;
    const QRect tab = tabs->tabRect(other);
    // The pointer is parked at the bar's corner first, so before is a picture of the tab with no
    // hover on it.
    QTest::mouseMove(tabs, QPoint(0, 0));
    QApplication::processEvents();
    const QImage before = tabs->grab(tab).toImage();
    QTest::mouseMove(tabs, tab.center());
    QApplication::processEvents();
    EXPECT_EQ(tabs->HotIndex(), other) << "the pointer is over the tab";
    const QImage over = tabs->grab(tab).toImage();
    // Fails both ways: a change with hot tracking off, or no change with it on.
    EXPECT_EQ(before != over, hot);
    // The pointer leaves the bar: the tab looks as before.
    QTest::mouseMove(&f.TaskTree(), QPoint(5, 5));
    QApplication::processEvents();
    // Leaving the bar must clear the highlight in both runs, giving back exactly the first
    // picture.
    EXPECT_EQ(tabs->grab(tab).toImage(), before);
  }
}

// Every option of the tabs takes effect when the options dialog answers OK, with the
// window up: the bar on its side, every tab in reach, and the list beside it whole with
// its rows shown.
TEST_F(MainWindowLookTest, TheTabOptionsTakeEffectAtOnceWithTheListWhole) {
  QStringList names;
  // 31 names plus "-- unknown --" give the 32 tabs asserted below, far more than fit on one line.
  for (int i = 1; i <= 31; ++i) names << QStringLiteral("Category number %1").arg(i);
  WriteCategories(names);
  WriteTasks({{"Water the plants", tsOpen, 1}, {"Pay the rent", tsOpen, 1}});
  TTodoMainForm& f = Start([](TTdAppOptions& o) {
    o.QuickFilterMode = 3;
    o.HideZeroTabs = false;
    // Position 1 is the bottom, as the table of steps shows (1 goes with RoundedSouth).
    o.TabPosition = 1;
    o.MultiTabLines = false;
  });
  Show();
  // The tab of the tasks' category, so the list has rows on every step.
  f.TabControl()->setCurrentIndex(1);
  // Each step is the next answer of the options dialog and starts from the state the step before
  // left. The steps go through all four positions, 0 top, 1 bottom, 2 left and 3 right as the
  // shapes show, in both line modes. beside checks that the bar lies wholly on that side of the
  // list, in window coordinates.
  const struct {
    uint8_t position;
    bool multiLines;
    QTabBar::Shape shape;
    bool (*beside)(const QRect& tabs, const QRect& list);
  } steps[] = {
      {0, false, QTabBar::RoundedNorth, [](const QRect& t, const QRect& l) { return t.bottom() < l.top(); }},
      {0, true, QTabBar::RoundedNorth, [](const QRect& t, const QRect& l) { return t.bottom() < l.top(); }},
      {2, true, QTabBar::RoundedWest, [](const QRect& t, const QRect& l) { return t.right() < l.left(); }},
      {3, true, QTabBar::RoundedEast, [](const QRect& t, const QRect& l) { return t.left() > l.right(); }},
      {3, false, QTabBar::RoundedEast, [](const QRect& t, const QRect& l) { return t.left() > l.right(); }},
      {1, true, QTabBar::RoundedSouth, [](const QRect& t, const QRect& l) { return t.top() > l.bottom(); }},
      {2, false, QTabBar::RoundedWest, [](const QRect& t, const QRect& l) { return t.right() < l.left(); }},
      {0, true, QTabBar::RoundedNorth, [](const QRect& t, const QRect& l) { return t.bottom() < l.top(); }},
      {1, false, QTabBar::RoundedSouth, [](const QRect& t, const QRect& l) { return t.top() > l.bottom(); }},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(testing::Message() << "position " << int(step.position) << " multi lines " << step.multiLines);
    // The fake options dialog writes the step into the options and answers OK, so the window
    // applies them while it is up.
    dialogs.onOptions = [&step](TTdAppOptions& o) {
      o.TabPosition = step.position;
      o.MultiTabLines = step.multiLines;
      return true;
    };
    f.Action("acEditTodoOptions")->trigger();
    QApplication::processEvents();
    TTabRowBar* tabs = f.TabControl();
    ASSERT_EQ(tabs->count(), 32);
    EXPECT_EQ(tabs->shape(), step.shape);
    EXPECT_EQ(tabs->MultiLine(), step.multiLines);
    // Show set the window to 705x595; a bar on any side, on one line or several, must fit inside
    // that.
    EXPECT_LE(f.width(), 705) << "the tabs do not widen the window";
    EXPECT_LE(f.height(), 595) << "the tabs do not make the window taller";
    TLazyStringTree& tree = f.TaskTree();
    // Both rectangles are mapped into the window's coordinates so that beside compares them in the
    // same space.
    const QRect tabRect(tabs->mapTo(&f, QPoint(0, 0)), tabs->size());
    const QRect listRect(tree.mapTo(&f, QPoint(0, 0)), tree.size());
    EXPECT_TRUE(step.beside(tabRect, listRect)) << "tabs " << tabRect.x() << "," << tabRect.y() << " "
                                                << tabRect.width() << "x" << tabRect.height() << " list "
                                                << listRect.x() << "," << listRect.y() << " " << listRect.width()
                                                << "x" << listRect.height();
    EXPECT_GE(listRect.width(), 200);
    EXPECT_GE(listRect.height(), 150);
    // The whole list lies inside the central widget; a bar that grew could otherwise push it
    // partly out of the window.
    EXPECT_TRUE(f.centralWidget()->rect().contains(QRect(tree.mapTo(f.centralWidget(), QPoint(0, 0)), tree.size())));
    EXPECT_TRUE(f.Notes()->isVisible());
    EXPECT_GE(f.Notes()->height(), 50);
    // The rows are on the screen.
    ASSERT_EQ(tree.VisibleCount(), 2u);
    const QRect firstRow = tree.GetDisplayRect(tree.GetFirstVisible());
    // The first row is wholly inside the viewport: its visible part has the row's full height.
    EXPECT_EQ(tree.viewport()->rect().intersected(firstRow).height(), firstRow.height());
    // Every tab within reach: in sight on several lines, behind the scroll buttons on one.
    const int last = tabs->count() - 1;
    QToolButton* forward = tabs->findChild<QToolButton*>(QStringLiteral("ScrollRightButton"));
    ASSERT_NE(forward, nullptr);
    if (step.multiLines) {
      EXPECT_FALSE(forward->isVisible());
      for (int i = 0; i <= last; ++i) EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(i))) << "tab " << i;
    } else {
      EXPECT_EQ(tabs->RowCount(), 1);
      ASSERT_TRUE(forward->isVisible() && forward->isEnabled());
      // Presses forward at most count times and stops once the button disables at the end of the
      // row. With 32 tabs that is at most 32 clicks, even if the button never disables.
      for (int press = 0; press < tabs->count() && forward->isEnabled(); ++press) forward->click();
      EXPECT_TRUE(tabs->rect().contains(tabs->tabRect(last)));
      EXPECT_FALSE(tabs->tabRect(last).intersects(forward->geometry())) << "the last tab lies under the buttons";
    }
    // Index 1 set before the loop must survive all nine rebuilds of the bar.
    EXPECT_EQ(tabs->currentIndex(), 1) << "the tab is kept";
  }
}

// ---- Refreshing after a command ------------------------------------------------------

// What a command leaves behind: the category column wide enough for the widest name it
// shows, the header's sort mark, the focused row and whether Delete Task can run.
struct RefreshCase {
  const char* command;
  // Option changes made on top of those every case gets; empty when the defaults will do.
  std::function<void(TTdAppOptions&)> options;
  // Drives the command through the window, first setting the fake dialog's answer when the command
  // opens one.
  std::function<void(TTodoMainForm&, FakeMainDialogs&)> run;
  const char* widestCategory;  // nullptr: not looked at
  int sortMark;                // the header's sort column after the command
  // The title of the row that must have the focus once the command is done.
  const char* focused;
};

TEST_F(MainWindowLookTest, EveryCommandRefreshesTheList) {
  const RefreshCase cases[] = {
      {"delete a category",
       {},
       [](TTodoMainForm& f, FakeMainDialogs& d) {
         // The fake category editor deletes entry 1 through the lookup editor's own code and
         // answers OK; afterwards the widest name the column must fit is "-- unknown --".
         d.onLookup = [&f](int32_t& id, TIdArray& include, TIdArray& exclude) {
           LookupEditor::TSelection selection{id, include, exclude};
           LookupEditor::DeleteEntry(*LookupEditor::AccessTo(LookupEditor::TLookupKind::Category, f.AppHandler()), f.AppHandler(), 1,
                                     selection);
           return true;
         };
         f.Action("acEditCategory")->trigger();
       },
       "-- unknown --", NoColumn, "Water the plants"},
      {"rename a category",
       {},
       [](TTodoMainForm& f, FakeMainDialogs& d) {
         d.onLookup = [&f](int32_t&, TIdArray&, TIdArray&) {
           // Renames the item behind the editor's back; the window must still refit the column to
           // the longer name once the dialog answers true.
           f.AppHandler().CategoryHandler().Items().GetItem(1)->Name = QStringLiteral("A much longer name for home");
           return true;
         };
         f.Action("acEditCategory")->trigger();
       },
       "A much longer name for home", NoColumn, "Water the plants"},
      {"sort dialog (the keys order the rows, the header keeps no mark)",
       {},
       [](TTodoMainForm& f, FakeMainDialogs& d) {
         // Descending by title puts the rows in the order Water, Pay, Call, so "Water the plants"
         // stays focused. A sort set from the dialog leaves no mark on the header.
         d.onSort = [](TTdAppOptions& o) {
           o.SortElement1 = tcTitle;
           o.SortAsc1 = false;
           return true;
         };
         f.Action("acSortTodo")->trigger();
       },
       nullptr, NoColumn, "Water the plants"},
      {"header click",
       {},
       [](TTodoMainForm& f, FakeMainDialogs&) { f.TaskView().TaskTreeHeaderClick(tcTitle, Qt::LeftButton); },
       nullptr, tcTitle, "Water the plants"},
      {"check a task off",
       {},
       [](TTodoMainForm& f, FakeMainDialogs&) {
         // Checks off the second row, "Pay the rent", which the test then expects to be the
         // focused row.
         TLazyStringTree& tree = f.TaskTree();
         PLazyNode second = tree.GetNextVisible(tree.GetFirstVisible());
         tree.SetNodeCheckState(second, csCheckedNormal);
       },
       nullptr, NoColumn, "Pay the rent"},
      {"switch to a tab without the selected task",
       [](TTdAppOptions& o) { o.QuickFilterMode = 1; },
       [](TTodoMainForm& f, FakeMainDialogs&) {
         // Selects the tab whose data is tsWaiting, which shows only "Call the bank". The row
         // focused before, "Water the plants", is not on that tab, so the focus must move to a row
         // the tab does show.
         TTabRowBar* tabs = f.TabControl();
         for (int i = 0; i < tabs->count(); ++i)
           if (tabs->tabData(i).toInt() == tsWaiting) tabs->setCurrentIndex(i);
       },
       nullptr, NoColumn, "Call the bank"},
  };
  // Each case rewrites both files and starts a new window, so no case sees the changes of the one
  // before.
  for (const RefreshCase& c : cases) {
    SCOPED_TRACE(c.command);
    WriteCategories({QStringLiteral("Home")});
    WriteTasks({{"Water the plants", tsOpen, 1}, {"Pay the rent", tsOpen, 1}, {"Call the bank", tsWaiting, 1}});
    TTodoMainForm& f = Start([&](TTdAppOptions& o) {
      // The category column shows text and fits itself to its content, so a rename or a deletion
      // changes the width it needs.
      o.DisplayCategory = o.DisplayTextCategory = true;
      o.AutoFitColumns = true;
      if (c.options) c.options(o);
    });
    Show();
    c.run(f, dialogs);
    // Processes the pending events, so that work the command left queued is done before anything
    // is measured.
    QApplication::processEvents();
    TLazyStringTree& tree = f.TaskTree();
    if (c.widestCategory) {
      // Measured with the font the view gives the first task in tree order.
      const QFontMetrics metrics(FontFromOption(f.TaskView().GetTaskFont(*f.TasksInTreeOrder().front())));
      EXPECT_GE(tree.Header().Columns()[tcCategory]->Width(),
                metrics.horizontalAdvance(QString::fromUtf8(c.widestCategory)))
          << "the category column is cut";
    }
    EXPECT_EQ(tree.Header().SortColumn(), c.sortMark);
    EXPECT_EQ(FocusedTitle(), QString::fromUtf8(c.focused));
    // After every command a row is focused, so both task commands must be enabled.
    EXPECT_TRUE(f.Action("acDeleteTodo")->isEnabled());
    EXPECT_TRUE(f.Action("acEditTodo")->isEnabled());
    // The window is destroyed before the next case writes the files again.
    form.reset();
  }
}

// ---- The selected row without the focus ----------------------------------------------

TEST_F(MainWindowLookTest, WithoutTheFocusNoPartOfTheListKeepsTheSelectionColour) {
  WriteTasks({{"Water the plants"}, {"Pay the rent"}});
  // Notes shown in the memo give the window another widget that can take the focus.
  TTodoMainForm& f = Start([](TTdAppOptions& o) { o.UseNotes = o.ShowNotesInMemo = true; });
  Show();
  // The user clicks into the notes of the selected task.
  f.Notes()->setFocus();
  QApplication::processEvents();
  ASSERT_FALSE(f.TaskTree().hasFocus());
  TLazyStringTree& tree = f.TaskTree();
  const QImage picture = tree.viewport()->grab().toImage();
  // 10 px past the total width of the columns, where no cell is drawn; the assertion keeps the
  // point inside the picture.
  const int right = tree.Header().Columns().AllColumnsWidth() + 10;
  ASSERT_LT(right, picture.width());
  // The focused row across the whole width (NoColumn); only its vertical centre is used.
  const QRect row = tree.GetDisplayRect(tree.FocusedNode(), NoColumn, false);
  // The colour a selected row takes; without the focus, even the part of the row beyond the last
  // column must not show it.
  const QColor selection = ColorFromCode(f.AppHandler().Options().SelectedBkColor);
  EXPECT_NE(picture.pixelColor(right, row.center().y()), selection) << "right of the last column";
}

}  // namespace
