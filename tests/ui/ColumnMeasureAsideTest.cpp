// The start's column fit measured on worker threads: the widths the list's fitter finds
// with what the workers measured are those measuring every visible text in the window's
// fonts gives, and the window's thread measures (almost) nothing itself. The workers run
// on threads of their own, so these tests also run under the thread checker.
#include "TaskPresentationFixture.h"

#include "core/TdAppTestSupport.h"
#include "core/TdApp.h"
#include "support/FakeDesktop.h"
#include "treeview/LazyStringTree.h"
#include "treeview/LazyTreeHeader.h"
#include "ui/ColumnMeasureAside.h"
#include "ui/TdCommon.h"
#include "ui/TdTaskTree.h"
#include "ui/TextWidthBound.h"

#include <QVBoxLayout>

#include <limits>

namespace {

// Counts only the calls made through this measurer, which is the one the window's thread uses.
class CountingMeasurer : public TRowStateMeasurer {
public:
  int TextWidth(const QString& text, TRowState state) override {
    ++measured;
    return TRowStateMeasurer::TextWidth(text, state);
  }
  int measured = 0;
};

// Numbered titles (one key), titles of words, titles without a bound; notes on some.
QString TitleOf(int i) {
  // Cycles three kinds of title. i = 0 gives "Task 000000", i = 1 gives "call the supplier about
  // invoice 1 WMW" and i = 2 gives "日本語 2".
  switch (i % 3) {
    case 0: return QStringLiteral("Task %1").arg(i, 6, 10, QLatin1Char('0'));
    case 1: return QStringLiteral("call the supplier about invoice %1 WMW").arg(i % 97);
    default: return QStringLiteral("日本語 %1").arg(i % 13);
  }
}

class ColumnMeasureAsideTest : public TaskPresentationFixture {
protected:
  std::vector<const TTdTodo*> all;

  void SetUp() override {
    options.DisplayNotes = true;
    options.DisplayID = true;
    for (int i = 0; i < 1200; ++i) {
      TTdTodo& t = AddTask(TitleOf(i), i + 1);
      // Priorities 0 to 4 cover every row state's font.
      t.Priority = i % 5;  // every row state's font
      if (i % 4 == 0) t.Notes = QStringLiteral("notes\r\nof task %1").arg(i);
      all.push_back(&t);
    }
  }
  static TColumnFitter::VisibleTasks Over(const std::vector<const TTdTodo*>& rows) {
    // Copies `rows` into the callable, so it does not depend on the caller's vector staying alive.
    return [rows](const std::function<void(const TTdTodo&)>& visit) {
      for (const TTdTodo* t : rows) visit(*t);
    };
  }
  // Every visible text measured in the row states' fonts.
  TColumnWidths FullMeasure(const std::vector<const TTdTodo*>& rows) {
    TRowStateMeasurer measurer;
    measurer.Reset(options);
    // With the int maximum as the row count, this fitter measures every text.
    TColumnFitter full(measurer, std::numeric_limits<int>::max());
    return full.LargestTexts(Over(rows), Context());
  }
};

TEST_F(ColumnMeasureAsideTest, WidthsMeasuredAsideFitAsAFullMeasure) {
  struct Case {
    const char* name;
    int workers;
    std::function<bool(int)> shown;  // by task index
  };
  const Case cases[] = {
      {"one worker, every row", 1, [](int) { return true; }},
      {"three workers, every row", 3, [](int) { return true; }},
      {"three workers, the titles of words hidden", 3, [](int i) { return i % 3 != 1; }},
  };
  for (const Case& c : cases) {
    std::vector<const TTdTodo*> visible;
    for (int i = 0; i < std::ssize(all); ++i)
      if (c.shown(i)) visible.push_back(all[static_cast<size_t>(i)]);
    TColumnMeasureAside aside;
    // The workers measure all 1200 tasks, while the fitter is then asked only about the visible
    // subset.
    aside.Start(all, Context(), c.workers);
    ASSERT_TRUE(aside.Running()) << c.name;
    CountingMeasurer measurer;
    measurer.Reset(options);
    TColumnFitter fitter(measurer);
    // Hands the workers' widths to the fitter. Any measuring after this point is counted by
    // `measurer`.
    aside.Finish(fitter);
    EXPECT_EQ(fitter.LargestTexts(Over(visible), Context()), FullMeasure(visible)) << c.name;
    // Fewer than 20 measurements across 1200 rows.
    EXPECT_LT(measurer.measured, 20) << c.name << ": the window's thread measured the rows again";
  }
}

TEST_F(ColumnMeasureAsideTest, NothingIsHandedOverOnceCancelledOrForAShortList) {
  TColumnMeasureAside aside;
  aside.Start(all, Context(), 2);
  aside.Cancel();
  EXPECT_FALSE(aside.Running());
  aside.Start(all, Context());
  EXPECT_FALSE(aside.Running()) << "a short list is measured where it is fitted";
  CountingMeasurer measurer;
  measurer.Reset(options);
  TColumnFitter fitter(measurer);
  // Nothing was handed over, so the fitter must measure by itself; measured > 0 confirms it did.
  aside.Finish(fitter);
  EXPECT_EQ(fitter.LargestTexts(Over(all), Context()), FullMeasure(all));
  EXPECT_GT(measurer.measured, 0);
}

TEST(ColumnMeasureAsideWorkers, SharesFollowTheRowsAndTheProcessors) {
  struct Case {
    int rows, processors, want;
  };
  // Below kRowsAside no workers are used, and at it one. A large list is capped at kMaxWorkers
  // with 8 processors but gets 1 worker with 2 or 1 processors. Twice kRowsPerWorker rows give 2.
  const Case cases[] = {
      {TColumnMeasureAside::kRowsAside - 1, 8, 0},
      {TColumnMeasureAside::kRowsAside, 8, 1},
      {100000, 8, TColumnMeasureAside::kMaxWorkers},
      {100000, 2, 1},
      {100000, 1, 1},
      {2 * TColumnMeasureAside::kRowsPerWorker, 8, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TColumnMeasureAside::WorkersFor(c.rows, c.processors), c.want) << c.rows << " rows, " << c.processors;
}

// The task list's start as the main window runs it: the widths after it are those a
// full measure of the visible rows gives.
class ColumnMeasureAsideViewTest : public ::testing::Test {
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

  void SetUp() override { handler = std::make_unique<TTodoAppHandler>(nullptr, TTodoAppTimings{25000, 0}); }
  TTdAppOptions& Options() { return handler->OptionsHandler().Options(); }
};

TEST_F(ColumnMeasureAsideViewTest, StartWidthsEqualAFullMeasure) {
  TTdTodoHandler& store = handler->TodoHandler();
  for (int i = 0; i < 1500; ++i) {
    TTdTodo& t = *store.AddTodo();
    t.ID = ++store.LastId;
    t.Title = TitleOf(i);
    t.Priority = i % 5;
    t.Status = i % 6;
    t.Created = now - 10 - i % 30;
    t.Due = now + 1 + i % 40;
  }
  Options().DisplayID = true;
  Options().FilterOn = true;
  // Only open tasks pass the filter, so some of the widest rows of some columns stay hidden.
  Options().FilterStatus = {tsOpen};  // the widest rows of some columns are hidden
  auto* layout = new QVBoxLayout(&window);
  tree = new TLazyStringTree(&window);
  layout->addWidget(tree);
  view = std::make_unique<TTaskTreeView>(*handler, tree, nullptr, nullptr, CommonModule());
  view->Now = [this] { return now; };
  view->Setup();
  // Asks for two workers before the view settings, sorting and fit run, in the order the test
  // follows.
  view->MeasureColumnsAside(2);
  view->ApplyViewSettings();
  view->ApplySorting(false);
  view->FitColumnWidths();

  std::vector<const TTdTodo*> visible;
  // Collects the visible tasks in tree order, the same set the fit should have used.
  for (PLazyNode n = tree->GetFirstVisible(); n; n = tree->GetNextVisible(n)) visible.push_back(view->TaskOf(n));
  ASSERT_GT(visible.size(), 0u);
  // The filter must hide some tasks, otherwise the check could not tell visible from all.
  ASSERT_LT(visible.size(), static_cast<size_t>(store.TaskCount()));
  TRowStateMeasurer measurer;
  measurer.Reset(Options());
  TColumnFitter full(measurer, std::numeric_limits<int>::max());
  const TColumnWidths largest = full.LargestTexts(
      [&](const std::function<void(const TTdTodo&)>& visit) {
        for (const TTdTodo* t : visible) visit(*t);
      },
      view->Context());
  TLazyTreeColumns& columns = tree->Header().Columns();
  for (int k = 0; k < columns.Count(); ++k) {
    if (!columns[k]->Visible()) continue;
    // The expected width is the widest text plus the tree's margin, passed through FitColumnWidth
    // with the view's own minimum. The four fixed columns pass 0 instead.
    const int measured = MeasuredColumnWidth(largest[static_cast<size_t>(k)], tree->TextMargin());
    const bool fixed = k == tcDone || k == tcLink || k == tcFlag || k == tcRecurring;
    EXPECT_EQ(columns[k]->Width(), FitColumnWidth(k, fixed ? 0 : measured, Options(), view->ColumnMinWidths[static_cast<size_t>(k)]))
        << "column " << k;
  }
}

}  // namespace
