// Starting the program on a data folder of tasks, as the user waits for it: from the
// start to the first painted rows of the main window (settings read, folders checked,
// the four stores loaded, association icons built, the window made, shown and painted).
//
// By default, side by side with a plain Qt program over the same store: a QTreeWidget
// stand-in that loads the same files, fills a QTreeWidget with the texts of the columns
// our window shows, in the order our window sorts them in, and shows it. Both sides are
// timed to their first painted frame through the event loop, alternated over the rounds
// (--rounds=N, at least five), for titles of one width ("Task 000001"...) and for
// realistic titles, at the sizes named on the command line (10k, 100k and 1M without).
//
// With a --benchmark_... argument: the start next to reading the same files raw, in the
// same states as the store benchmark (see RawBaseline.h); the ratios are printed at the
// end.
#include "FirstPaint.h"
#include "PaintWatch.h"
#include "SideBySide.h"
#include "platform/ProcessHeap.h"
#include "RawBaseline.h"
#include "RealisticTasks.h"
#include "core/BCat.h"
#include "core/BRes.h"
#include "core/BTodo.h"
#include "core/BType.h"
#include "core/TdApp.h"
#include "core/TdDataFolder.h"
#include "platform/AppContext.h"
#include "treeview/LazyStringTree.h"
#include "ui/TaskCellTexts.h"
#include "ui/TaskFilter.h"
#include "ui/TdMain.h"
#include "ui/TdTaskTree.h"

#include <QApplication>
#include <QCollator>
#include <QEvent>
#include <QFile>
#include <QHeaderView>
#include <QIcon>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <map>
#include <random>
#include <unordered_map>

namespace {

const QStringList kFiles = {"pendra.ini", "cat.tbl", "res.tbl", "type.tbl", "todo.tbl"};

// Realistic titles (a few words), or many distinct titles of one width ("Task 000001"...),
// where no measured width can stand for another's.
enum class Titles { Realistic, Numbered };

// A data folder of realistic tasks: short titles, notes on half of them, file links on
// some, reminders on some, a few templates; filled lookup lists and a settings file.
struct Fixture {
  QTemporaryDir dir;
  QString folder;
  qint64 bytes = 0;
};

Fixture& FixtureFor(int count, Titles titles = Titles::Realistic) {
  static std::map<std::pair<int, Titles>, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[{count, titles}];
  if (f) return *f;
  f = std::make_unique<Fixture>();
  f->folder = f->dir.path() + QStringLiteral("/");
  std::mt19937 rng(42);

  TTdCategoryHandler categories(f->folder + QStringLiteral("cat.tbl"));
  categories.Load();
  for (int i = 0; i < 12; ++i) categories.AddCategory()->Name = Words(rng, 2);
  categories.Save();
  TTdResourceHandler resources(f->folder + QStringLiteral("res.tbl"));
  resources.Load();
  for (int i = 0; i < 8; ++i) resources.AddResource()->Name = Words(rng, 1);
  resources.Save();
  TTdTypeHandler types(f->folder + QStringLiteral("type.tbl"));
  types.Load();
  types.Save();

  TTdTodoHandler todos(f->folder + QStringLiteral("todo.tbl"));
  AddRealisticTasks(todos, count, rng, true);
  if (titles == Titles::Numbered) {
    const int digits = std::max(6, static_cast<int>(QString::number(count).size()));
    for (int i = 0; i < count; ++i)
      todos.GetTodo(i)->Title = QStringLiteral("Task %1").arg(i + 1, digits, 10, QLatin1Char('0'));
  }
  todos.SetModified(true);
  todos.Save();

  const TAppContextScope dataFolder(ContextWith([&](TAppContext& c) { c.DataFolder = f->folder; }));
  TTdAppOptionsHandler options(f->folder + QStringLiteral("pendra.ini"));
  options.ReadOptions();
  options.WriteOptions(-1, -1, 800, 600);
  for (const QString& name : kFiles) f->bytes += QFile(f->folder + name).size();
  return *f;
}

QStringList Files(const Fixture& f) {
  QStringList files;
  for (const QString& name : kFiles) files << f.folder + name;
  return files;
}

void Report(benchmark::State& state, const Fixture& f) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * f.bytes);
  state.counters["files_MB"] = static_cast<double>(f.bytes) / 1e6;
}

void RawRead(benchmark::State& state, Cache cache, Memory memory) {
  Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
  const QStringList files = Files(f);
  TimeReads(state, cache, memory, files, [&] { return ReadFilesRaw(files); });
  Report(state, f);
}


// A started program: its handler, and its main window (declared last, so closed first).
struct Started {
  std::unique_ptr<TTodoAppHandler> handler;
  std::unique_ptr<TTodoMainForm> window;
};

void AppStart(benchmark::State& state, Cache cache, Memory memory) {
  Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
  const TAppContextScope dataFolder(ContextWith([&](TAppContext& c) { c.DataFolder = f.folder; }));
  // Shutting down (which saves the settings again) is not part of the start. The paint
  // happens inside the event processing that sets the flag, so the time includes it.
  TimeReads(state, cache, memory, Files(f), [&] {
    Started started;
    started.handler = std::make_unique<TTodoAppHandler>();
    started.window = std::make_unique<TTodoMainForm>(*started.handler);
    FirstPaint paint;
    started.window->installEventFilter(&paint);
    started.window->show();
    while (!paint.painted) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    started.window->removeEventFilter(&paint);
    return started;
  });
  Report(state, f);
}

// The four stores loaded by themselves: what the handler adds is the rest of the start.
struct Stores {
  std::unique_ptr<TTdCategoryHandler> categories;
  std::unique_ptr<TTdResourceHandler> resources;
  std::unique_ptr<TTdTypeHandler> types;
  std::unique_ptr<TTdTodoHandler> todos;
};

void LoadStores(benchmark::State& state, Cache cache, Memory memory) {
  Fixture& f = FixtureFor(static_cast<int>(state.range(0)));
  TimeReads(state, cache, memory, Files(f), [&] {
    Stores s{std::make_unique<TTdCategoryHandler>(f.folder + QStringLiteral("cat.tbl")),
             std::make_unique<TTdResourceHandler>(f.folder + QStringLiteral("res.tbl")),
             std::make_unique<TTdTypeHandler>(f.folder + QStringLiteral("type.tbl")),
             std::make_unique<TTdTodoHandler>(f.folder + QStringLiteral("todo.tbl"))};
    s.categories->Load();
    s.resources->Load();
    s.types->Load();
    s.todos->Load();
    return s;
  });
  Report(state, f);
}

// ---- Side by side with a QTreeWidget stand-in ------------------------------------------

// The title cells of the first rows a side shows: both sides must show the same rows in
// the same order, or the comparison would be of different work.
using FirstRows = QStringList;
constexpr int kRowsCompared = 30;

// Deletions the window or the stand-in left queued, then the freed memory back to the
// system, as before a start (not timed).
void Settle() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  ::malloc_trim(0);
}

double OursStart(const Fixture& f, FirstRows& rows) {
  const TAppContextScope dataFolder(ContextWith([&](TAppContext& c) { c.DataFolder = f.folder; }));
  Started started;
  const double ms = Ms([&] {
    started.handler = std::make_unique<TTodoAppHandler>();
    started.window = std::make_unique<TTodoMainForm>(*started.handler);
    TPaintWatch watch(started.window->TaskTree().viewport());
    started.window->show();
    watch.WaitForFrame();
  });
  rows.clear();
  TLazyStringTree& tree = started.window->TaskTree();
  const TTaskViewContext& context = started.window->TaskView().Context();
  for (PLazyNode node = tree.GetFirstVisible(); node && rows.size() < kRowsCompared; node = tree.GetNextVisible(node))
    if (const TTdTodo* task = started.window->TaskView().TaskOf(node)) rows << TaskCellText(*task, tcTitle, context);
  started.window.reset();
  started.handler.reset();
  Settle();
  return ms;
}

// What a plain Qt program over our store does: the same files loaded, the rows our
// window shows (the same filter) sorted as our window sorts them (the options' keys;
// titles by QCollator sort keys, made once per title), one QTreeWidgetItem per row with
// the texts of the columns our window shows, columns sized to their contents as
// QHeaderView does it, shown at the window's size.
struct StandIn {
  TTdAppOptionsHandler options;
  TTdCategoryHandler categories;
  TTdResourceHandler resources;
  TTdTypeHandler types;
  TTdTodoHandler todos;
  std::unique_ptr<QTreeWidget> tree;

  explicit StandIn(const QString& folder)
      : options(folder + QStringLiteral("pendra.ini")),
        categories(folder + QStringLiteral("cat.tbl")),
        resources(folder + QStringLiteral("res.tbl")),
        types(folder + QStringLiteral("type.tbl")),
        todos(folder + QStringLiteral("todo.tbl")) {
    options.ReadOptions();
    categories.Load();
    resources.Load();
    types.Load();
    todos.Load();
  }
};

int Sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

std::vector<const TTdTodo*> StandInOrder(const StandIn& s, const TTaskViewContext& context) {
  const TTdAppOptions& o = s.options.Options();
  const TDateTime today = DateTime::DateOf(context.Now);
  std::vector<const TTdTodo*> rows;
  for (const auto& task : s.todos.Todos())
    if (IsTaskVisible(*task, o, TTabFilter{}, today)) rows.push_back(task.get());
  if (o.SortElement1 == 255) return rows;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::unordered_map<const TTdTodo*, size_t> at;
  std::vector<QCollatorSortKey> titleKeys;
  titleKeys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    at.emplace(rows[i], i);
    titleKeys.push_back(collator.sortKey(rows[i]->Title));
  }
  const auto compareBy = [&](int column, const TTdTodo& a, const TTdTodo& b) {
    switch (column) {
      case tcTitle: return titleKeys[at[&a]].compare(titleKeys[at[&b]]);
      case tcCategory:
      case tcResource:
      case tcType: return collator.compare(TaskCellText(a, column, context), TaskCellText(b, column, context));
      case tcCreated: return Sign(a.Created - b.Created);
      case tcCompleted: return Sign(a.Completed - b.Completed);
      case tcDue:
        if (a.IsTemplate() || b.IsTemplate()) return int(b.IsTemplate()) - int(a.IsTemplate());
        return Sign(a.Due - b.Due);
      case tcPriority: return a.Priority - b.Priority;
      case tcStatus: return a.Status - b.Status;
      case tcID: return a.ID < b.ID ? -1 : 1;
      default: return 0;
    }
  };
  const auto compare = [&](const TTdTodo* a, const TTdTodo* b) {
    int result = 0;
    for (int column : {o.SortElement1, o.SortElement2, o.SortElement3})
      if (result == 0 && column != 255) result = compareBy(column, *a, *b);
    return o.SortAsc1 ? result < 0 : result > 0;
  };
  std::stable_sort(rows.begin(), rows.end(), compare);
  return rows;
}

double StandInStart(const Fixture& f, FirstRows& firstRows) {
  const TAppContextScope dataFolder(ContextWith([&](TAppContext& c) { c.DataFolder = f.folder; }));
  std::unique_ptr<StandIn> s;
  const double ms = Ms([&] {
    s = std::make_unique<StandIn>(f.folder);
    const TTdAppOptions& o = s->options.Options();
    TTaskViewContext context;
    context.Options = &o;
    context.Categories = &s->categories;
    context.Resources = &s->resources;
    context.Types = &s->types;
    context.Now = DateTime::Now();
    std::vector<int> columns;
    QStringList captions;
    for (int k = 0; k < kColumnCount; ++k)
      if (ColumnShown(k, o)) {
        columns.push_back(k);
        captions << ColumnHeaderCaption(k, o);
      }
    s->tree = std::make_unique<QTreeWidget>();
    QTreeWidget& tree = *s->tree;
    tree.setRootIsDecorated(false);
    tree.setUniformRowHeights(true);
    tree.setColumnCount(static_cast<int>(columns.size()));
    tree.setHeaderLabels(captions);
    QList<QTreeWidgetItem*> items;
    const std::vector<const TTdTodo*> rows = StandInOrder(*s, context);
    items.reserve(static_cast<qsizetype>(rows.size()));
    for (const TTdTodo* task : rows) {
      QStringList texts;
      texts.reserve(static_cast<qsizetype>(columns.size()));
      for (int k : columns) texts << TaskCellText(*task, k, context);
      items << new QTreeWidgetItem(texts);
    }
    tree.addTopLevelItems(items);
    for (int c = 0; c < tree.columnCount(); ++c) tree.resizeColumnToContents(c);
    tree.resize(800, 600);
    TPaintWatch watch(tree.viewport());
    tree.show();
    watch.WaitForFrame();
  });
  firstRows.clear();
  const int titleColumn = [&] {
    int c = 0;
    for (int k = 0; k < tcTitle; ++k) c += ColumnShown(k, s->options.Options());
    return c;
  }();
  for (int i = 0; i < s->tree->topLevelItemCount() && firstRows.size() < kRowsCompared; ++i)
    firstRows << s->tree->topLevelItem(i)->text(titleColumn);
  s.reset();
  Settle();
  return ms;
}

// Our side alone, for a profiler: "--ours-only".
void OursOnly(const std::vector<int>& sizes, int rounds) {
  UseMemory(Memory::Fresh);
  for (int size : sizes)
    for (Titles titles : {Titles::Numbered, Titles::Realistic}) {
      const Fixture& f = FixtureFor(size, titles);
      FirstRows rows;
      std::vector<double> times;
      for (int round = 0; round < rounds; ++round) times.push_back(OursStart(f, rows));
      PrintOurs(titles == Titles::Numbered ? "start-numbered" : "start-realistic", size, Spread(times), "500 ms", 500);
    }
}

void CompareSides(const std::vector<int>& sizes, int rounds) {
  UseMemory(Memory::Fresh);  // as at a start: what is built lands in memory new to the process
  std::printf("Launch to the first painted rows: ours next to a QTreeWidget stand-in, %d rounds, alternated\n",
              rounds);
  for (int size : sizes) {
    for (Titles titles : {Titles::Numbered, Titles::Realistic}) {
      const Fixture& f = FixtureFor(size, titles);
      FirstRows ours, peer;
      OursStart(f, ours);  // not counted: fonts, icons and the files' pages come in once
      StandInStart(f, peer);
      if (ours != peer)
        std::printf("warning: the sides show different first rows (%s / %s)\n", qPrintable(ours.value(0)),
                    qPrintable(peer.value(0)));
      const TSides sides = Alternate(rounds, [&] { return OursStart(f, ours); }, [&] { return StandInStart(f, peer); });
      PrintSides(titles == Titles::Numbered ? "start-numbered" : "start-realistic", size, sides, "QTreeWidget",
                 "500 ms", 500);
    }
  }
}

}  // namespace

// The handler's timers and the file-type icons need the application object.
int main(int argc, char** argv) {
  KeepLargeFreedBlocksForReuse();  // as the program does at its start; every side runs under it
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  bool googleBenchmark = false;
  for (int i = 1; i < argc; ++i) googleBenchmark |= QByteArray(argv[i]).startsWith("--benchmark");
  if (!googleBenchmark) {
    // A user's locale, so titles collate by its rules on both sides (QCollator's sort
    // keys in the C locale would not ignore case, and the stand-in would sort otherwise).
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const TBenchArguments arguments = ParseBenchArguments(argc, argv, 7, {10000, 100000, 1000000});
    bool oursOnly = false;
    for (int i = 1; i < argc; ++i) oursOnly |= QByteArray(argv[i]) == "--ours-only";
    if (oursOnly) OursOnly(arguments.sizes, arguments.rounds);
    else CompareSides(arguments.sizes, arguments.rounds);
    return 0;
  }
  const std::vector<int> sizes = {1000, 10000, 100000};
  RegisterStates("RawReadFiles", RawRead, sizes);
  RegisterStates("LoadStores", LoadStores, sizes);
  RegisterStates("AppStart", AppStart, sizes);
  RatioReporter reporter("RawReadFiles", {"LoadStores", "AppStart"});
  return RunWithRatios(argc, argv, reporter);
}
