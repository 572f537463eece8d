// The task list as the user meets it: 1,000 tasks in the real task tree under the
// quick-filter tabs, on the offscreen platform.
#include "core/TdAppTestSupport.h"

#include "FakeMainDialogs.h"
#include "ViewRefresh.h"
#include "controls/TabRowBar.h"
#include "core/BTodo.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyTreeHeader.h"
#include "ui/TaskCellTexts.h"
#include "ui/TdCommon.h"
#include "ui/TdMainModel.h"
#include "ui/TdTaskTree.h"
#include "ui/TdTreeHelpers.h"

#include <QApplication>
#include <QCollator>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using DateTime::EncodeDateTime;

namespace {

class TaskTreeViewTest : public ::testing::Test {
protected:
  const TDateTime now = EncodeDateTime(2024, 3, 10, 12, 0);
  FakeDesktop desktop;
  DataFolderPin data;
  ClockPin clock{now};
  FormatPin formats;
  std::unique_ptr<TTodoAppHandler> handler;
  QWidget window;
  TTabRowBar* tabs = nullptr;
  TLazyStringTree* tree = nullptr;
  QPlainTextEdit* notes = nullptr;
  std::unique_ptr<TTaskTreeView> view;
  FakeMainDialogs dialogs;
  std::unique_ptr<TMainWindowModel> model;
  int edits = 0;

  void SetUp() override {
    // Every message box the code raises is answered Yes.
    desktop.messageResult = Msg::Yes;  // every question
    handler = std::make_unique<TTodoAppHandler>(nullptr, TTodoAppTimings{25000, 0});
    model = std::make_unique<TMainWindowModel>(*handler, dialogs);
  }

  TTdAppOptions& Options() { return handler->OptionsHandler().Options(); }
  TTdTodoHandler& Store() { return handler->TodoHandler(); }

  // Titles in a scrambled order, priorities round the table, every seventh task done.
  void AddTasks(int count) {
    // Scrambles titles: for ten tasks, i = 1 gives n = 7919 % 10 = 9, an odd n, so the title is
    // "task 0009"; even n give "Task", so case varies along the order. For 1000 tasks every n from
    // 0 to 999 occurs once, since 7919 and 1000 share no factor.
    for (int i = 0; i < count; ++i) {
      TTdTodo& t = *Store().AddTodo();
      const int n = (i * 7919) % count;
      t.ID = i + 1;
      t.Title = (n % 2 ? QStringLiteral("task %1") : QStringLiteral("Task %1")).arg(n, 4, 10, QLatin1Char('0'));
      // Priorities 0 to 4 in turn, so 1000 tasks give 200 per priority.
      t.Priority = i % 5;
      // Tasks 0, 7, 14 and so on are done, that is IDs 1, 8, 15 and so on.
      t.Status = i % 7 == 0 ? tsOK : tsOpen;
      t.Created = now - 10;
      t.Due = now + 1 + i % 40;
    }
  }

  // The window owns the three controls through the layout; the view is kept apart so a test can
  // delete the controls first.
  void Show() {
    auto* layout = new QVBoxLayout(&window);
    tabs = new TTabRowBar(&window);
    tree = new TLazyStringTree(&window);
    notes = new QPlainTextEdit(&window);
    layout->addWidget(tabs);
    layout->addWidget(tree, 4);
    layout->addWidget(notes, 1);
    view = std::make_unique<TTaskTreeView>(*handler, tree, tabs, notes, CommonModule());
    // The view reads the pinned time through this hook.
    view->Now = [this] { return now; };
    // What the window does with the list's requests: the model's command, then the refresh.
    TTaskTreeView::TRequests& requests = view->Requests;
    requests.EditTask = [this] { ++edits; };
    requests.Check = [this](TTdTodo& task, bool done) { Refresh(model->SetTaskDone(task, done)); };
    requests.Rename = [this](TTdTodo& task, const QString& text) { Refresh(model->RenameTask(task, text)); };
    requests.ToggleFlag = [this](TTdTodo& task) { Refresh(model->ToggleFlag(task)); };
    requests.WriteNotes = [this](TTdTodo& task, const QString& text) { Refresh(model->SetNotes(task, text)); };
    requests.Refresh = [this](TMainChange change) { Refresh(std::move(change)); };
    // Setup, then the options' view settings, then the first refresh that lists the rows; the
    // window is shown after.
    view->Setup();
    view->ApplyViewSettings();
    Refresh(TMainChange(TListEvent::Started));
    window.resize(900, 700);
    window.show();
    // Hit tests, painting and in-place editors below need a window that is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  }

  void Refresh(TMainChange change) { RefreshView(*view, Options(), std::move(change)); }
  // An edit of a task as a command makes it.
  void Edit(TTdTodo& task, const std::function<void(TTdTodo&)>& edit) {
    // The handler turns the edit into a command and returns the change, which the refresh then
    // applies to the list.
    Refresh(handler->EditTask(task, [&edit](TTdTodo& t) {
      edit(t);
      return true;
    }));
  }
  // The find dialog's search: the hit takes the focus.
  TTdTodo* Find(const QString& text) {
    // Returns null on a miss, and the focus refresh then gets a null task.
    TTdTodo* hit = view->FindNextTask(text);
    Refresh(TMainChange(TListEvent::FocusMoved, hit));
    return hit;
  }

  QStringList VisibleTitles() {
    QStringList titles;
    for (PLazyNode node = tree->GetFirstVisible(); node; node = tree->GetNextVisible(node))
      titles << tree->GetCellText(node, tcTitle);
    return titles;
  }
  PLazyNode NodeWithTitle(const QString& title) {
    for (PLazyNode node = tree->GetFirstVisible(); node; node = tree->GetNextVisible(node))
      if (tree->GetCellText(node, tcTitle) == title) return node;
    return nullptr;
  }
  // The viewport point of a node's check box, found by the tree's own hit test.
  QPoint CheckBoxPoint(PLazyNode node) {
    tree->ScrollIntoView(node, false);
    // The viewport y of the row's middle: its top in the tree plus the scroll offset plus half its
    // height.
    const int y = tree->NodeTop(node) + tree->OffsetY() + node->NodeHeight / 2;
    // Scans the first 40 pixels of the row for the point the tree itself reports as the check box.
    for (int x = 0; x < 40; ++x) {
      THitInfo hit;
      tree->HitTestAt(x, y, true, hit);
      if (hit.HitNode == node && hit.HitPositions.Contains(hpOnCheckBox)) return {x, y};
    }
    ADD_FAILURE() << "no check box found";
    return {};
  }
};

TEST_F(TaskTreeViewTest, AThousandTasksSortCheckEditAndFilterByTab) {
  AddTasks(1000);
  Options().QuickFilterMode = 2;  // by priority
  Options().HideZeroTabs = true;
  Show();

  // The tabs: the five priorities with their counts.
  ASSERT_EQ(tabs->count(), 5);
  // Tab 0 holds priority 0, with its 200 tasks; tab 4 below holds the 200 at priority 4.
  EXPECT_EQ(tabs->tabText(0), QStringLiteral("-- unknown -- (200)"));
  EXPECT_EQ(tabs->currentIndex(), 0);

  // Rows in title order, without regard to case, as the first tab shows them.
  QStringList titles = VisibleTitles();
  ASSERT_EQ(titles.size(), 200);
  QStringList sorted = titles;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // A stable sort of the shown titles under a case-blind collator must leave them as shown.
  std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
  EXPECT_EQ(titles, sorted);
  int nodeTop = 0;
  EXPECT_EQ(tree->GetCellText(tree->NodeAtPosition(1, true, &nodeTop), tcTitle), titles.first())
      << "the top row on screen is the first in order";

  // A click on a check box closes the task.
  PLazyNode open = nullptr;
  // Stops at the first visible task not yet done, whose check box is then clicked.
  for (PLazyNode node = tree->GetFirstVisible(); node && !open; node = tree->GetNextVisible(node))
    if (!view->TaskOf(node)->IsOK()) open = node;
  ASSERT_TRUE(open);
  TTdTodo* task = view->TaskOf(open);
  Store().SetModified(false);
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, CheckBoxPoint(open));
  EXPECT_EQ(task->Status, tsOK);
  EXPECT_EQ(task->Percent, 100);
  EXPECT_TRUE(Store().Modified());
  // Closing the task also sets its percent to 100 and checks the row.
  EXPECT_EQ(tree->GetCheckState(open), csCheckedNormal);

  // The title edited in place: a template's prefix is not stored.
  Edit(*task, [](TTdTodo& t) { t.SetIsTemplate(true); });
  PLazyNode node = view->NodeOf(task);
  tree->setFocus();
  FocusNode(tree, node);
  ASSERT_TRUE(tree->EditNode(node, tcTitle));
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  // Ctrl+A first selects the old text; the typed text has the prefix and extra spaces, which the
  // stored title loses.
  QTest::keyClicks(editor, QStringLiteral("[TEMPLATE]  aaa first of all "));
  QTest::keyClick(editor, Qt::Key_Return);
  QCoreApplication::processEvents();  // the rename follows once the editor has closed
  EXPECT_EQ(task->Title, QStringLiteral("aaa first of all"));
  // "aaa" sorts before every "task" title, so the row moves to the top.
  EXPECT_EQ(VisibleTitles().first(), QStringLiteral("[TEMPLATE] aaa first of all")) << "sorted again";

  // Another tab filters the rows to its priority.
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(4).center());
  EXPECT_EQ(tabs->currentIndex(), 4);
  EXPECT_EQ(tabs->tabText(4), QStringLiteral("Urgent (200)"));
  int shown = 0;
  for (PLazyNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n), ++shown)
    EXPECT_EQ(view->TaskOf(n)->Priority, 4);
  EXPECT_EQ(shown, 200);
  // Tab 4 is priority 4: tasks 4, 9, 14 and so on, 200 of them.
  EXPECT_EQ(tree->VisibleCount(), 200u);
}

TEST_F(TaskTreeViewTest, HeaderClickSortsByItsColumnAndTogglesTheDirection) {
  AddTasks(30);
  Show();
  // The test expects one click on the ID column to sort by ID descending and clear the second and
  // third sort keys.
  view->TaskTreeHeaderClick(tcID, Qt::LeftButton);
  EXPECT_EQ(Options().SortElement1, tcID);
  EXPECT_FALSE(Options().SortAsc1) << "descending after ascending";
  EXPECT_EQ(Options().SortElement2, kNoSortElement);
  EXPECT_EQ(Options().SortElement3, kNoSortElement);
  EXPECT_EQ(view->TaskOf(tree->GetFirstVisible())->ID, 30);
  view->TaskTreeHeaderClick(tcID, Qt::LeftButton);
  EXPECT_TRUE(Options().SortAsc1);
  EXPECT_EQ(view->TaskOf(tree->GetFirstVisible())->ID, 1);
  // Right clicks leave the sort as it was.
  view->TaskTreeHeaderClick(tcTitle, Qt::RightButton);
  EXPECT_EQ(Options().SortElement1, tcID) << "only the left button sorts";
}

TEST_F(TaskTreeViewTest, HeaderClicksOrderRowsAsTheColumnsComparisonAlone) {
  // Rows ordered by a number per task (IDs, dates, ...) must come out as the comparison
  // alone orders them, equal ones keeping their order: templates and reminders that are
  // off before the rest, dates of either sign, many equal values.
  AddTasks(300);
  // Values chosen to mix templates, reminders on and off, negative and positive created dates,
  // empty completed dates and many ties in every column.
  for (int i = 0; i < 300; ++i) {
    TTdTodo& t = *Store().GetTodo(i);
    t.SetIsTemplate(i % 23 == 0);
    t.SetReminderActivated(i % 3 == 0);
    t.ReminderDateTime = now + (i % 11) - 5;
    t.Created = (i % 4 == 0 ? -1 : 1) * (now - i % 9) + (i % 13 == 0 ? 0.0 : 0.25);
    t.Completed = i % 5 == 0 ? 0.0 : now - i % 6;
    t.Percent = static_cast<uint8_t>(i % 4 * 25);
    t.SetFlagged(i % 6 == 0);
  }
  Show();
  // Built from the view's own context, so it compares exactly as the tree sorts.
  const TTaskComparer comparer(view->Context());
  for (int column : {int(tcDone), int(tcID), int(tcPriority), int(tcStatus), int(tcPercent), int(tcCreated),
                     int(tcCompleted), int(tcDue), int(tcReminder), int(tcFlag), int(tcRecurring), int(tcDaysLeft)}) {
    for (int click = 0; click < 2; ++click) {
      std::vector<const TTdTodo*> expected;
      // The rows as shown before the click; the stable sort keeps ties in this order, as the tree
      // must.
      for (PLazyNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n)) expected.push_back(view->TaskOf(n));
      // A header sorted ascending turns descending on the click, and any other state turns
      // ascending.
      const bool ascending = tree->Header().SortDirection() != sdAscending;  // a click turns it round
      std::stable_sort(expected.begin(), expected.end(), [&](const TTdTodo* a, const TTdTodo* b) {
        const int c = comparer.CompareTasksByColumn(column, *a, *b);
        return ascending ? c < 0 : c > 0;
      });
      view->TaskTreeHeaderClick(column, Qt::LeftButton);
      // The options must record the direction the click gave.
      ASSERT_EQ(Options().SortAsc1, ascending);
      std::vector<const TTdTodo*> shown;
      for (PLazyNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n)) shown.push_back(view->TaskOf(n));
      EXPECT_EQ(shown, expected) << "column " << column << (ascending ? " ascending" : " descending");
    }
  }
}

TEST_F(TaskTreeViewTest, FindMovesOnPastHiddenRowsAndSearchesNotes) {
  AddTasks(10);
  // GetTodo takes a store index, so these are the tasks with IDs 4, 6 and 8; the match ignores
  // case.
  Store().GetTodo(3)->Notes = QStringLiteral("call the plumber");
  Store().GetTodo(5)->Notes = QStringLiteral("PLUMBER again");
  Store().GetTodo(7)->Notes = QStringLiteral("plumber, third");
  Store().GetTodo(5)->Priority = 4;
  Options().FilterOn = true;
  // Priority 4 is left out, so the task at index 5 with the second note is filtered from view.
  Options().FilterPriority = {0, 1, 2, 3};  // hides the task with the second hit
  Show();

  EXPECT_TRUE(Find(QStringLiteral("plumber")));
  TTdTodo* first = view->TaskOf(tree->FocusedNode());
  // Which of the two visible hits comes first depends on the title order of the rows.
  EXPECT_TRUE(first == Store().GetTodo(3) || first == Store().GetTodo(7));
  EXPECT_TRUE(Find(QStringLiteral("plumber"))) << "F3 goes on";
  TTdTodo* second = view->TaskOf(tree->FocusedNode());
  EXPECT_NE(second, first);
  EXPECT_NE(second, Store().GetTodo(5)) << "the hidden task is skipped";
  // After the last visible hit the search does not wrap round to the first.
  EXPECT_FALSE(Find(QStringLiteral("plumber"))) << "nothing after the last visible hit";
  EXPECT_EQ(view->TaskOf(tree->FocusedNode()), second) << "a miss changes nothing";
  // Clears where the last hit was, so the next search starts over from the top.
  view->ForgetLastFound();
  EXPECT_TRUE(Find(QStringLiteral("PLUMB")));
  EXPECT_EQ(view->TaskOf(tree->FocusedNode()), first) << "a new search starts at the top";
}

TEST_F(TaskTreeViewTest, FocusNodeLeavesAHiddenNodeAlone) {
  AddTasks(5);
  // With templates hidden from view, this task's node exists but is not visible.
  Store().GetTodo(2)->SetIsTemplate(true);
  Options().ViewTemplates = false;
  Show();
  PLazyNode focused = tree->FocusedNode();
  ASSERT_TRUE(focused);
  PLazyNode hidden = view->NodeOf(Store().GetTodo(2));
  ASSERT_FALSE(tree->GetNodeVisible(hidden));
  // Focusing a hidden node must leave the focus and the selection as they were.
  FocusNode(tree, hidden);
  EXPECT_EQ(tree->FocusedNode(), focused);
  EXPECT_FALSE(tree->GetNodeSelected(hidden));
}

TEST_F(TaskTreeViewTest, IncrementalSearchMatchesTitlePrefixes) {
  AddTasks(1);
  Show();
  PLazyNode node = tree->GetFirstVisible();
  TTdTodo* task = view->TaskOf(node);
  task->Title = QStringLiteral("Callback");
  // Zero means a match: the text is a prefix of the title, case ignored.
  EXPECT_EQ(view->TaskTreeIncrementalSearch(node, QStringLiteral("call")), 0);
  task->Title = QStringLiteral("Call");
  // Search text longer than the title does not match, nor does any text against an empty title.
  EXPECT_NE(view->TaskTreeIncrementalSearch(node, QStringLiteral("Callback")), 0);
  task->Title.clear();
  EXPECT_NE(view->TaskTreeIncrementalSearch(node, QStringLiteral("x")), 0);
}

// The search over the kept rows finds what a walk of the tree's nodes finds, from every
// kind of start, both ways, over hidden rows, empty titles and titles that are not ASCII.
TEST_F(TaskTreeViewTest, TypedSearchOverTheRowsFindsWhatTheWalkFinds) {
  AddTasks(300);
  const QStringList titles{QStringLiteral("Call Ann"), QStringLiteral("call back"), QStringLiteral("\u00c9clair"),
                           QStringLiteral("\u00e9b\u00e8ne"), QString(), QStringLiteral("Stra\u00dfe"),
                           QStringLiteral("zebra"), QStringLiteral("Cab"), QString::fromUtf8("😀 smile"),
                           QStringLiteral("\u212aelvin")};
  // Ten titles in turn over 300 tasks, so each title appears 30 times, some at the same priority.
  for (int i = 0; i < Store().TaskCount(); ++i) Store().GetTodo(i)->Title = titles[i % titles.size()];
  Options().SortElement1 = tcPriority;
  Show();
  Refresh(TMainChange(TListEvent::TabSwitched));
  // The search of the kept rows, with the rows' initials or without, against a walk of
  // every node in the isAll search's order (hidden ones too), from every kind of start.
  const auto expectWhatTheWalkFinds = [&](const char* stage) {
    std::vector<PLazyNode> order;
    for (PLazyNode node = tree->GetFirst(); node; node = tree->GetNext(node)) order.push_back(node);
    // Looks through every node in tree order starting at from itself, wrapping round, forwards or
    // backwards, and returns the first whose title the incremental search matches.
    const auto walk = [&](size_t from, const QString& text, bool forward) -> PLazyNode {
      for (size_t k = 0; k < order.size(); ++k) {
        PLazyNode node = order[forward ? (from + k) % order.size() : (from + order.size() - k) % order.size()];
        if (view->TaskTreeIncrementalSearch(node, text) == 0) return node;
      }
      return nullptr;
    };
    for (const QString& text : {QStringLiteral("c"), QStringLiteral("CALL "), QStringLiteral("\u00e9"),
                                QStringLiteral("stra\u00dfe"), QStringLiteral("q"), QString::fromUtf8("😀"),
                                QStringLiteral("k"), QStringLiteral("co")})
      for (size_t from : {size_t(0), size_t(1), order.size() / 2, order.size() - 1})
        for (bool forward : {true, false}) {
          PLazyNode found = nullptr;
          // The search must finish from each start, and its hit must be the walk's, null included
          // when nothing matches.
          ASSERT_TRUE(view->SeekTitle(order[from], text, forward, found));
          EXPECT_EQ(found, walk(from, text, forward))
              << stage << ": " << text.toStdString() << " from " << from << " " << forward;
        }
  };
  expectWhatTheWalkFinds("rows just listed");
  // Between actions the rows' initials are made; the changes after keep them.
  for (int turn = 0; turn < 100000 && !view->PreparedAside(); ++turn) QCoreApplication::processEvents();
  ASSERT_TRUE(view->PreparedAside());
  expectWhatTheWalkFinds("initials made");
  Edit(*Store().GetTodo(7), [](TTdTodo& t) { t.Title = QStringLiteral("Cobra"); });
  // A priority change moves the row under the priority sort, so the kept rows must follow the
  // move.
  Edit(*Store().GetTodo(8), [](TTdTodo& t) { t.Priority = (t.Priority + 2) % 5; });  // moves the row
  Edit(*Store().GetTodo(9), [](TTdTodo& t) {
    t.Title = QStringLiteral("coral");
    t.Priority = (t.Priority + 1) % 5;
  });
  // Deleting index 3 shifts later tasks down by one.
  Refresh(handler->DeleteTask(*Store().GetTodo(3)));
  Store().AddTodo()->Title = QStringLiteral("Coda");
  // The new task is announced as one appended task, as the window would.
  Refresh(TTaskChange::Appended(1));
  expectWhatTheWalkFinds("after changes");
  // Typed into the list, the letters reach the search over the rows.
  tree->setFocus();
  tree->SetFocusedNode(tree->GetFirstVisible());
  // Typed into the focused list, "ze" must reach the search and select the zebra row.
  QTest::keyClicks(tree, QStringLiteral("ze"));
  ASSERT_NE(view->SelectedTask(), nullptr);
  EXPECT_EQ(view->SelectedTask()->Title, QStringLiteral("zebra"));
}

TEST_F(TaskTreeViewTest, DoubleClicksFlagOpenLinksOrEdit) {
  AddTasks(3);
  Show();
  PLazyNode node = tree->GetFirstVisible();
  FocusNode(tree, node);
  TTdTodo* task = view->TaskOf(node);
  // The double click acts on the focused task, chosen by the column double-clicked.
  view->TaskTreeDblClick(tcFlag);
  EXPECT_TRUE(task->Flagged());
  task->Association = QStringLiteral("/docs/plan.odt");
  view->TaskTreeDblClick(tcLink);
  // The link column opens the task's association through the desktop.
  EXPECT_TRUE(desktop.Log().contains(QStringLiteral("open:/docs/plan.odt")));
  view->TaskTreeDblClick(tcTitle);
  // The title column asks the window to edit the task, as Enter does.
  EXPECT_EQ(edits, 1);
  QTest::keyClick(tree, Qt::Key_Return);
  EXPECT_EQ(edits, 2) << "Enter edits too";
}

TEST_F(TaskTreeViewTest, NotesPaneFollowsTheFocusAndWritesBack) {
  AddTasks(3);
  Store().GetTodo(0)->Notes = QStringLiteral("first notes");
  Options().SortElement1 = tcID;
  Show();
  FocusNode(tree, view->NodeOf(Store().GetTodo(0)));
  EXPECT_EQ(notes->toPlainText(), QStringLiteral("first notes"));
  EXPECT_EQ(view->MemoTask, Store().GetTodo(0));
  Store().SetModified(false);
  // Setting the pane's text writes to the focused task's notes at once and marks the store
  // modified.
  notes->setPlainText(QStringLiteral("changed"));
  EXPECT_EQ(Store().GetTodo(0)->Notes, QStringLiteral("changed"));
  EXPECT_TRUE(Store().Modified());
  FocusNode(tree, view->NodeOf(Store().GetTodo(1)));
  // The second task has no notes.
  EXPECT_EQ(notes->toPlainText(), QString());
  EXPECT_EQ(Store().GetTodo(0)->Notes, QStringLiteral("changed")) << "showing other notes writes nothing back";
}

TEST_F(TaskTreeViewTest, DeletingANodeKeepsEveryOtherNodeOnItsTask) {
  AddTasks(6);
  Options().SortElement1 = tcID;
  Options().SortAsc1 = false;
  Show();
  // Index 2 is ID 3; the rows left must still point at their own tasks.
  Refresh(handler->DeleteTask(*Store().GetTodo(2)));
  EXPECT_EQ(Store().TaskCount(), 5);
  // Rebuilding every node's contents must not shift any node onto another task.
  view->ReinitAll();
  QList<int> ids;
  for (PLazyNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n)) ids << view->TaskOf(n)->ID;
  EXPECT_EQ(ids, (QList<int>{6, 5, 4, 2, 1}));
  Store().AddTodo()->ID = 7;
  Refresh(TTaskChange::Appended(1));
  // ID 7 sorts first under the descending ID sort.
  EXPECT_EQ(view->TaskOf(tree->GetFirstVisible())->ID, 7);
}

TEST_F(TaskTreeViewTest, AddedTasksTakeThePlacesASortGivesThem) {
  // Titles before, between, equal to (but for case) and after those shown, in both
  // directions: each new row stands where a stable sort of the rows, with the new task
  // last, puts it.
  struct Case {
    const char* title;
    bool ascending;
  };
  const Case cases[] = {{"aaa", true},  {"task 0005", true},  {"TASK 0006", true}, {"zzz", true},
                        {"aaa", false}, {"Task 0007", false}, {"task 0003", false}, {"zzz", false}};
  AddTasks(12);
  Show();
  const auto tasksInOrder = [&] {
    std::vector<TTdTodo*> tasks;
    for (PLazyNode node = tree->GetFirst(); node; node = tree->GetNext(node)) tasks.push_back(view->TaskOf(node));
    return tasks;
  };
  // Each case adds a task to the store, so later cases sort over the tasks added before.
  for (const Case& c : cases) {
    Options().SortElement1 = tcTitle;
    Options().SortAsc1 = c.ascending;
    // Sorts the rows afresh by title in the case's direction before the new task is added.
    Refresh(TChangeGroups{TChangeGroup::Sort});
    std::vector<TTdTodo*> want = tasksInOrder();
    TTdTodo* task = Store().AddTodo();
    task->Title = QString::fromUtf8(c.title);
    want.push_back(task);
    TTaskComparer titles(view->Context());  // the options' keys, the title first
    // Builds the sort keys of every task in the store, the new one included.
    titles.PrepareKeys(Store().Todos(), 1);
    std::stable_sort(want.begin(), want.end(), [&](TTdTodo* a, TTdTodo* b) {
      const int order = titles.CompareForSort(NoColumn, *a, *b);  // ties go to the further keys
      return c.ascending ? order < 0 : order > 0;
    });
    TMainChange added(TTaskChange::Appended(1));
    added.FocusTask = task;
    // The appended task is focused, and the view must place it without sorting anew.
    Refresh(std::move(added));
    EXPECT_EQ(view->SelectedTask(), task) << c.title;
    EXPECT_EQ(tasksInOrder(), want) << c.title << (c.ascending ? " ascending" : " descending");
  }
}

TEST_F(TaskTreeViewTest, SwitchingTheFilterHidesRowsAndKeepsTheSelection) {
  AddTasks(20);
  Options().FilterStatus = {tsOpen};
  Options().SortElement1 = tcID;
  Show();
  TTdTodo* kept = Store().GetTodo(3);  // open
  FocusNode(tree, view->NodeOf(kept));
  Options().FilterOn = true;
  Refresh(TChangeGroups{TChangeGroup::FilterSwitch});
  // Twenty tasks, of which IDs 1, 8 and 15 are done, leave 17 open.
  EXPECT_EQ(tree->VisibleCount(), 17u) << "tasks 1, 8 and 15 are done";
  EXPECT_EQ(view->SelectedTask(), kept);
  // The notes pane stays on the same task.
  EXPECT_EQ(view->MemoTask, kept);
  Options().FilterOn = false;
  Refresh(TChangeGroups{TChangeGroup::FilterSwitch});
  EXPECT_EQ(tree->VisibleCount(), 20u);
  EXPECT_EQ(view->SelectedTask(), kept);
}

// Tasks 1..5 by ID, all open, priority 1: a change that hides the focused row's task, by
// the filter or by the tab, leaves the focus on the next row, or at the end the one before.
enum class HiddenBy { Filter, StatusTab, PriorityTab };
// One way of hiding the focused row's task: focused and expected are store indexes, so focused 4
// is the last row and expected 3 the one before it.
struct HidingChange {
  const char* name;
  HiddenBy by;
  int focused;
  bool byEditor;  // the task editor's change, else the check box
  int expected;
};
// Gives googletest the case's name to print when a case fails.
void PrintTo(const HidingChange& change, std::ostream* os) { *os << change.name; }

class RowTakenAwayTest : public TaskTreeViewTest, public ::testing::WithParamInterface<HidingChange> {};

TEST_P(RowTakenAwayTest, SelectsTheNeighbour) {
  const HidingChange& row = GetParam();
  AddTasks(5);
  for (const auto& task : Store().Todos()) {
    task->Status = tsOpen;
    task->Priority = 1;
  }
  Options().SortElement1 = tcID;
  Options().FilterOn = row.by == HiddenBy::Filter;
  Options().FilterStatus = {tsOpen};
  // QuickFilterMode 1 gives status tabs and 2 priority tabs, as in the tests above; 0 gives
  // neither.
  Options().QuickFilterMode = row.by == HiddenBy::StatusTab ? 1 : row.by == HiddenBy::PriorityTab ? 2 : 0;
  Show();
  TTdTodo* task = Store().GetTodo(row.focused);
  PLazyNode node = view->NodeOf(task);
  FocusNode(tree, node);
  // Priority 3 moves the task to another priority's tab; the other cases close it, by the editor
  // or by the check box.
  if (row.by == HiddenBy::PriorityTab) Edit(*task, [](TTdTodo& t) { t.Priority = 3; });
  else if (row.byEditor) Edit(*task, [](TTdTodo& t) { t.SetStatus(tsOK); });
  else tree->SetNodeCheckState(node, csCheckedNormal);
  // The node still exists but is no longer visible, and the focus has moved.
  EXPECT_FALSE(tree->GetNodeVisible(view->NodeOf(task)));
  EXPECT_EQ(view->SelectedTask(), Store().GetTodo(row.expected));
  EXPECT_EQ(view->MemoTask, Store().GetTodo(row.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RowTakenAwayTest,
    ::testing::Values(HidingChange{"checked off under a filter of open tasks", HiddenBy::Filter, 2, false, 3},
                      HidingChange{"checked off on the tab of open tasks", HiddenBy::StatusTab, 2, false, 3},
                      HidingChange{"the last row checked off on the tab of open tasks", HiddenBy::StatusTab, 4,
                                   false, 3},
                      HidingChange{"edited to done on the tab of open tasks", HiddenBy::StatusTab, 1, true, 2},
                      HidingChange{"edited to another priority's tab", HiddenBy::PriorityTab, 2, true, 3}),
    [](const ::testing::TestParamInfo<HidingChange>& info) { return "case" + std::to_string(info.index); });

TEST_F(TaskTreeViewTest, CheckingClosesAndUncheckingOpens) {
  AddTasks(5);
  Show();
  TTdTodo* task = Store().GetTodo(3);
  // Setting the check state directly runs the same request as a click.
  tree->SetNodeCheckState(view->NodeOf(task), csCheckedNormal);
  EXPECT_EQ(task->Status, tsOK);
  tree->SetNodeCheckState(view->NodeOf(task), csUncheckedNormal);
  EXPECT_EQ(task->Status, tsOpen);
}

// A change that leaves every row where it was repaints the changed row alone; one that
// moves a row repaints the list.
TEST_F(TaskTreeViewTest, AChangedRowThatKeepsItsPlaceIsRepaintedAlone) {
  AddTasks(40);
  Options().SortElement1 = tcID;
  Show();
  struct Recorder : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override {
      // Gathers every region the viewport paints while the filter is installed.
      if (event->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  };
  const auto paintedBy = [this](const std::function<void()>& act) {
    Recorder recorder;
    // Flushes paints already pending so only those caused by the action are counted.
    QApplication::processEvents();
    tree->viewport()->installEventFilter(&recorder);
    act();
    QApplication::processEvents();
    tree->viewport()->removeEventFilter(&recorder);
    return recorder.painted;
  };
  const auto rowPoint = [this](const TTdTodo* task) {
    PLazyNode node = view->NodeOf(task);
    // A point inside the task's row, taken after the change, so a moved row is looked for where it
    // now stands.
    return QPoint(10, tree->NodeTop(node) + tree->OffsetY() + node->NodeHeight / 2);
  };
  TTdTodo& changed = *Store().GetTodo(5);
  const TTdTodo& other = *Store().GetTodo(12);
  struct Case {
    const char* name;
    std::function<void(TTdTodo&)> edit;
    bool listRepainted;
  };
  const Case cases[] = {
      {"priority, the order by ID kept", [](TTdTodo& t) { t.Priority = 4; }, false},
      {"a new ID, the row moves", [](TTdTodo& t) { t.ID = 0; }, true},
  };
  for (const Case& c : cases) {
    const QRegion painted = paintedBy([&] { Edit(changed, c.edit); });
    EXPECT_TRUE(painted.contains(rowPoint(&changed))) << c.name;
    // The other row is painted only when the list is repainted as a whole.
    EXPECT_EQ(painted.contains(rowPoint(&other)), c.listRepainted) << c.name;
  }
}

TEST_F(TaskTreeViewTest, SortingFollowsChangedKeysAndChangedTasks) {
  AddTasks(10);
  Options().SortElement1 = tcID;
  Show();
  EXPECT_EQ(view->TaskOf(tree->GetFirstVisible())->ID, 1);
  Options().SortAsc1 = false;
  Refresh(TChangeGroups{TChangeGroup::Sort});
  // A changed sort direction reaches the rows only through the Sort refresh.
  EXPECT_EQ(view->TaskOf(tree->GetFirstVisible())->ID, 10) << "a changed direction sorts again";
  // ID 99 sorts the task from first to last; the descending order brings it to the top.
  Edit(*Store().GetTodo(0), [](TTdTodo& t) { t.ID = 99; });
  EXPECT_EQ(view->TaskOf(tree->GetFirstVisible())->ID, 99) << "a changed task sorts again";
}

TEST_F(TaskTreeViewTest, TitleClicksFollowTitlesAndTasksChangedBetweenThem) {
  // The rows keep the title ranks of the sort before: every change must reach them.
  AddTasks(40);
  Show();
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const auto task = [&](int index) { return Store().GetTodo(index); };
  const auto retitle = [&](int index, const QString& title) {
    Edit(*task(index), [&title](TTdTodo& t) { t.Title = title; });
  };
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"nothing changed", [] {}},
      {"a title changed to a new one", [&] { retitle(5, QStringLiteral("aaa first")); }},
      {"a title changed to one another task has", [&] { retitle(6, task(30)->Title); }},
      {"a title changed twice", [&] {
         retitle(7, QStringLiteral("zzz"));
         retitle(7, QStringLiteral("Task 0000 and more"));
       }},
      {"a task added", [&] {
         TTdTodo& added = *Store().AddTodo();
         added.ID = 41;
         added.Title = QStringLiteral("0 before all");
         added.Due = now + 1;
         Refresh(TTaskChange::Appended(1));
       }},
      {"a task deleted", [&] { Refresh(handler->DeleteTask(*task(8))); }},
      {"lookup names changed", [&] { view->InvalidateSortKeys(); }},
      {"the stores reopened", [&] { view->ResetNodes(); }},
  };
  for (const Step& step : steps) {
    step.change();
    for (bool ascending : {true, false}) {
      view->TaskTreeHeaderClick(tcTitle, Qt::LeftButton);
      // The first click may leave the other direction, so a second click makes the one wanted.
      if (Options().SortAsc1 != ascending) view->TaskTreeHeaderClick(tcTitle, Qt::LeftButton);
      const QStringList titles = VisibleTitles();
      EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end(), [&](const QString& a, const QString& b) {
        return ascending ? collator.compare(a, b) < 0 : collator.compare(a, b) > 0;
      })) << step.name << (ascending ? ", ascending: " : ", descending: ") << titles.join(QLatin1Char('|')).toStdString();
    }
  }
  // The test expects "0 before all" to sort before every other title, so it comes last once the
  // loop has ended on descending.
  EXPECT_EQ(VisibleTitles().last(), QStringLiteral("0 before all")) << "descending at the end";
}

TEST_F(TaskTreeViewTest, TabsKeepTheirTabAndFallBackToTheFirst) {
  AddTasks(10);
  // Ten tasks, of which indexes 0 and 7 are done.
  Options().QuickFilterMode = 1;  // by status: Open (8), OK (2)
  Show();
  ASSERT_EQ(tabs->count(), 2);
  tabs->setCurrentIndex(1);
  EXPECT_EQ(tree->VisibleCount(), 2u);
  // A tab refresh with the same tabs keeps the chosen tab.
  Refresh(TChangeGroups{TChangeGroup::Tabs});
  EXPECT_EQ(tabs->currentIndex(), 1) << "kept";
  for (const auto& task : Store().Todos()) task->SetStatus(tsOpen);
  // With no task done the OK tab goes, and its place falls back to the first tab.
  Refresh(TChangeGroups{TChangeGroup::Tabs});
  ASSERT_EQ(tabs->count(), 1);
  EXPECT_EQ(tabs->currentIndex(), 0) << "the OK tab went";
  EXPECT_EQ(tree->VisibleCount(), 10u);
  EXPECT_EQ(tabs->tabText(0), "Open (10)");
  EXPECT_FALSE(tabs->tabIcon(0).isNull());
  // With the tab filter ignored, visibility leaves the tabs out of account.
  view->IgnoreTabFilter = true;
  EXPECT_TRUE(view->IsTaskVisible(*Store().GetTodo(0)));
}

TEST_F(TaskTreeViewTest, TheControlsMayGoBeforeTheView) {
  AddTasks(3);
  Show();
  // The controls are deleted before the view that holds pointers to them.
  delete tree;
  delete tabs;
  delete notes;
  view.reset();  // must not reach the deleted controls
  SUCCEED();
}

}  // namespace
