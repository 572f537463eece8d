// Title keys made beside the window's thread: whatever the store went through while
// they were made (adds, edits, deletes, undo, sorts), they order the titles as keys made
// whole do, and a sort that comes before them sorts the same. The collation runs on a
// thread the test starts when it chooses, or waits on the worker's own signal.
#include "TaskPresentationFixture.h"

#include "core/TdAppTestSupport.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyStringTree.h"
#include "treeview/LazyTreeHeader.h"
#include "ui/TaskCompare.h"
#include "ui/TdCommon.h"
#include "ui/TdTaskTree.h"
#include "ui/TitleKeyWorker.h"
#include "ViewRefresh.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <utility>

namespace {

int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// Collates on a thread of its own, as the worker does, and waits for it.
bool CollateOnAnotherThread(TTitleKeys& keys, const std::atomic<bool>& cancel) {
  bool done = false;
  std::thread([&] { done = keys.Collate(cancel); }).join();
  return done;
}

class TitleKeysAsideTest : public TaskPresentationFixture {
protected:
  const QLocale german{QLocale::German};

  // Titles equal but for case, accents, blanks, an empty one, many alike.
  void Refill() {
    while (store.TaskCount() > 0) store.Delete(store.GetTodo(0));
    for (const char* title : {"delta", "Alpha", "echo", "beta", "alpha", "Ärger", "arg", "", "Zulu", "beta"})
      AddTask(QString::fromUtf8(title));
    for (int i = 0; i < 40; ++i) AddTask(QStringLiteral("Task %1").arg((i * 17) % 40, 3, 10, QLatin1Char('0')));
  }
  void Retitle(int index, const QString& title) { store.GetTodo(index)->Title = title; }

  void ExpectOrderOfKeysMadeWhole(const TTaskComparer& kept, const std::string& what) {
    TTaskComparer whole(Context(), german);
    whole.PrepareKeys(store.Todos(), 1);
    int wrong = 0;
    for (const auto& a : store.Todos())
      for (const auto& b : store.Todos())
        wrong += Sign(kept.CompareTasksByColumn(tcTitle, *a, *b)) != Sign(whole.CompareTasksByColumn(tcTitle, *a, *b));
    EXPECT_EQ(wrong, 0) << what;
  }
};

TEST_F(TitleKeysAsideTest, AdoptedKeysOrderAsKeysMadeWholeWhateverChangedMeanwhile) {
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    // At most the titles added or changed since they were taken (a task undone may come
    // back at its old address, and keep the key of its unchanged title).
    int collatedOnAdoption;
  };
  const Case cases[] = {
      {"nothing changed", [] {}, 0},
      {"tasks added", [&] {
         AddTask(QStringLiteral("Aardvark"));
         AddTask(QStringLiteral("ECHO"));
       }, 2},
      {"a title changed to a new one", [&] { Retitle(0, QStringLiteral("Öl")); }, 1},
      {"a title changed to another task's", [&] { Retitle(1, store.GetTodo(8)->Title); }, 1},
      {"a title changed and changed back", [&] {
         const QString was = store.GetTodo(2)->Title;
         Retitle(2, QStringLiteral("zzz"));
         Retitle(2, QString(was.data(), was.size()));  // the same text in another string
       }, 0},
      {"a task deleted", [&] { store.Delete(store.GetTodo(3)); }, 0},
      {"a deletion undone", [&] {
         store.Delete(store.GetTodo(5));
         store.Undo();
       }, 1},
      {"every task deleted", [&] { while (store.TaskCount() > 0) store.Delete(store.GetTodo(0)); }, 0},
      {"all of it", [&] {
         store.Delete(store.GetTodo(0));
         Retitle(0, QStringLiteral("ALPHA"));
         AddTask(QStringLiteral("alpha"));
         store.Delete(store.GetTodo(4));
         store.Undo();
       }, 3},
  };
  for (const Case& c : cases) {
    Refill();
    TTaskComparer kept(Context(), german);
    const std::unique_ptr<TTitleKeys> made = TTitleKeys::TakeTitles(store.Todos(), german);
    c.meanwhile();
    const std::atomic<bool> cancel{false};
    ASSERT_TRUE(CollateOnAnotherThread(*made, cancel)) << c.name;
    ASSERT_TRUE(kept.AdoptTitleKeys(*made, store.Todos())) << c.name;
    EXPECT_LE(kept.TitlesCollated(), c.collatedOnAdoption) << c.name;
    ExpectOrderOfKeysMadeWhole(kept, c.name);

    // From then on they are kept up to date task by task, as keys made whole are.
    AddTask(QStringLiteral("bravo"));
    EXPECT_TRUE(kept.TasksAppended(store.Todos())) << c.name;
    Retitle(0, QStringLiteral("charlie"));
    EXPECT_TRUE(kept.TitleChanged(*store.GetTodo(0))) << c.name;
    if (store.TaskCount() > 2) {
      const std::unique_ptr<TTdTodo> gone = store.Take(store.GetTodo(1));
      EXPECT_TRUE(kept.TaskRemoved(*gone, 1)) << c.name;
    }
    ExpectOrderOfKeysMadeWhole(kept, std::string(c.name) + ", then kept task by task");
  }
}

TEST_F(TitleKeysAsideTest, KeysThatCannotStandAreNotAdopted) {
  Refill();
  TTdTodoHandler otherStore{"/x/other.tbl"};
  struct Case {
    const char* name;
    std::function<std::unique_ptr<TTitleKeys>()> make;
    bool comparerMadeItsOwn;
  };
  const std::atomic<bool> go{false}, stop{true};
  const auto made = [&](const TTdTodoList& list, const QLocale& locale, const std::atomic<bool>& cancel) {
    std::unique_ptr<TTitleKeys> keys = TTitleKeys::TakeTitles(list, locale);
    CollateOnAnotherThread(*keys, cancel);
    return keys;
  };
  const Case cases[] = {
      {"cancelled", [&] { return made(store.Todos(), german, stop); }, false},
      {"of another store", [&] { return made(otherStore.Todos(), german, go); }, false},
      {"of another locale", [&] { return made(store.Todos(), QLocale(QLocale::Swedish), go); }, false},
      {"made after the comparer made its own", [&] { return made(store.Todos(), german, go); }, true},
  };
  for (const Case& c : cases) {
    TTaskComparer kept(Context(), german);
    if (c.comparerMadeItsOwn) kept.PrepareKeys(store.Todos(), 1);
    const int64_t collated = kept.TitlesCollated();
    const std::unique_ptr<TTitleKeys> keys = c.make();
    EXPECT_FALSE(kept.AdoptTitleKeys(*keys, store.Todos())) << c.name;
    EXPECT_EQ(kept.KeysPrepared(), c.comparerMadeItsOwn) << c.name;
    EXPECT_EQ(kept.TitlesCollated(), collated) << c.name;
    ExpectOrderOfKeysMadeWhole(kept, c.name);  // by its own keys, or pair by pair
  }
}

TEST_F(TitleKeysAsideTest, TheWorkerHandsTheKeysOverOnItsOwnThreadOnce) {
  Refill();
  TTitleKeyWorker worker;
  QSignalSpy ready(&worker, &TTitleKeyWorker::Ready);
  worker.Start(store.Todos(), german);
  ASSERT_TRUE(ready.wait(600000));
  const std::shared_ptr<TTitleKeys> keys = worker.Take();
  ASSERT_TRUE(keys);
  EXPECT_FALSE(worker.Take()) << "taken once";
  TTaskComparer kept(Context(), german);
  EXPECT_TRUE(kept.AdoptTitleKeys(*keys, store.Todos()));
  ExpectOrderOfKeysMadeWhole(kept, "from the worker");
}

TEST_F(TitleKeysAsideTest, ACancelledRunHandsNothingOverAndTheNextRunDoes) {
  Refill();
  std::function<void()> collate;
  TTitleKeyWorker worker(nullptr, [&](std::function<void()> run) { collate = std::move(run); });
  QSignalSpy ready(&worker, &TTitleKeyWorker::Ready);
  const auto runAside = [&] {
    std::thread(std::exchange(collate, {})).join();
    QCoreApplication::processEvents();
  };
  worker.Start(store.Todos(), german);
  worker.Cancel();
  runAside();
  EXPECT_EQ(ready.count(), 0);
  EXPECT_FALSE(worker.Take());

  worker.Start(store.Todos(), german);
  runAside();
  if (ready.count() == 0) {
    ASSERT_TRUE(ready.wait(600000));
  }
  EXPECT_EQ(ready.count(), 1);
  EXPECT_TRUE(worker.Take());
}

TEST_F(TitleKeysAsideTest, AWorkerGoingWhileItCollatesWaitsForItsThread) {
  for (int i = 0; i < 20000; ++i) AddTask(QStringLiteral("title %1").arg(i));
  TTitleKeyWorker worker;
  worker.Start(store.Todos(), german);
  store.GetTodo(0)->Title = QStringLiteral("changed while collating");  // the worker reads its own copies
}

// The task list in a window, sorted at its start by a column that is not the title.
class TitleKeysAsideViewTest : public ::testing::Test {
protected:
  const TDateTime now = DateTime::EncodeDateTime(2024, 3, 10, 12, 0);
  FakeDesktop desktop;
  DataFolderPin data;
  ClockPin clock{now};
  FormatPin formats;
  std::unique_ptr<TTodoAppHandler> handler;
  QWidget window;
  TLazyStringTree* tree = nullptr;
  std::unique_ptr<TTaskTreeView> view;
  std::function<void()> collate;  // the worker's collation, run when the test says

  void SetUp() override { handler = std::make_unique<TTodoAppHandler>(nullptr, TTodoAppTimings{25000, 0}); }
  TTdAppOptions& Options() { return handler->OptionsHandler().Options(); }
  TTdTodoHandler& Store() { return handler->TodoHandler(); }

  void AddTask(const QString& title, int priority) {
    TTdTodo& t = *Store().AddTodo();
    t.ID = ++Store().LastId;
    t.Title = title;
    t.Priority = priority;
    t.Created = now - 10;
    t.Due = now + 1 + priority;
  }

  // Sorted at the start by due date, the collation run when the test says; or by title,
  // the collation on the worker's own thread.
  void Show(bool byTitle = false, int count = 300) {
    // Titles in a scrambled order, equal but for case, some equal.
    for (int i = 0; i < count; ++i) {
      const int n = (i * 7919) % (count - count / 8);
      AddTask((n % 2 ? QStringLiteral("task %1") : QStringLiteral("Task %1")).arg(n, 4, 10, QLatin1Char('0')), i % 5);
    }
    SortStartByDue();
    if (byTitle) Options().SortElement1 = tcTitle;
    auto* layout = new QVBoxLayout(&window);
    tree = new TLazyStringTree(&window);
    layout->addWidget(tree);
    view = std::make_unique<TTaskTreeView>(*handler, tree, nullptr, nullptr, CommonModule());
    view->Now = [this] { return now; };
    if (!byTitle) view->SetTitleKeyRunner([this](std::function<void()> run) { collate = std::move(run); });
    view->Setup();
    view->ApplyViewSettings();
    view->ApplySorting(false);
    view->FitColumnWidths();
    // Not shown: painting here would only start Qt's own painting threads, which the
    // thread checker cannot see into; the worker is started by the test instead.
  }
  void SortStartByDue() {
    Options().SortElement1 = tcDue;
    Options().SortElement2 = tcPriority;
    Options().SortElement3 = kNoSortElement;
    Options().SortAsc1 = true;
  }
  // The worker's collation on a thread of its own; its result reaches the view through
  // the event loop (nothing comes when the run was cancelled).
  void CollateAside() {
    ASSERT_TRUE(collate);
    std::thread(std::exchange(collate, {})).join();
    for (int turn = 0; turn < 100 && !view->TitleKeysReady(); ++turn) QCoreApplication::processEvents();
  }

  void Refresh(TMainChange change) { RefreshView(*view, Options(), std::move(change)); }
  TTaskChange Retitled(TTdTodo& task, const QString& title) {
    return handler->EditTask(task, [&title](TTdTodo& t) {
      t.Title = title;
      return true;
    });
  }

  std::vector<const TTdTodo*> Shown() {
    std::vector<const TTdTodo*> shown;
    for (PLazyNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n)) shown.push_back(view->TaskOf(n));
    return shown;
  }
  // A click on the title header puts the rows in the order of keys made whole (equal
  // titles keeping their order).
  void ExpectTitleClickOrder(const std::string& what) {
    std::vector<const TTdTodo*> expected = Shown();
    TTaskComparer whole(view->Context());
    whole.PrepareKeys(Store().Todos(), 1);
    const bool ascending = tree->Header().SortDirection() != sdAscending;  // a click turns it round
    std::stable_sort(expected.begin(), expected.end(), [&](const TTdTodo* a, const TTdTodo* b) {
      const int c = whole.CompareTasksByColumn(tcTitle, *a, *b);
      return ascending ? c < 0 : c > 0;
    });
    view->TaskTreeHeaderClick(tcTitle, Qt::LeftButton);
    EXPECT_EQ(Shown(), expected) << what << (ascending ? ", ascending" : ", descending");
  }
};

TEST_F(TitleKeysAsideViewTest, TheFirstTitleClickFindsTheKeysReady) {
  Show();
  EXPECT_FALSE(view->TitleKeysReady()) << "a start sorted by due date collates no title";
  view->PrepareTitleKeysAside();
  CollateAside();
  ASSERT_TRUE(view->TitleKeysReady());
  const int64_t collated = view->Comparer()->TitlesCollated();
  ExpectTitleClickOrder("the first click");
  EXPECT_EQ(view->Comparer()->TitlesCollated(), collated) << "the click collated no title";
}

TEST_F(TitleKeysAsideViewTest, ALargeStartSortedByTitleSortsByTheKeysMadeAside) {
  Show(true, TTaskTreeView::kTitlesCollatedAside + 100);
  ASSERT_TRUE(view->TitleKeysReady());
  EXPECT_EQ(view->Comparer()->TitlesCollated(), 0) << "the window's thread collated no title";
  std::vector<const TTdTodo*> expected = Shown();
  TTaskComparer whole(view->Context());
  whole.PrepareKeys(Store().Todos(), 1);
  EXPECT_TRUE(std::is_sorted(expected.begin(), expected.end(), [&](const TTdTodo* a, const TTdTodo* b) {
    return whole.CompareForSort(NoColumn, *a, *b) < 0;
  }));
}

TEST_F(TitleKeysAsideViewTest, TitleClicksOrderAsKeysMadeWholeWhateverCameBeforeTheKeys) {
  Show();
  const auto task = [&](int index) { return Store().GetTodo(index); };
  struct Step {
    const char* name;
    std::function<void()> beforeTheKeys;
  };
  const Step steps[] = {
      {"nothing", [] {}},
      {"a title click", [&] { ExpectTitleClickOrder("a click before the keys"); }},
      {"tasks added", [&] {
         AddTask(QStringLiteral("0 before all"), 1);
         AddTask(QStringLiteral("TASK 0003"), 2);
         Refresh(TTaskChange::Appended(2));
       }},
      {"a title edited", [&] { Refresh(Retitled(*task(5), QStringLiteral("aaa"))); }},
      {"a title edited to another's", [&] { Refresh(Retitled(*task(6), task(30)->Title)); }},
      {"a task deleted", [&] { Refresh(handler->DeleteTask(*task(7))); }},
      {"a deletion undone", [&] {
         Refresh(handler->DeleteTask(*task(8)));
         Refresh(handler->UndoDelete());
       }},
      {"a sort by another column", [&] { view->TaskTreeHeaderClick(tcPriority, Qt::LeftButton); }},
      {"the stores reopened", [&] { view->ResetNodes(); }},
  };
  for (const Step& step : steps) {
    SortStartByDue();
    view->ResetNodes();
    view->ApplySorting(false);
    ASSERT_FALSE(view->TitleKeysReady()) << step.name;
    view->PrepareTitleKeysAside();
    step.beforeTheKeys();
    CollateAside();
    for (int click = 0; click < 3; ++click) ExpectTitleClickOrder(step.name);
  }
}

}  // namespace
