// Starting the program's handler and main window inside this process, to the first
// painted rows of the main window (settings read, folders checked, the four stores
// loaded, association icons built, the window made, shown and painted). The process has
// its application object, fonts and libraries already, and an uncounted start has run
// before the rounds: this is the start's own work, for a profiler (--ours-only), not the
// launch a user waits for, which launch_bench times from the fork of a new process.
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
#include "StandInTree.h"
#include "StartFixture.h"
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

double StandInStart(const Fixture& f, FirstRows& firstRows) {
  const TAppContextScope dataFolder(ContextWith([&](TAppContext& c) { c.DataFolder = f.folder; }));
  std::unique_ptr<StandIn> s;
  const double ms = Ms([&] {
    s = BuildStandIn(f.folder);
    TPaintWatch watch(s->tree->viewport());
    s->tree->show();
    watch.WaitForFrame();
  });
  firstRows.clear();
  const int titleColumn = StandInTitleColumn(*s);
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
