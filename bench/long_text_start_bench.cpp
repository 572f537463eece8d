// Starting the program on a task whose notes are one line of 1, 10 or 100 million
// characters and one whose title is a tenth as long, from the start to the first painted
// frame with the first task focused, next to loading the same task file by itself. The
// window's part is what the first ratio shows; the rest is reading and decoding the file.
#include "FirstPaint.h"
#include "platform/ProcessHeap.h"
#include "core/BTodo.h"
#include "core/TdApp.h"
#include "core/TdDataFolder.h"
#include "platform/AppContext.h"
#include "ui/TdMain.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

QString OneLine(qsizetype length) {
  static const QString word = QStringLiteral("lorem ipsum dolor sit amet ");
  QString text;
  text.reserve(length);
  while (text.size() + word.size() <= length) text += word;
  text += word.left(length - text.size());
  return text;
}

struct Fixture {
  QTemporaryDir dir;
  QString folder;
};

Fixture& FixtureFor(qsizetype length) {
  static std::map<qsizetype, std::unique_ptr<Fixture>> fixtures;
  auto& f = fixtures[length];
  if (f) return *f;
  f = std::make_unique<Fixture>();
  f->folder = f->dir.path() + QStringLiteral("/");
  TTdTodoHandler todos(f->folder + QStringLiteral("todo.tbl"));
  TTdTodo* notes = todos.AddTodo();
  notes->ID = ++todos.LastId;
  notes->Title = QStringLiteral("Server log");
  notes->Notes = OneLine(length);
  TTdTodo* title = todos.AddTodo();
  title->ID = ++todos.LastId;
  title->Title = OneLine(length / 10);
  todos.SetModified(true);
  todos.Save();
  return *f;
}


void LoadTasks(benchmark::State& state) {
  Fixture& f = FixtureFor(state.range(0));
  for (auto _ : state) {
    TTdTodoHandler todos(f.folder + QStringLiteral("todo.tbl"));
    todos.Load();
    benchmark::DoNotOptimize(todos.TaskCount());
  }
}

void AppStart(benchmark::State& state) {
  Fixture& f = FixtureFor(state.range(0));
  const TAppContextScope dataFolder(ContextWith([&](TAppContext& c) { c.DataFolder = f.folder; }));
  for (auto _ : state) {
    auto handler = std::make_unique<TTodoAppHandler>();
    auto window = std::make_unique<TTodoMainForm>(*handler);
    FirstPaint paint;
    window->installEventFilter(&paint);
    window->show();
    while (!paint.painted) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    window->removeEventFilter(&paint);
    state.PauseTiming();
    window.reset();
    handler.reset();
    QDir(f.folder).remove(QStringLiteral("pendra.ini"));
    state.ResumeTiming();
  }
}

}  // namespace

int main(int argc, char** argv) {
  KeepLargeFreedBlocksForReuse();
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  for (auto* b : {benchmark::RegisterBenchmark("LoadTasks", LoadTasks), benchmark::RegisterBenchmark("AppStart", AppStart)})
    b->Arg(1'000'000)->Arg(10'000'000)->Arg(100'000'000)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
